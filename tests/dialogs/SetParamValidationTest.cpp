// OK of the set-up dialog as an operator meets it: every check with its bounds, one step past them,
// texts that are no number and Chinese texts counted in bytes, each with its exact message; the order
// of the checks; and a refused OK that changes nothing, so Cancel keeps the set-up as it was.
#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>

#include "SetParamFixture.h"
#include "core/GbkText.h"
#include "dialogs/UButtonPages.h"
#include "dialogs/URadioGroup.h"
#include "dialogs/addbtn95.h"

namespace {

using TFieldRead = std::function<QVariant(const TTestParam&)>;

// Each test opens the set-up dialog through a TSetParamFixture, acts on its controls the way an
// operator would, clicks OK (BtnTest) and compares the global record gTestParam with a copy taken
// before the click. eachCheck_data expands the 20-byte text table, the remark cases, kBounds and a
// set of number-parsing cases into one row each. eachCheck types the row's text into the control
// that Control finds by object name, after ShowPageOf has brought its page forward. It then either
// reads the stored value back through Fields or checks that the record, page and focus stayed as
// they were. The other slots set radios, boxes and edits directly, and reopen the dialog with Open
// to try a second case on the same fixture.
QVariant Text(const std::string& gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// What each control stores, read back from the record.
const std::map<QString, TFieldRead>& Fields()
{
    // Built once, on first use. The keys are the object names that eachCheck_data rows use, and
    // each reader turns a record field into the QVariant a row's "stored" column is compared with.
    // Numbers are cast to int so that they equal the int values in the rows. Strings go through
    // Text, so GBK bytes compare as the UTF-8 text that was typed.
    static const std::map<QString, TFieldRead> fields = {
        {"EdtDuanluAddr", [](const TTestParam& p) { return Text(p.strDuanluAddr); }},
        {"EdtDuanluCoop", [](const TTestParam& p) { return Text(p.strDuanluCoop); }},
        {"EdtDuanluNum", [](const TTestParam& p) { return Text(p.strDuanluNum); }},
        {"EdtDuanluDate", [](const TTestParam& p) { return Text(p.strDuanluDate); }},
        {"EdtUserCoop", [](const TTestParam& p) { return Text(p.strUserCoop); }},
        {"EdtTestUser", [](const TTestParam& p) { return Text(p.strTestUser); }},
        {"MemoRemark", [](const TTestParam& p) { return Text(p.strRemark); }},
        {"EdtM3TestTime", [](const TTestParam& p) { return int(p.iM3TestTime); }},
        {"EdtMinRes", [](const TTestParam& p) { return int(p.iMinRes); }},
        {"EdtMaxRes", [](const TTestParam& p) { return int(p.iMaxRes); }},
        {"EdtMincRes", [](const TTestParam& p) { return int(p.iMinCRes); }},
        {"EdtMaxcRes", [](const TTestParam& p) { return int(p.iMaxCRes); }},
        {"EdtResSetup0", [](const TTestParam& p) { return int(p.iTestResLength); }},
        {"EdtResSetup1", [](const TTestParam& p) { return int(p.iTestResDistance); }},
        {"cbSpeedFile", [](const TTestParam& p) { return Text(p.strSpeedFile); }},
        {"EdtChaoCheng", [](const TTestParam& p) { return int(p.iChaoCheng); }},
        {"EdtClosePreS", [](const TTestParam& p) { return int(p.iClosePreS); }},
        {"EdtCloseStartPer", [](const TTestParam& p) { return int(p.iCloseStartPer); }},
        {"EdtOpenLastS", [](const TTestParam& p) { return int(p.iOpenLastS); }},
        {"EdtOpenEndPer", [](const TTestParam& p) { return int(p.iOpenEndPer); }},
        {"EdtCloseLastTime", [](const TTestParam& p) { return int(p.iCloseTime); }},
        {"EdtOpenLastTime", [](const TTestParam& p) { return int(p.iOpenTime); }},
        {"EdtHFSetup2", [](const TTestParam& p) { return int(p.iCloseOpenDelay); }},
        {"EdtOpenCloseDelay", [](const TTestParam& p) { return int(p.iOpenCloseDelay); }},
        {"EdtM2TimeOffset", [](const TTestParam& p) { return int(p.iM2TimeOffSet); }},
        {"EdtM2TestNum", [](const TTestParam& p) { return int(p.iM2TestNum); }},
        {"EdtVoltagePercent", [](const TTestParam& p) { return int(p.iVoltagepercent); }},
        {"EdtVoltageShow", [](const TTestParam& p) { return int(p.iSourceShow); }},
        {"EdtLoopVoltage", [](const TTestParam& p) { return int(p.iTrigVoltage); }},
        {"EdtLoopCurrent", [](const TTestParam& p) { return int(p.iTrigCurrent); }},
        {"EdtIniV", [](const TTestParam& p) { return int(p.iIniVoltage); }},
        {"EdtM1VoltageOffset", [](const TTestParam& p) { return int(p.iM1VoltageOffSet); }},
        {"EdtM1TimeOffset", [](const TTestParam& p) { return int(p.iM1TimeOffSet); }},
    };
    // eachCheck reads this with at(), which throws std::out_of_range for a missing key. Every
    // control named by an accepted row must therefore have an entry here.
    return fields;
}

// One number check. Each bound is given as the operator types it and as the integer the record
// keeps: fields with one decimal are kept in tenths, so "9.9" is stored as 99. Each bound also has
// a text just past it, and the exact message the check shows.
struct TBoundsRow {
    const char* control;
    const char* low;
    int lowStored;
    // Only past the bound as typed: "0.05" is refused for the 0.1 s lower bound, because the rows
    // imply that the range is tried before rounding.
    const char* belowLow;
    const char* high;
    int highStored;
    const char* aboveHigh;
    const char* message;
};

// The number checks, in their order: each bound as typed and what it stores, and the next step past it.
const TBoundsRow kBounds[] = {
    {"EdtM3TestTime", "0.1", 1, "0.05", "12.0", 120, "12.05", "“测量时间”范围在0.1~12.0S之间！\r\r请重新输入！"},
    {"EdtMinRes", "1", 1, "0", "999", 999, "1000", "“合闸电阻下限”范围在1~999Ω之间！\r\r请重新输入！"},
    {"EdtMaxRes", "0.1", 1, "0.0", "9.9", 99, "10", "“合闸电阻上限”范围在0.1~9.9KΩ之间！\r\r请重新输入！"},
    {"EdtMincRes", "0.1", 1, "0.09", "9.9", 99, "9.91", "“石墨电阻下限”范围在0.1~9.9mΩ之间！\r\r请重新输入！"},
    {"EdtMaxcRes", "1", 1, "0", "99", 99, "100", "“石墨电阻上限”范围在1~99mΩ之间！\r\r请重新输入！"},
    {"EdtResSetup0", "1", 1, "0", "999", 999, "1000", "“标称长度”范围在1~999mm之间！\r\r请重新输入！"},
    {"EdtResSetup1", "0.1", 1, "0", "999.9", 9999, "1000", "“校正行程”范围在0.1~999.9mm之间！\r\r请重新输入！"},
    {"EdtChaoCheng", "1", 1, "0", "99", 99, "100", "“超程”范围在1~99mm之间！\r\r请重新输入！"},
    {"EdtClosePreS", "1", 1, "0", "999", 999, "1000", "“前xxx mm”范围在1~999mm之间！\r\r请重新输入！"},
    {"EdtCloseStartPer", "1", 1, "0", "99", 99, "100", "“全程xxx%--合”范围在1~99之间！\r\r请重新输入！"},
    {"EdtOpenLastS", "1", 1, "0", "999", 999, "1000", "“后xxx mm”范围在1~999mm之间！\r\r请重新输入！"},
    {"EdtOpenEndPer", "1", 1, "0", "99", 99, "100", "“分--全程xxx%”范围在1~99之间！\r\r请重新输入！"},
    {"EdtCloseLastTime", "1", 1, "0", "9999", 9999, "10000", "“合闸持续时间”范围在1~9999ms之间！\r\r请重新输入！"},
    {"EdtOpenLastTime", "1", 1, "0", "9999", 9999, "10000", "“分闸持续时间”范围在1~9999ms之间！\r\r请重新输入！"},
    {"EdtHFSetup2", "1", 1, "0", "999", 999, "1000", "“合始延时”范围在1~999ms之间！\r\r请重新输入！"},
    {"EdtOpenCloseDelay", "1", 1, "0", "999", 999, "1000", "“分始延时”范围在1~999ms之间！\r\r请重新输入！"},
    {"EdtM2TimeOffset", "1", 1, "0", "99", 99, "100", "“合分间隔”范围在1~99S之间！\r\r请重新输入！"},
    {"EdtM2TestNum", "1", 1, "0", "999", 999, "1000", "“试验次数”范围在1~999之间！\r\r请重新输入！"},
    {"EdtVoltagePercent", "1", 1, "0", "110", 110, "111", "“调整比例”范围在1%~110%之间！\r\r请重新输入！"},
    {"EdtVoltageShow", "0", 0, "-1", "250", 250, "251", "“电压指示”范围在0V~250V之间！\r\r请重新输入！"},
    {"EdtLoopVoltage", "1", 1, "0", "250", 250, "251", "“线圈电压”范围在1~250V之间！\r\r请重新输入！"},
    {"EdtLoopCurrent", "0.1", 1, "0", "9.9", 99, "10", "“线圈电流”范围在0.1~9.9A之间！\r\r请重新输入！"},
    {"EdtIniV", "0", 0, "-1", "250", 250, "251", "“起始电压”范围在0V~250V之间！\r\r请重新输入！"},
    {"EdtM1VoltageOffset", "1", 1, "0", "9", 9, "10", "“升压幅度”范围在1~9V之间！\r\r请重新输入！"},
    {"EdtM1TimeOffset", "1", 1, "0", "9", 9, "10", "“间隔时间”范围在1~9S之间！\r\r请重新输入！"},
};

// Builds texts of known byte length for the 255-byte remark. "试" is one character but two bytes,
// so 127 of them plus 'a' come to exactly 255.
QString Repeat(const char* text, int times) { return QString::fromUtf8(text).repeated(times); }

// Looks the control up by object name; findChild gives null for an unknown name, which eachCheck
// catches with QVERIFY. For a combo box it returns the line edit, so typing and the focus
// comparison both go to the editable text of cbSpeedFile.
QWidget* Control(TFrmSetParam& dialog, const QString& name)
{
    auto* widget = dialog.findChild<QWidget*>(name);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
    return widget;
}

// Shows the page that holds Widget by its tab, as the operator would.
void ShowPageOf(TFrmSetParam& dialog, QWidget* widget)
{
    // Clicks the tab of the page that holds the widget, so that a refused OK can be checked to
    // leave that same page active.
    for (int i = 0; i < dialog.MyPageCtrl->PageCount(); ++i)
        if (dialog.MyPageCtrl->Page(i)->isAncestorOf(widget)) QTest::mouseClick(dialog.MyPageCtrl->Tab(i), Qt::LeftButton);
}

}  // namespace

// The slots share the global record and gDataEndMargin. Each test therefore takes its own "before"
// copy, or sets a value itself, rather than relying on an earlier slot.
class SetParamValidationTest : public QObject {
    Q_OBJECT
private slots:
    void eachCheck_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // Refused rows leave "stored" as an invalid QVariant; it is read only when the message is
        // empty.
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QVariant>("stored");

