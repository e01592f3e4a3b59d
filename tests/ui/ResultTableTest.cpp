// The result table page: columns per contact type and operation, placement, and the model it shows.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "ui/UResultTable.h"

// Each slot builds its own page, so no arrangement carries over between slots; one slot below
// depends on that carry-over within a single page.
class ResultTableTest : public QObject {
    Q_OBJECT
private slots:
    // Visible cells are packed from 144 in steps of 80 (144, 224, 304), in the order the row gives
    // them. When Tc is hidden its unit is empty, and touch 7 falls back to the metal layout.
    void columnsFollowContactTypeAndOperation_data()
    {
        // Lefts of the Ts, Tc, Tx and Jd cells (-1 hidden); captions of lblts, lbltc, lbltx, lblSingleJD;
        // the Tc unit of every row.
        QTest::addColumn<int>("touch");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("tcUnit");
        QTest::newRow("resistor close") << 1 << 0 << QList<int>{144, 304, 224, -1}
                                        << QStringList{"投入", "合阻", "切出", ""} << QString(" Ω");
        QTest::newRow("resistor open") << 1 << 1 << QList<int>{-1, -1, 144, -1} << QStringList{"", "", "切出", ""}
                                       << QString();
        QTest::newRow("resistor close-open") << 1 << 2 << QList<int>{-1, 144, -1, 224}
                                             << QStringList{"", "合阻", "", "金短"} << QString(" Ω");
        QTest::newRow("resistor open-close") << 1 << 3 << QList<int>{-1, 144, -1, -1}
                                             << QStringList{"", "合阻", "", ""} << QString(" Ω");
        QTest::newRow("metal open-close-open") << 0 << 4 << QList<int>{144, 224, -1, 304}
                                               << QStringList{"弹跳", "次数", "", "金短"} << QString("次");
        QTest::newRow("metal close") << 0 << 0 << QList<int>{144, 224, -1, -1}
                                     << QStringList{"弹跳", "次数", "", ""} << QString("次");
        QTest::newRow("unknown type as metal") << 7 << 2 << QList<int>{144, 224, -1, 304}
                                               << QStringList{"弹跳", "次数", "", "金短"} << QString("次");
    }
    void columnsFollowContactTypeAndOperation()
    {
        QFETCH(int, touch);
        QFETCH(int, operation);
        QFETCH(QList<int>, lefts);
        QFETCH(QStringList, captions);
        QFETCH(QString, tcUnit);
        TResultTablePage page;
        page.resize(1000, 700);
        // isVisible is false for any widget whose page was never shown, so the page must be on
        // screen for the hidden/visible check to mean anything.
        page.show();
        TTestParam param;
        param.iTouchType = static_cast<std::uint8_t>(touch);
        param.iOperateMode = static_cast<std::uint8_t>(operation);
        page.ArrangeResultColumns(param);
        // Channel arrays hold kBreakCount + 1 entries and are indexed from 1.
        const std::array<TUnitEdit, kBreakCount + 1>* columns[] = {&page.gChanEdtTs, &page.gChanEdtTc,
                                                                   &page.gChanEdtTx, &page.gChanEdtJd};
        // Three rows spread over the table stand for all of them.
        for (int k : {1, 7, 12}) {
            QCOMPARE(page.gChanLabel[k]->x(), 40);
            QVERIFY(page.gChanEdtG[k].edit->isVisible());
            QCOMPARE(page.gChanEdtG[k].edit->x(), 64);
            for (int c = 0; c < 4; ++c) {
                const TUnitEdit& cell = (*columns[c])[k];
                QCOMPARE(cell.edit->isVisible(), lefts[c] >= 0);
                if (lefts[c] >= 0) QCOMPARE(cell.edit->x(), lefts[c]);
            }
            QCOMPARE(page.gChanEdtTc[k].unit->text(), tcUnit);
        }
        QCOMPARE(page.Label("lblg")->text(), QStringLiteral("时间"));
        // A caption sits 15 pixels right of its column's cells; for example, cells at 64 give a
        // caption at 79.
        QCOMPARE(page.Label("lblg")->x(), 64 + 15);
        const char* headers[] = {"lblts", "lbltc", "lbltx", "lblSingleJD"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(page.Label(headers[c])->text(), captions[c]);
            // Hidden columns have empty captions, so their position is not checked.
            if (!captions[c].isEmpty()) QCOMPARE(page.Label(headers[c])->x(), lefts[c] + 15);
        }
    }

