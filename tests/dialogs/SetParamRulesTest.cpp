// The set-up dialog's live rules as the operator meets them: what opening shows from the record, the
// linked source voltage, the measuring-time and operation rules, the test-kind rules and the soft
// keyboard on every edit.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "SetParamFixture.h"
#include "core/GbkText.h"
#include "dialogs/UButtonPages.h"
#include "dialogs/UDropDownCombo.h"
#include "dialogs/URadioGroup.h"
#include "dialogs/addbtn95.h"
#include "platform/SoftKeyboard.h"

namespace {

// A click on a radio's or box's caption, where an operator clicks it (a wide button's middle may lie
// past its caption, where a click does nothing).
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

QList<bool> Ticks(std::initializer_list<QAbstractButton*> buttons)
{
    QList<bool> ticks;
    for (QAbstractButton* button : buttons) ticks << button->isChecked();
    return ticks;
}

}  // namespace

class SetParamRulesTest : public QObject {
    Q_OBJECT
private slots:
    void showPageOpensThePageNamedAfterTheTest()
    {
        TSetParamFixture f;
        QVERIFY(f.Active());
        for (int page = 0; page < 8; ++page) {
            gTestFileName = "西郊变 912 合闸.ruv";
            QVERIFY(f.Open(page));
            QCOMPARE(f.Dialog().MyPageCtrl->ActivePageIndex(), page);
            QVERIFY(f.Dialog().MyPageCtrl->Tab(page)->isChecked());
            QCOMPARE(f.Dialog().windowTitle(), QStringLiteral("测试设置 - 西郊变 912 合闸.ruv"));
        }
        const char* const captions[] = {"用户信息", "测量模式", "测速选型", "合分操作",
                                        "电源操控", "同步触发", "动作电压", "参数显示"};
        for (int page = 0; page < 8; ++page)
            QCOMPARE(f.Dialog().MyPageCtrl->Tab(page)->text(), QString::fromUtf8(captions[page]));
        QCOMPARE(f.Dialog().MyPageCtrl->Tab(0)->size(), QSize(100, 25));
        QCOMPARE(f.Dialog().BtnTest->text(), QStringLiteral("确定"));
        QCOMPARE(f.Dialog().BtnCancel->text(), QStringLiteral("取消"));
        QCOMPARE(f.TakeMessage(), QString());
    }