        // Row names carry only the first 24 characters of the text, so the 255-character remark
        // rows still give readable names.
        const auto row = [](const char* control, const QString& text, const char* message, const QVariant& stored) {
            QTest::addRow("%s %s", control, qPrintable(text.left(24) + (text.size() > 24 ? QStringLiteral("...") : QString())))
                << QString::fromLatin1(control) << text << QString::fromUtf8(message) << stored;
        };
        // The messages are compared character for character. The six edits end in "以内" without
        // "！", while cbSpeedFile adds one, and each text must stay exactly as shown.
        const char* const texts[][2] = {
            {"EdtDuanluAddr", "“地址/线”字符数应在20个字符以内\r\r请重新输入！"},
            {"EdtDuanluCoop", "“制造单位”字符数应在20个字符以内\r\r请重新输入！"},
            {"EdtDuanluNum", "“出厂编号”字符数应在20个字符以内\r\r请重新输入！"},
            {"EdtDuanluDate", "“出厂日期”字符数应在20个字符以内\r\r请重新输入！"},
            {"EdtUserCoop", "“试验单位”字符数应在20个字符以内\r\r请重新输入！"},
            {"EdtTestUser", "“试验人员”字符数应在20个字符以内\r\r请重新输入！"},
            {"cbSpeedFile", "“开关型号”应在20个字符以内！\r\r请重新输入！"},
        };
        // Ten Chinese characters are 20 bytes; one more letter makes 21.
        const QString tenChinese = QStringLiteral("西郊变电站十号线路一");
        // Each text control gets four rows. Twenty letters are 20 bytes and are accepted. Ten
        // Chinese characters are also 20 bytes and are accepted, while one more letter makes 21
        // and is refused. With two blanks on each side the text is 24 bytes but is accepted and
        // stored as the ten characters, which shows that trimming happens before the count.
        for (const auto& [control, message] : texts) {
            row(control, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), "", QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
            row(control, tenChinese, "", tenChinese);
            row(control, tenChinese + QLatin1Char('a'), message, {});
            row(control, QStringLiteral("  ") + tenChinese + QStringLiteral("  "), "", tenChinese);
        }
        // The limit also holds for plain letters: 21 ASCII letters are refused.
        row("cbSpeedFile", QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"), "“开关型号”应在20个字符以内！\r\r请重新输入！", {});
        // The remark: 255 bytes; its line breaks count as CR LF.
        const char* remarkMessage = "“备注”字符数应在255个字符以内\r\r请重新输入！";
        row("MemoRemark", Repeat("a", 255), "", Repeat("a", 255));
        row("MemoRemark", Repeat("a", 256), remarkMessage, {});
        // 126 + 2 (the break stored as CR LF) + 127 = 255 bytes, so this is accepted and stored
        // with "\r\n". The next row has 127 + 2 + 127 = 256 bytes and is refused.
        row("MemoRemark", Repeat("a", 126) + QLatin1Char('\n') + Repeat("b", 127), "",
            Repeat("a", 126) + QStringLiteral("\r\n") + Repeat("b", 127));
        row("MemoRemark", Repeat("a", 127) + QLatin1Char('\n') + Repeat("b", 127), remarkMessage, {});
        row("MemoRemark", Repeat("试", 127) + QLatin1Char('a'), "", Repeat("试", 127) + QLatin1Char('a'));
        // 128 × 2 = 256 bytes, one past the limit.
        row("MemoRemark", Repeat("试", 128), remarkMessage, {});

        // Each bounds row becomes six cases. Both bounds are accepted with their stored integers;
        // both steps past them are refused. "abc" and an empty text are refused with the same
        // range message.
        for (const TBoundsRow& b : kBounds) {
            row(b.control, QString::fromLatin1(b.low), "", b.lowStored);
            row(b.control, QString::fromLatin1(b.belowLow), b.message, {});
            row(b.control, QString::fromLatin1(b.high), "", b.highStored);
            row(b.control, QString::fromLatin1(b.aboveHigh), b.message, {});
            row(b.control, QStringLiteral("abc"), b.message, {});
            row(b.control, QString(), b.message, {});
        }
        // The number as typed: blanks around it, halves to even, decimals of whole-number fields,
        // and texts that only look like numbers.
        const char* timeMessage = kBounds[0].message;
        // The field is kept in tenths, with blanks trimmed: " 1.5 " gives 15, and "12" without a
        // decimal gives 120.
        row("EdtM3TestTime", QStringLiteral(" 1.5 "), "", 15);
        row("EdtM3TestTime", QStringLiteral("12"), "", 120);
        // Halves go to even: 2.5 tenths gives 2 and 3.5 gives 4, while 0.251 is past the half and
        // gives 3.
        row("EdtM3TestTime", QStringLiteral("0.25"), "", 2);
        row("EdtM3TestTime", QStringLiteral("0.35"), "", 4);
        row("EdtM3TestTime", QStringLiteral("0.251"), "", 3);
        // A missing leading digit (".5") or trailing digit ("+6.") still parses. An exponent, a
        // comma, two points, a hex prefix or a lone point do not, and these are refused with the
        // range message.
        row("EdtM3TestTime", QStringLiteral(".5"), "", 5);
        row("EdtM3TestTime", QStringLiteral("+6."), "", 60);
        // Any amount above 12.0 is refused, even one that would round back to 120 tenths.
        row("EdtM3TestTime", QStringLiteral("12.0000001"), timeMessage, {});
        row("EdtM3TestTime", QStringLiteral("1e1"), timeMessage, {});
        row("EdtM3TestTime", QStringLiteral("1,5"), timeMessage, {});
        row("EdtM3TestTime", QStringLiteral("1.2.3"), timeMessage, {});
        row("EdtM3TestTime", QStringLiteral("0x5"), timeMessage, {});
        row("EdtM3TestTime", QStringLiteral("."), timeMessage, {});
        // Whole-number fields round too: 2.5 gives 2, 3.5 gives 4 and 998.6 gives 999. 999.5 is
        // above 999 and is refused. 0.99 would round to 1, yet it is refused because it is below 1
        // as typed.
        row("EdtMinRes", QStringLiteral("2.5"), "", 2);
        row("EdtMinRes", QStringLiteral("3.5"), "", 4);
        row("EdtMinRes", QStringLiteral("998.6"), "", 999);
        row("EdtMinRes", QStringLiteral("999.5"), kBounds[1].message, {});
        row("EdtMinRes", QStringLiteral("0.99"), kBounds[1].message, {});
        // 100.05 is 1000.5 tenths and goes to the even 1000, while 100.15 is 1001.5 and goes to
        // 1002. 100.15 has no exact binary double, so these rows require halves to be decided on
        // the decimal as typed.
        row("EdtResSetup1", QStringLiteral("100.05"), "", 1000);
        row("EdtResSetup1", QStringLiteral("100.15"), "", 1002);
        row("EdtResSetup1", QStringLiteral("999.95"), kBounds[6].message, {});
        // Twenty digits exceed any 64-bit integer. The row expects the ordinary range message
        // here, not a wrapped value.
        row("EdtCloseLastTime", QStringLiteral("99999999999999999999"), kBounds[12].message, {});
        // A negative zero counts as 0 for the fields whose range starts at 0.
        row("EdtIniV", QStringLiteral("-0"), "", 0);
    }