    void resistiveContactsKeepTheirTcUnitAndPlaceTheirCaptionFlush()
    {
        TResultTablePage page;
        TTestParam param;
        param.iTouchType = 0;
        // The first arrangement is metal, which sets the Tc units to 次 before the resistive
        // arrangement runs.
        page.ArrangeResultColumns(param);
        param.iTouchType = 2;
        param.iOperateMode = 2;
        page.ArrangeResultColumns(param);
        QCOMPARE(page.gChanEdtTc[3].unit->text(), QStringLiteral("次"));  // unchanged from before
        QCOMPARE(page.Label("lblts")->text(), QStringLiteral("阻触时间"));
        // Unlike the other captions, this one has no 15-pixel offset: it starts flush with the 144
        // cells.
        QCOMPARE(page.Label("lblts")->x(), 144);
        QVERIFY(page.gChanEdtJd[1].edit->isHidden());
        QCOMPARE(page.Label("lblSingleJD")->text(), QString());
    }

    void formUnitsBeforeAnyArrangement()
    {
        TResultTablePage page;
        for (int k = 1; k <= kBreakCount; ++k)
            QCOMPARE(page.gChanEdtTc[k].unit->text(), k <= 6 ? QStringLiteral("次") : QStringLiteral("ms"));
    }

    void rowsAndMarginsFollowChartHeightAndPageWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("chartHeight");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("topA1");
        QTest::addColumn<int>("topC4");
        // H 640: Top0 27, Bottom2 25, step 24.5 -> rows 9 and 20 at 272 and 541.5 -> 542 (even).
        QTest::newRow("wide") << 1200 << 640 << 200 << 272 << 542;
        // H 500: Top0 26, Bottom2 24, step 18.75 -> 213.5 -> 214 (even), 419.75 -> 420.
        QTest::newRow("narrow") << 780 << 500 << 0 << 214 << 420;
        // The side margins are (width − 800) / 2, rounded half to even and never below 0. So 1200
        // gives 200, 780 gives 0, and 1001 gives 100.5, which rounds to 100.
        QTest::newRow("odd width") << 1001 << 500 << 100 << 214 << 420;  // 100.5 -> 100
    }
    void rowsAndMarginsFollowChartHeightAndPageWidth()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, chartHeight);
        QFETCH(int, margin);
        QFETCH(int, topA1);
        QFETCH(int, topC4);
        TResultTablePage page;
        page.ArrangeControls(chartHeight, pageWidth);
        QCOMPARE(page.PanL()->width(), margin);
        QCOMPARE(page.PanR()->width(), margin);
        QCOMPARE(page.gChanEdtG[1].edit->y(), topA1);
        QCOMPARE(page.gChanEdtG[12].edit->y(), topC4);
        // The side fields share the channel rows: EdtAx and EdtActMode sit on A1's row, and
        // EdtZFTime sits on C4's row.
        QCOMPARE(page.Edit("EdtAx")->y(), topA1);
        QCOMPARE(page.Edit("EdtActMode")->y(), topA1);
        QCOMPARE(page.Edit("EdtZFTime")->y(), topC4);
    }

    // From the smallest window (chart about 440 high) up, the title stands whole above the first
    // header row, in its large type wherever there is room for it.
    void titleFitsAboveTheFirstHeaderRow()
    {
        TResultTablePage page;
        const QLabel* title = page.Label("lblTitle");
        int previousHeight = 0;
        // The heights rise, so the title's font height may grow with the chart but must never
        // shrink.
        for (int chartHeight : {440, 500, 700, 900}) {
            page.ArrangeControls(chartHeight, 800);
            const int firstRow = page.Edit("EdtDuanluType")->y();
            QVERIFY2(title->geometry().bottom() < firstRow, qPrintable(QString::number(chartHeight)));
            // A font taller than the label would clip the title's text.
            QVERIFY2(title->fontMetrics().height() <= title->height(), qPrintable(QString::number(chartHeight)));
            QVERIFY(title->fontMetrics().height() >= previousHeight);
            previousHeight = title->fontMetrics().height();
        }
        // Only one of pixelSize and pointSize is set on a QFont; the other returns -1, so either
        // comparison may be the one that holds.
        QVERIFY(title->font().pixelSize() > page.font().pixelSize() || title->font().pointSize() > page.font().pointSize());
    }

    // The longest time of a 12 s record shows whole: a cell that scrolls would hide its first digit.
    void longestTimeShowsWhole()
    {
        TResultTablePage page;
        page.resize(800, 600);
        page.show();
        const QString longest = QStringLiteral("11999.9");
        for (const std::string& name : {TResultModel::ChanEdit("G", 1), TResultModel::ChanEdit("Jd", 12),
                                       std::string("EdtAx"), std::string("Edt3x"), std::string("EdtWLTime")}) {
            QLineEdit* edit = page.Edit(name);
            edit->setText(longest);  // the cursor at the end, as after every result
            // If the text is wider than the cell, moving the cursor to the start scrolls it and
            // the two images differ.
            const QImage atEnd = edit->grab().toImage();
            edit->setCursorPosition(0);
            QVERIFY2(edit->grab().toImage() == atEnd, name.c_str());
        }
    }

    void showsTheModelAndTakesBackWhatTheOperatorTypes()
    {
        TResultModel model;
        model.SetText("EdtVoltage", "220.0");
        model.SetText(TResultModel::ChanEdit("Ts", 3), "1.5");
        model.SetText("MemoRemark", "第一行\n第二行");
        TResultTablePage page;
        page.BindModel(&model);
        QCOMPARE(page.Edit("EdtVoltage")->text(), QStringLiteral("220.0"));
        QCOMPARE(page.gChanEdtTs[3].edit->text(), QStringLiteral("1.5"));
        QCOMPARE(page.Remark()->toPlainText(), QStringLiteral("第一行\n第二行"));

        page.show();
        // selectAll makes the typed text replace what is there. The model must hold the text right
        // after typing, so each edit writes back.
        page.Edit("EdtDuanluAddr")->selectAll();
        QTest::keyClicks(page.Edit("EdtDuanluAddr"), QStringLiteral("Xijiao 220kV"));
        QCOMPARE(model.Text("EdtDuanluAddr"), std::string("Xijiao 220kV"));
        page.Remark()->setPlainText(QStringLiteral("备注"));
        QCOMPARE(model.Text("MemoRemark"), std::string("备注"));

        model.ClearAll();
        page.ShowModel();
        QCOMPARE(page.Edit("EdtVoltage")->text(), QString());
        QCOMPARE(page.Remark()->toPlainText(), QString());
        // Filling the edits from an empty model must not add entries for the blanks it writes.
        QVERIFY(model.Texts().empty());  // showing writes nothing back
    }

    // A text pasted with line breaks stays on one line: the breaks become blanks, in the edit and in
    // what the exports read.
    void pastedLineBreaksBecomeBlanks()
    {
        TResultModel model;
        TResultTablePage page;
        page.BindModel(&model);
        page.show();
        QLineEdit* edit = page.Edit("EdtDuanluAddr");
        QApplication::clipboard()->setText(QStringLiteral("西郊变\r\n10kV\n2号\r柜"));
        edit->paste();
        // A \r\n pair becomes one blank, and a lone \n or \r becomes one blank each.
        QCOMPARE(edit->text(), QStringLiteral("西郊变 10kV 2号 柜"));
        QCOMPARE(model.Text("EdtDuanluAddr"), std::string("西郊变 10kV 2号 柜"));
        QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
    }

    void roundsHalvesToEven()
    {
        QCOMPARE(RoundHalfEven(2.5f), 2);
        QCOMPARE(RoundHalfEven(3.5f), 4);
        // Rounding away from zero would give -1; half to even gives 0. A value of 7.25 is not a
        // half and simply rounds to 7.
        QCOMPARE(RoundHalfEven(-0.5f), 0);
        QCOMPARE(RoundHalfEven(7.25f), 7);
    }
};

QTEST_MAIN(ResultTableTest)
#include "ResultTableTest.moc"