    // Every control shows its field: numbers as they are, tenths with one decimal, and the radios by
    // the value, values a radio set does not have ticking none (or the last of the set where the
    // record's meaning says "other").
    void openingShowsTheRecord()
    {
        TSetParamFixture f;
        QVERIFY(f.Active());
        TTestParam& p = gTestParam;
        p.strDuanluAddr = Utf8ToGbk("西郊变 10kV");
        p.strTestUser = Utf8ToGbk("张工");
        p.strRemark = Utf8ToGbk("第一行\r\n第二行");
        p.strSpeedFile = Utf8ToGbk("ZN63A-12");
        p.iM3TestTime = 35;
        p.iTouchType = 7;
        p.iTouchVoltageType = 3;
        p.iMaxRes = 25;
        p.iMinCRes = 7;
        p.iTestResDistance = 1234;
        p.iM3TestEntry = 12;
        p.iHeFenDian = 2;
        p.iMaxSpeedMode = 0;
        p.iCloseVMode = 3;
        p.iOpenVMode = 9;
        p.iOperateMode = 3;
        p.iHFSetup = 8;
        p.iSourceMode = 2;
        p.iSVoltage = 0;
        p.iTrigCurrent = 12;
        p.iTrigModeSensor = 2;  // only 1 ticks
        p.iM1AutoMode = 0;
        p.iIniVoltage = 75;
        p.iCloseOpenDelay = 180;
        QVERIFY(f.Open(0));
        TFrmSetParam& d = f.Dialog();
        QCOMPARE(d.EdtDuanluAddr->text(), QStringLiteral("西郊变 10kV"));
        QCOMPARE(d.EdtTestUser->text(), QStringLiteral("张工"));
        QCOMPARE(d.MemoRemark->toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(d.cbSpeedFile->currentText(), QStringLiteral("ZN63A-12"));
        QCOMPARE(d.EdtM3TestTime->text(), QStringLiteral("3.5"));
        QCOMPARE(d.EdtMaxRes->text(), QStringLiteral("2.5"));
        QCOMPARE(d.EdtMincRes->text(), QStringLiteral("0.7"));
        QCOMPARE(d.EdtResSetup1->text(), QStringLiteral("123.4"));
        QCOMPARE(d.EdtLoopCurrent->text(), QStringLiteral("1.2"));
        QCOMPARE(d.EdtMinRes->text(), QStringLiteral("100"));
        QCOMPARE(d.EdtIniV->text(), QStringLiteral("75"));
        QCOMPARE(d.EdtHFSetup2->text(), QStringLiteral("180"));
        QCOMPARE(Ticks({d.RBTouchType0, d.RBTouchType1, d.RBTouchType2}), QList<bool>({false, false, true}));
        QCOMPARE(Ticks({d.RBhz1, d.RBHz2}), QList<bool>({false, true}));
        QVERIFY(d.RBguyou->isChecked());
        QCOMPARE(Ticks({d.RGHeFenDian0, d.RGHeFenDian1}), QList<bool>({false, false}));
        QCOMPARE(d.RGMaxSpeed->ItemIndex(), 0);
        QCOMPARE(d.RGCloseDefine->ItemIndex(), 3);
        QCOMPARE(d.RGOpenDefine->ItemIndex(), -1);
        QCOMPARE(Ticks({d.RBClose, d.RBOpen, d.RBCloseOpen, d.RBOpenClose, d.RBOpenCloseOpen, d.RBTestMode1}),
                 QList<bool>({false, false, false, true, false, false}));
        QCOMPARE(Ticks({d.RbHFSetup0, d.RBHFSetup1, d.RBHFSetup2}), QList<bool>({false, false, true}));
        QCOMPARE(Ticks({d.RBSourceMode0, d.RBSourceMode1, d.RBSourceMode2}), QList<bool>({false, true, false}));
        QCOMPARE(Ticks({d.RBSVoltage0, d.RBSVoltage1}), QList<bool>({false, true}));
        QVERIFY(!d.cbSensorSignal->isChecked());
        QVERIFY(d.cbLoopVoltage->isChecked());
        QCOMPARE(Ticks({d.RBM1AutoMode0, d.RBM1AutoMode1}), QList<bool>({true, false}));
        QVERIFY(!d.cbTestMode0->isChecked());

        // A reference break the list does not have ticks none; an unknown operation ticks the
        // mechanical-life radio, and so does kind 2 whatever the operation.
        p.iM3TestEntry = 13;
        p.iOperateMode = 5;
        p.iSourceMode = 0;
        QVERIFY(f.Open(0));
        QCOMPARE(TickedRadio(f.Dialog().EntryRadios), -1);
        QVERIFY(f.Dialog().RBTestMode1->isChecked());
        QVERIFY(f.Dialog().RBSourceMode2->isChecked());
        p.iOperateMode = 1;
        p.iTestMode = 2;
        QVERIFY(f.Open(0));
        QVERIFY(f.Dialog().RBTestMode1->isChecked());
        QCOMPARE(f.TakeMessage(), QString());
    }

    // Loading applies the rules as ticking would, then the boxes come from the record: a close
    // operation does not override the record's result boxes, a long measuring time leaves only A1, B1
    // and C1 enabled, and a low-voltage record ticks the internal source without a message although
    // its start voltage is 0.
    void openingRunsTheRulesBeforeTheBoxes()
    {
        TSetParamFixture f(6, [](TTestParam& p) {
            p.iOperateMode = 0;
            p.iReboundDistanceDisplay = 1;
            p.iAllDistanceDisplay = 0;
            p.iM3TestTime = 80;
            p.iTestMode = 1;
            p.iSourceMode = 3;
            p.iIniVoltage = 0;
        });
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QVERIFY(d.cbReboundDistanceDisplay->isChecked());
        QVERIFY(!d.cbAllDistanceDisplay->isChecked());
        for (int k = 1; k <= 12; ++k)
            QCOMPARE(d.BreakBoxes[static_cast<std::size_t>(k - 1)]->isEnabled(), k == 1 || k == 5 || k == 9);
        QVERIFY(d.cbTestMode0->isChecked());
        QVERIFY(d.RBSourceMode0->isChecked());
        QCOMPARE(f.TakeMessage(), QString());
        d.BtnTest->click();
        QCOMPARE(int(gTestParam.iTestMode), 1);
        QCOMPARE(int(gTestParam.iSourceMode), 1);
    }

    void linkedSourceVoltage_data()
    {
        QTest::addColumn<bool>("rated110");
        QTest::addColumn<QString>("typedInto");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("volts");
        const QString percent = QStringLiteral("EdtVoltagePercent"), volts = QStringLiteral("EdtVoltageShow");
        QTest::newRow("110 V, 50 %") << true << percent << "50" << "50" << "55";
        QTest::newRow("110 V, 121 V") << true << volts << "121" << "110" << "121";
        QTest::newRow("220 V, 121 V") << false << volts << "121" << "55" << "121";
        QTest::newRow("220 V, 100 %") << false << percent << "100" << "100" << "220";
        QTest::newRow("110 V, 45 % rounds half to even") << true << percent << "45" << "45" << "50";
        QTest::newRow("110 V, 55 V") << true << volts << "55" << "50" << "55";
        // The written value does not echo back: 2.5 % of 220 V is 5.5, shown as 6, and 6 V would be 3 %.
        QTest::newRow("220 V, 2.5 % does not echo") << false << percent << "2.5" << "2.5" << "6";
        // Each keystroke counts: 1 % and 11 % are written on the way to 111 %, which is out of range.
        QTest::newRow("110 V, 111 % is out of range") << true << percent << "111" << "111" << "12";
        QTest::newRow("110 V, 0 V is out of range") << true << volts << "0" << "100" << "0";
        QTest::newRow("220 V, 251 V is out of range") << false << volts << "251" << "11" << "251";
        QTest::newRow("110 V, letters") << true << percent << "a5" << "a5" << "110";
    }

    void linkedSourceVoltage()
    {
        QFETCH(bool, rated110);
        QFETCH(QString, typedInto);
        QFETCH(QString, typed);
        QFETCH(QString, percent);
        QFETCH(QString, volts);
        TSetParamFixture f(4);  // the default set-up: 100 %, 110 V shown
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QCOMPARE(d.EdtVoltagePercent->text(), QStringLiteral("100"));
        QCOMPARE(d.EdtVoltageShow->text(), QStringLiteral("110"));
        // Switching the rated voltage recomputes nothing.
        Click(rated110 ? d.RBSVoltage0 : d.RBSVoltage1);
        QCOMPARE(d.EdtVoltageShow->text(), QStringLiteral("110"));
        auto* edit = d.findChild<QLineEdit*>(typedInto);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_COMPARE(int(d.FocusGuard()), typedInto == QLatin1String("EdtVoltageShow") ? 1 : 2);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(d.EdtVoltagePercent->text(), percent);
        QCOMPARE(d.EdtVoltageShow->text(), volts);
        // Leaving the edit drops the guard; programmatic changes then link nothing.
        Click(rated110 ? d.RBSVoltage0 : d.RBSVoltage1);
        QTRY_COMPARE(int(d.FocusGuard()), 0);
        d.EdtVoltagePercent->setText(QStringLiteral("10"));
        QCOMPARE(d.EdtVoltageShow->text(), volts);
        QCOMPARE(f.TakeMessage(), QString());
    }

    // The start-voltage edit sets its guard only while the low-voltage box is ticked; its changes
    // write nothing.
    void startVoltageGuard()
    {
        TSetParamFixture f(6);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QTest::mouseClick(d.EdtIniV, Qt::LeftButton);
        QTRY_VERIFY(d.EdtIniV->hasFocus());
        QCOMPARE(int(d.FocusGuard()), 0);
        Click(d.cbTestMode0);
        QTest::mouseClick(d.EdtIniV, Qt::LeftButton);
        QTRY_COMPARE(int(d.FocusGuard()), 3);
        const QString volts = d.EdtVoltageShow->text(), percent = d.EdtVoltagePercent->text();
        d.EdtIniV->selectAll();
        QTest::keyClicks(d.EdtIniV, QStringLiteral("90"));
        QCOMPARE(d.EdtVoltageShow->text(), volts);
        QCOMPARE(d.EdtVoltagePercent->text(), percent);
    }

    void measuringTimeRule()
    {
        TSetParamFixture f(1);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        for (TCheckBox95* box : d.BreakBoxes) box->setChecked(true);
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("6.0"));
        for (TCheckBox95* box : d.BreakBoxes) {
            QVERIFY(box->isEnabled());
            QVERIFY(box->isChecked());
        }
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("6.1"));
        for (int k = 1; k <= 12; ++k) {
            const bool kept = k == 1 || k == 5 || k == 9;
            QCOMPARE(d.BreakBoxes[static_cast<std::size_t>(k - 1)]->isEnabled(), kept);
            QCOMPARE(d.BreakBoxes[static_cast<std::size_t>(k - 1)]->isChecked(), kept);
        }
        // Back to a short time: enabled again, the ticks stay as they were left.
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("5"));
        for (int k = 1; k <= 12; ++k) {
            QVERIFY(d.BreakBoxes[static_cast<std::size_t>(k - 1)]->isEnabled());
            QCOMPARE(d.BreakBoxes[static_cast<std::size_t>(k - 1)]->isChecked(), k == 1 || k == 5 || k == 9);
        }
        // A text that is no number counts as not above 6.0.
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("7"));
        QVERIFY(!d.BreakBoxes[1]->isEnabled());
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("7x"));
        QVERIFY(d.BreakBoxes[1]->isEnabled());
        // The stored flags are what the boxes show.
        TSetParamFixture::Type(d.EdtM3TestTime, QStringLiteral("12"));
        d.BtnTest->click();
        QCOMPARE(int(gTestParam.iM3TestTime), 120);
        for (int k = 1; k <= 12; ++k) QCOMPARE(int(gTestParam.TimeDisplay(k)), (k == 1 || k == 5 || k == 9) ? 1 : 0);
    }

    void operationRule_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QList<bool>>("travelBoxes");  // total travel, opening distance, overtravel, rebound
        QTest::newRow("close") << "RBClose" << QList<bool>{true, true, true, false};
        QTest::newRow("open") << "RBOpen" << QList<bool>{false, false, false, true};
        QTest::newRow("close-open") << "RBCloseOpen" << QList<bool>{true, true, true, true};
        QTest::newRow("open-close") << "RBOpenClose" << QList<bool>{true, true, true, true};
        QTest::newRow("open-close-open") << "RBOpenCloseOpen" << QList<bool>{true, true, true, true};
    }

    void operationRule()
    {
        QFETCH(QString, radio);
        QFETCH(QList<bool>, travelBoxes);
        TSetParamFixture f(7, [](TTestParam& p) { p.iTestMode = 2; });  // the mechanical-life radio ticked
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        // Start from the opposite of what is expected, and leave the other boxes in a known state.
        QList<TCheckBox95*> boxes{d.cbAllDistanceDisplay, d.cbOpenDistanceDisplay, d.cbOverDistanceDisplay,
                                  d.cbReboundDistanceDisplay};
        for (int i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(!travelBoxes[i]);
        d.cbExcessDistanceDisplay->setChecked(false);
        d.cbSpeedDisplay->setChecked(true);
        d.cbMaxSpeedDisplay->setChecked(false);
        QTest::mouseClick(d.MyPageCtrl->Tab(3), Qt::LeftButton);
        Click(d.findChild<QRadioButton*>(radio));
        QCOMPARE(Ticks({d.cbAllDistanceDisplay, d.cbOpenDistanceDisplay, d.cbOverDistanceDisplay,
                        d.cbReboundDistanceDisplay}),
                 travelBoxes);
        QVERIFY(!d.cbExcessDistanceDisplay->isChecked());
        QVERIFY(d.cbSpeedDisplay->isChecked());
        QVERIFY(!d.cbMaxSpeedDisplay->isChecked());
    }

    void testKindRules()
    {
        TSetParamFixture f(6);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        // The low-voltage box ticks the internal source and, from the mechanical-life radio, the close.
        d.RBTestMode1->setChecked(true);
        d.RBSourceMode1->setChecked(true);
        TSetParamFixture::Type(d.EdtIniV, QStringLiteral("60"));
        Click(d.cbTestMode0);
        QVERIFY(d.cbTestMode0->isChecked());
        QVERIFY(d.RBSourceMode0->isChecked());
        QVERIFY(d.RBClose->isChecked());
        QVERIFY(!d.RBTestMode1->isChecked());
        QCOMPARE(f.TakeMessage(), QString());

        // Each of these unticks the low-voltage box.
        for (QRadioButton* radio : {d.RBTestMode1, d.RBSourceMode1, d.RBSourceMode2}) {
            d.cbTestMode0->setChecked(true);
            QTest::mouseClick(d.MyPageCtrl->Tab(radio == d.RBTestMode1 ? 3 : 4), Qt::LeftButton);
            Click(radio);
            QVERIFY2(!d.cbTestMode0->isChecked(), qPrintable(radio->objectName()));
        }
        // Unticking the box does nothing else.
        QTest::mouseClick(d.MyPageCtrl->Tab(6), Qt::LeftButton);
        d.cbTestMode0->setChecked(true);
        d.RBOpen->setChecked(true);
        Click(d.cbTestMode0);
        QVERIFY(!d.cbTestMode0->isChecked());
        QVERIFY(d.RBSourceMode0->isChecked());
        QVERIFY(d.RBOpen->isChecked());
        QCOMPARE(f.TakeMessage(), QString());
    }

    void lowVoltageBoxChecksTheStartVoltage_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        const QString message = QStringLiteral("“起始电压”范围在1~250V之间！\r\r请重新输入！");
        QTest::newRow("0") << "0" << message;
        QTest::newRow("1") << "1" << QString();
        QTest::newRow("250") << "250" << QString();
        QTest::newRow("251") << "251" << message;
        QTest::newRow("letters") << "abc" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void lowVoltageBoxChecksTheStartVoltage()
    {
        QFETCH(QString, start);
        QFETCH(QString, message);
        TSetParamFixture f(6);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        TSetParamFixture::Type(d.EdtIniV, start);
        Click(d.cbTestMode0);
        QCOMPARE(f.TakeMessage(), message);
        QVERIFY(d.cbTestMode0->isChecked());  // ticked either way
        QVERIFY(f.Messages().Messages().empty() || f.Messages().Messages()[0].icon == TMsgIcon::Information);
    }

    // Tab in the remark goes on to the next control, as in every other field of the page: the remark
    // keeps no tab character, and Enter still starts a new line there.
    void tabLeavesTheRemark()
    {
        TSetParamFixture f;
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        f.Type(d.MemoRemark, QStringLiteral("第一行\n第二行"));
        QTest::keyClick(d.MemoRemark, Qt::Key_Tab);
        QVERIFY(!d.MemoRemark->hasFocus());
        QCOMPARE(d.MemoRemark->toPlainText(), QStringLiteral("第一行\n第二行"));
        d.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(gTestParam.strRemark, Utf8ToGbk("第一行\r\n第二行"));
    }

    // A header text pasted with line breaks is stored on one line.
    void pastedHeaderTextStaysOnOneLine()
    {
        TSetParamFixture f;
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        d.EdtDuanluAddr->clear();
        QApplication::clipboard()->setText(QStringLiteral("西郊变\r\n10kV"));
        d.EdtDuanluAddr->paste();
        d.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(gTestParam.strDuanluAddr, Utf8ToGbk("西郊变 10kV"));
    }

    // Every edit, the memo and the switch-type list pass the keyboard setting to the soft keyboard,
    // for the dialog's window.
    void clicksIntoEditsAskForTheSoftKeyboard()
    {
        TSetParamFixture f;
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QList<QPair<bool, void*>> calls;
        const TSoftKeyboardHook previous =
            SetSoftKeyboardHook([&](bool show, void* wnd) { calls.append({show, wnd}); });
        QList<QWidget*> targets;
        for (QLineEdit* edit : d.findChildren<QLineEdit*>()) targets << edit;
        targets << d.MemoRemark->viewport();
        QCOMPARE(targets.size(), 31 + 1 + 1);  // 31 edits, the list's own edit and the memo
        for (const std::uint8_t wanted : {std::uint8_t(1), std::uint8_t(0)}) {
            gSoftKeyboard = wanted;
            for (QWidget* target : targets) {
                for (int i = 0; i < d.MyPageCtrl->PageCount(); ++i)
                    if (d.MyPageCtrl->Page(i)->isAncestorOf(target)) d.MyPageCtrl->SetActivePageIndex(i);
                calls.clear();
                QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
                QVERIFY2(calls.size() == 1, qPrintable(target->objectName()));
                QCOMPARE(calls[0].first, wanted == 1);
                QCOMPARE(calls[0].second, static_cast<void*>(&d));
            }
        }
        // The arrow of the list too.
        d.MyPageCtrl->SetActivePageIndex(2);
        calls.clear();
        QTest::mousePress(d.cbSpeedFile, Qt::LeftButton, {}, QPoint(d.cbSpeedFile->width() - 4, 4));
        QVERIFY(!calls.isEmpty());
        d.cbSpeedFile->hidePopup();
        // A box or a radio is no edit.
        calls.clear();
        QTest::mouseClick(d.cbSpeedFile->parentWidget(), Qt::LeftButton);
        Click(d.RGHeFenDian0);
        QVERIFY(calls.isEmpty());
        SetSoftKeyboardHook(previous);
        gSoftKeyboard = 0;
    }
};

QTEST_MAIN(SetParamRulesTest)
#include "SetParamRulesTest.moc"