    void eachCheck()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QVariant, stored);
        TSetParamFixture f;
        QVERIFY(f.Active());
        TFrmSetParam& dialog = f.Dialog();
        QWidget* edit = Control(dialog, control);
        QVERIFY(edit);
        // The page is shown before typing, so the page and focus recorded below are the ones an
        // operator would have when pressing OK.
        ShowPageOf(dialog, edit);
        // The two linked voltage edits would write each other as they are typed into; their own
        // checks are tried with the text set as such.
        if (control == QLatin1String("EdtVoltagePercent") || control == QLatin1String("EdtVoltageShow"))
            static_cast<QLineEdit*>(edit)->setText(text);
        else
            TSetParamFixture::Type(edit, text);
        // Drops anything said while the text was typed, so TakeMessage below sees only what OK
        // says.
        f.Messages().Clear();
        const int page = dialog.MyPageCtrl->ActivePageIndex();
        QWidget* focus = QApplication::focusWidget();
        const TTestParam before = gTestParam;

        // OK alone decides: on success the dialog closes as Accepted, and on refusal it stays
        // open.
        dialog.BtnTest->click();

        QCOMPARE(f.TakeMessage(), message);
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(Fields().at(control)(gTestParam), stored);
        } else {
            // A refused OK must store nothing, stay open, keep the page and leave the focus where
            // it was.
            QVERIFY(gTestParam == before);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.MyPageCtrl->ActivePageIndex(), page);
            QCOMPARE(QApplication::focusWidget(), focus);
        }
    }

    // Opened on the default set-up and left as it is, OK stores the same record.
    void okWithNothingChangedKeepsTheRecord()
    {
        // Every control round-trips the default record unchanged. A control that stores a value
        // differently from how it shows it would make the two records differ.
        TSetParamFixture f(3);
        QVERIFY(f.Active());
        const TTestParam before = gTestParam;
        f.Dialog().BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(f.Dialog().result(), int(QDialog::Accepted));
        QVERIFY(gTestParam == before);
    }

    // The first refused check in the order of the pages speaks, whichever page shows.
    void theFirstRefusedCheckSpeaks()
    {
        TSetParamFixture f(6);
        QVERIFY(f.Active());
        TFrmSetParam& dialog = f.Dialog();
        // Three checks fail at once. Each is corrected in turn, and the messages must come in the
        // order of the checks: the measuring time first, then the percentage, then the initial
        // voltage.
        dialog.EdtIniV->setText(QStringLiteral("300"));
        dialog.EdtVoltagePercent->setText(QStringLiteral("0"));
        dialog.EdtM3TestTime->setText(QStringLiteral("20"));
        dialog.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString::fromUtf8(kBounds[0].message));
        dialog.EdtM3TestTime->setText(QStringLiteral("1.0"));
        dialog.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("“调整比例”范围在1%~110%之间！\r\r请重新输入！"));
        dialog.EdtVoltagePercent->setText(QStringLiteral("100"));
        dialog.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("“起始电压”范围在0V~250V之间！\r\r请重新输入！"));
        // The active page does not move to the page of the refused control.
        QCOMPARE(dialog.MyPageCtrl->ActivePageIndex(), 6);
    }

    // Pages 0 to 3 edited, a bad percentage on page 4: OK refuses and stores none of it, and Cancel
    // then leaves the record byte for byte as it was.
    void refusedOkThenCancelKeepsTheRecord()
    {
        TSetParamFixture f(0);
        QVERIFY(f.Active());
        TFrmSetParam& dialog = f.Dialog();
        const TTestParam before = gTestParam;
        TSetParamFixture::Type(dialog.EdtDuanluAddr, QStringLiteral("东郊变 35kV"));
        TSetParamFixture::Type(dialog.EdtM3TestTime, QStringLiteral("3.0"));
        // Radios are set directly. The voltage percentage is set as text, because the linked
        // voltage edits would rewrite each other while it was typed.
        dialog.RBTouchType1->setChecked(true);
        dialog.RGMaxSpeed->SetItemIndex(0);
        dialog.RBOpen->setChecked(true);
        TSetParamFixture::Type(dialog.EdtCloseLastTime, QStringLiteral("120"));
        // 120 is above the 110 % limit, so OK must refuse, and none of the edits on pages 0 to 3
        // may reach the record.
        dialog.EdtVoltagePercent->setText(QStringLiteral("120"));
        dialog.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("“调整比例”范围在1%~110%之间！\r\r请重新输入！"));
        QVERIFY(gTestParam == before);
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(gTestParam == before);
        QCOMPARE(f.TakeMessage(), QString());

        // The same edits with a good percentage are all stored.
        QVERIFY(f.Open(0));
        TSetParamFixture::Type(f.Dialog().EdtDuanluAddr, QStringLiteral("东郊变 35kV"));
        f.Dialog().RBOpen->setChecked(true);
        f.Dialog().BtnTest->click();
        QCOMPARE(GbkToUtf8(gTestParam.strDuanluAddr), std::string("东郊变 35kV"));
        QCOMPARE(int(gTestParam.iOperateMode), 1);
    }

    // A record holding an index its radio group does not have ticks no item, and OK keeps the
    // record's value instead of storing 255 (which would go to the instrument).
    void radioGroupWithNothingTickedKeepsTheRecordsValue()
    {
        // Values outside the items of their groups, so that nothing is ticked when the dialog
        // opens.
        TSetParamFixture f(2, [](TTestParam& p) {
            p.iMaxSpeedMode = 7;
            p.iCloseVMode = 5;
            p.iOpenVMode = 200;
        });
        QVERIFY(f.Active());
        TFrmSetParam& dialog = f.Dialog();
        // An ItemIndex of -1 means that no item is ticked.
        QCOMPARE(dialog.RGMaxSpeed->ItemIndex(), -1);
        QCOMPARE(dialog.RGCloseDefine->ItemIndex(), -1);
        QCOMPARE(dialog.RGOpenDefine->ItemIndex(), -1);
        dialog.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(int(gTestParam.iMaxSpeedMode), 7);
        QCOMPARE(int(gTestParam.iCloseVMode), 5);
        QCOMPARE(int(gTestParam.iOpenVMode), 200);

        // A ticked item is stored as its index.
        QVERIFY(f.Open(2));
        // Ticking an item in one group changes only that field; the untouched RGMaxSpeed still
        // keeps 7.
        QTest::mouseClick(f.Dialog().RGCloseDefine->Item(4), Qt::LeftButton);
        f.Dialog().BtnTest->click();
        QCOMPARE(int(gTestParam.iCloseVMode), 4);
        QCOMPARE(int(gTestParam.iMaxSpeedMode), 7);
    }

    // What the radios and boxes store, by the places they have in the record.
    void radiosAndBoxesStoreTheirValues()
    {
        TSetParamFixture f(1);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        d.RBTouchType2->setChecked(true);
        d.RBHz2->setChecked(true);
        d.RBResSetup1->setChecked(true);
        d.RBguyou->setChecked(true);
        d.RGHeFenDian1->setChecked(true);
        d.RBOpenCloseOpen->setChecked(true);
        d.RBHFSetup1->setChecked(true);
        d.RBSourceMode2->setChecked(true);
        d.RBSVoltage1->setChecked(true);
        d.cbLoopCurrent->setChecked(false);
        d.cbEntryOpenClose->setChecked(false);
        d.RBM1AutoMode0->setChecked(true);
        d.cbTestEndOpen->setChecked(true);
        d.cbMaxSpeedDisplay->setChecked(true);
        d.BreakBoxes[11]->setChecked(true);
        d.BreakBoxes[0]->setChecked(false);
        // OK stores 25 whatever value was there before, as the comparison below shows.
        gTestParam.iFixedParam = 9;  // a test file may have brought another value
        d.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        const TTestParam& p = gTestParam;
        QCOMPARE(int(p.iTouchType), 2);
        QCOMPARE(int(p.iParamDisplay), 2);
        QCOMPARE(int(p.iFixedParam), 25);
        QCOMPARE(int(p.iTouchVoltageType), 1);
        QCOMPARE(int(p.iResSetup), 1);
        QCOMPARE(int(p.iM3TestEntry), 12);
        QCOMPARE(int(p.iHeFenDian), 1);
        QCOMPARE(int(p.iOperateMode), 4);
        QCOMPARE(int(p.iHFSetup), 1);
        QCOMPARE(int(p.iSourceMode), 3);
        QCOMPARE(int(p.iSVoltage), 0);
        QCOMPARE(int(p.iTrigModeVoltage), 1);
        QCOMPARE(int(p.iTrigModeCurrent), 0);
        QCOMPARE(int(p.iTrigModeCloseOpen), 0);
        QCOMPARE(int(p.iTestMode), 3);
        QCOMPARE(int(p.iM1AutoMode), 0);
        QCOMPARE(int(p.iTestEndOpen), 1);
        QCOMPARE(int(p.iMaxSpeedDisplay), 1);
        // The box ticked at index 11 gives TimeDisplay(12) = 1, and the unticked box at index 0
        // gives TimeDisplay(1) = 0.
        QCOMPARE(int(p.TimeDisplay(12)), 1);
        QCOMPARE(int(p.TimeDisplay(1)), 0);

        // The mechanical-life radio: kind 2, operation 0.
        QVERIFY(f.Open(3));
        QTest::mouseClick(f.Dialog().RBTestMode1, Qt::LeftButton);
        f.Dialog().BtnTest->click();
        QCOMPARE(int(gTestParam.iTestMode), 2);
        QCOMPARE(int(gTestParam.iOperateMode), 0);

        // No reference break ticked gives break A1.
        gTestParam.iM3TestEntry = 40;
        QVERIFY(f.Open(2));
        f.Dialog().BtnTest->click();
        QCOMPARE(int(gTestParam.iM3TestEntry), 0);
    }

    void endMarginFollowsTheMeasuringTime_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("margin");
        // The margin steps from 5 to 14 between 0.5 s and 0.6 s; both the smallest and the largest
        // measuring time fall on their own side of that step.
        QTest::newRow("0.5 s") << QStringLiteral("0.5") << 5;
        QTest::newRow("0.6 s") << QStringLiteral("0.6") << 14;
        QTest::newRow("0.1 s") << QStringLiteral("0.1") << 5;
        QTest::newRow("12.0 s") << QStringLiteral("12.0") << 14;
    }

    void endMarginFollowsTheMeasuringTime()
    {
        QFETCH(QString, seconds);
        QFETCH(int, margin);
        TSetParamFixture f(1);
        QVERIFY(f.Active());
        // A value OK never stores, so a click that did not write the margin shows up as -1.
        gDataEndMargin = -1;
        TSetParamFixture::Type(f.Dialog().EdtM3TestTime, seconds);
        f.Dialog().BtnTest->click();
        QCOMPARE(gDataEndMargin, margin);
        // A refused OK leaves the margin alone.
        QVERIFY(f.Open(1));
        gDataEndMargin = -1;
        // 13 s is above 12.0 s, so OK is refused and must not touch the margin.
        TSetParamFixture::Type(f.Dialog().EdtM3TestTime, QStringLiteral("13"));
        f.Dialog().BtnTest->click();
        QCOMPARE(gDataEndMargin, -1);
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SetParamValidationTest)
#include "SetParamValidationTest.moc"
