// The measuring cursors on the chart page, driven with the mouse and keys as the operator does.
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "CursorFixture.h"
#include "analysis/NumberFormat.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/SoftKeyboard.h"
#include "platform/chart/TChart.h"
#include "ui/UCursorReadOut.h"

namespace {

// Points of a cursor line: (x, bottom) and (x, top), or none.
QList<QPointF> Line(const TChartSeries& series)
{
    QList<QPointF> points;
    for (std::size_t i = 0; i < series.Count(); ++i) points << QPointF(series.X(i), series.Y(i));
    return points;
}

QList<QPointF> Vertical(double x, double bottom = -99, double top = 99) { return {{x, bottom}, {x, top}}; }

// A line from the pointer: at its time, or at the time of its edit's text when the edit's change
// placed it (the first text after a typed time), so within half a tenth of a millisecond.
bool NearVertical(const QList<QPointF>& line, double x)
{
    return line.size() == 2 && std::abs(line[0].x() - x) <= 0.05 + 1e-9 && line[1].x() == line[0].x() &&
           line[0].y() == -99 && line[1].y() == 99;
}

}  // namespace

class CursorsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestScope> scope;
    std::unique_ptr<TFrmMain> frm;
    TChartPanel* panel = nullptr;
    TChart* chart = nullptr;
    TCursorReadOut* readOut = nullptr;

    // The chart's pixel of a time, halfway up the plot.
    QPoint At(double ms) const
    {
        return QPoint(static_cast<int>(std::lround(chart->XPixelOf(ms))), chart->PlotRect().center().y());
    }
    double TimeAt(QPoint p) const { return chart->XValueAt(p.x()); }
    static QString Tenths(double ms) { return QString::fromStdString(FormatFixed(ms, 1)); }

    // The pointer goes to p over the chart, as the operator moves it. False when the chart did not
    // see it move there.
    [[nodiscard]] bool Hover(QPoint p)
    {
        QTest::mouseMove(chart, p);
        return QTest::qWaitFor([&] { return readOut->EdtT->text() == Tenths(TimeAt(p)); });
    }
    [[nodiscard]] bool Click(QPoint p)
    {
        if (!Hover(p)) return false;
        QTest::mouseClick(chart, Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();  // the posted Enter
        return true;
    }
    void Key(int key)
    {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
    }
    QList<QPointF> Line1() const { return Line(*panel->SeriesY1); }
    QList<QPointF> Line2() const { return Line(*panel->SeriesY2); }

private slots:
    void init()
    {
        scope = std::make_unique<TUiTestScope>();
        frm = std::make_unique<TFrmMain>();
        panel = frm->ChartPanel();
        chart = panel->MyChart;
        readOut = panel->ReadOut;
        MakeCursorTest();
        frm->DrawChart();
        QVERIFY(ShowActive(*frm));
        QCursor::setPos(frm->mapToGlobal(QPoint(5, 5)));  // away from the chart: the first move is a move
    }
    void cleanup()
    {
        frm.reset();
        scope.reset();
    }

    void pointerMoveFillsTheReadOutAndLineOneFollows()
    {
        // In the rising stretch (samples 10 000 .. 12 000): 10 mm in 10 ms; on the flat after it, 200 mm.
        const QPoint rising = At(1050.0);
        QVERIFY(Hover(rising));
        QCOMPARE(readOut->EdtV->text(), QStringLiteral("1.00"));
        QCOMPARE(readOut->EdtU->text(), QStringLiteral("207"));  // Round(200 x 260 / 255 + 3)
        QCOMPARE(readOut->EdtI->text(), QStringLiteral("4.00"));  // 51 x 20 A / 255
        QCOMPARE(readOut->EdtT1->text(), Tenths(TimeAt(rising)));
        QVERIFY(NearVertical(Line1(), TimeAt(rising)));
        QVERIFY(Line2().isEmpty());
        QCOMPARE(int(gCursorPlaced), 1);

        const QPoint flat = At(1500.0);
        QVERIFY(Hover(flat));
        QCOMPARE(readOut->EdtS->text(), QStringLiteral("200.0"));
        QCOMPARE(readOut->EdtV->text(), QStringLiteral("0.00"));
        QVERIFY(NearVertical(Line1(), TimeAt(flat)));
        QCOMPARE(readOut->EdtT1->text(), Tenths(TimeAt(flat)));
        QCOMPARE(readOut->EdtRA1->text(), QString());  // metal contacts: no resistance
    }

    void pointerBeyondTheRecordReadsItsLastSample()
    {
        chart->ZoomTo(2900, 3200, 0, 24);  // the view runs past the record's 3 000 ms
        const QPoint p = At(3100.0);
        QVERIFY(Hover(p));
        QVERIFY(TimeAt(p) > 3000);
        QCOMPARE(readOut->EdtU->text(), QStringLiteral("263"));  // the voltage of sample 29 986
        QCOMPARE(readOut->EdtS->text(), QStringLiteral("200.0"));
    }

    void clicksFixLineOneThenLineTwoThenNothingUntilEsc()
    {
        const QPoint p1 = At(1050.0), p2 = At(1150.0), p3 = At(1500.0);
        QVERIFY(Click(p1));
        QCOMPARE(int(gCursorIndex), 1);
        QVERIFY(NearVertical(Line1(), TimeAt(p1)));

        QVERIFY(Hover(p2));  // line 2 follows now, line 1 stays
        QVERIFY(NearVertical(Line1(), TimeAt(p1)));
        QVERIFY(NearVertical(Line2(), TimeAt(p2)));
        QCOMPARE(readOut->EdtT1->text(), Tenths(TimeAt(p1)));
        QCOMPARE(readOut->EdtT2->text(), Tenths(TimeAt(p2)));
        QVERIFY(!readOut->Edtxt->text().isEmpty());

        QVERIFY(Click(p2));
        QCOMPARE(int(gCursorIndex), 2);
        const QString t2 = readOut->EdtT2->text();
        QVERIFY(Hover(p3));  // both fixed: only the values at the pointer follow
        QVERIFY(Click(p3));  // a third click changes nothing
        QCOMPARE(int(gCursorIndex), 2);
        QVERIFY(NearVertical(Line1(), TimeAt(p1)));
        QVERIFY(NearVertical(Line2(), TimeAt(p2)));
        QCOMPARE(readOut->EdtT2->text(), t2);

        Key(Qt::Key_Escape);
        QCOMPARE(int(gCursorIndex), 0);
        QVERIFY(Line1().isEmpty() && Line2().isEmpty());
        QCOMPARE(readOut->EdtT2->text(), t2);  // the read-out keeps its texts

        QVERIFY(Click(p1));  // Enter works like a click, and a right press like Esc
        Key(Qt::Key_Return);
        QCOMPARE(int(gCursorIndex), 2);
        QTest::mousePress(chart, Qt::RightButton, {}, p1);
        QTest::mouseRelease(chart, Qt::RightButton, {}, p1);
        QCoreApplication::processEvents();
        QCOMPARE(int(gCursorIndex), 0);
        QVERIFY(Line1().isEmpty() && Line2().isEmpty());
    }

    // The release that ends a drag is a click too: its Enter, handled before the drag's Esc, fixes the
    // following line at the pointer (in the zoomed view, on the flat stretch at 200.0 mm), so that
    // cursor's time stays in the emptied read-out; the lines go either way.
    void dragZoomsAndTakesTheCursorsAway_data()
    {
        QTest::addColumn<int>("fixedBefore");
        QTest::addColumn<QString>("timeEdit");    // holds the pointer's time after the drag
        QTest::addColumn<QString>("travelEdit");  // holds 200.0
        QTest::newRow("line 1 following") << 0 << "EdtT1" << "EdtS1";
        QTest::newRow("line 2 following") << 1 << "EdtT2" << QString();  // no T1: no travel either
        QTest::newRow("both fixed") << 2 << QString() << QString();
    }
    void dragZoomsAndTakesTheCursorsAway()
    {
        QFETCH(int, fixedBefore);
        QFETCH(QString, timeEdit);
        QFETCH(QString, travelEdit);
        for (int i = 0; i < fixedBefore; ++i) QVERIFY(Click(At(1050.0 + 50 * i)));
        QVERIFY(Hover(At(1150.0)));
        if (fixedBefore > 0) QVERIFY(!readOut->EdtAveV->text().isEmpty());
        const QPoint from = At(1200.0), to = At(1600.0) + QPoint(0, 40);
        QVERIFY(Hover(from));
        QTest::mousePress(chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(chart, to);
        QCursor::setPos(chart->mapToGlobal(to));  // Qt Test moves no pointer while a button is down
        QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        QVERIFY(chart->IsZoomed());
        QCOMPARE(int(gCursorIndex), 0);
        QVERIFY(Line1().isEmpty() && Line2().isEmpty());
        for (QLineEdit* edit : {readOut->EdtT1, readOut->EdtS1, readOut->EdtT2, readOut->EdtS2, readOut->Edtxt,
                                readOut->EdtxS, readOut->EdtAveV}) {
            const QString expected = edit->objectName() == timeEdit     ? Tenths(TimeAt(to))
                                     : edit->objectName() == travelEdit ? QStringLiteral("200.0")
                                                                        : QString();
            QCOMPARE(edit->text(), expected);
        }
        QCOMPARE(int(gChartDragging), 0);
        QCOMPARE(int(gChartDragMoved), 0);
    }

    // Cursor 1 at 1050 ms (travel 150 raw: 50.0 mm), cursor 2 at 1150 ms (250 raw: 150.0 mm).
    void typedTimesPlaceTheLinesAndMeasureBetweenThem()
    {
        QVERIFY(Click(At(700.0)));
        QVERIFY(Click(At(800.0)));  // both fixed, so the pointer leaves the typed times alone
        QTest::mouseMove(readOut->EdtT1);
        readOut->EdtT2->setFocus();
        readOut->EdtT1->setFocus();
        QCOMPARE(int(gCursorPlaced), 0);
        readOut->EdtT1->setText(QStringLiteral("1050"));
        readOut->EdtT2->setFocus();
        readOut->EdtT2->setText(QStringLiteral(" 1150 "));
        QCOMPARE(Line1(), Vertical(1050.0));
        QCOMPARE(Line2(), Vertical(1150.0, 0, 24));  // line 2 spans the left axis
        QCOMPARE(readOut->EdtS1->text(), QStringLiteral("50.0"));
        QCOMPARE(readOut->EdtS2->text(), QStringLiteral("150.0"));
        QCOMPARE(readOut->Edtxt->text(), QStringLiteral("100.0"));
        QCOMPARE(readOut->EdtxS->text(), QStringLiteral("100.0"));
        QCOMPARE(readOut->EdtAveV->text(), QStringLiteral("1.000"));

        // Not a number, or beyond the record's 3 000 ms: nothing moves.
        for (const char* bad : {"abc", "3000.1", "-1", ""}) {
            readOut->EdtT2->setText(QString::fromLatin1(bad));
            QCOMPARE(Line2(), Vertical(1150.0, 0, 24));
            QCOMPARE(readOut->EdtS2->text(), QStringLiteral("150.0"));
            QCOMPARE(readOut->Edtxt->text(), QStringLiteral("100.0"));
            QCOMPARE(readOut->EdtAveV->text(), QStringLiteral("1.000"));
        }
        // Both on one sample: no time, no travel, and the average speed stays.
        readOut->EdtT2->setText(QStringLiteral("1050.04"));
        QCOMPARE(readOut->Edtxt->text(), QStringLiteral("0.0"));
        QCOMPARE(readOut->EdtxS->text(), QStringLiteral("0.0"));
        QCOMPARE(readOut->EdtAveV->text(), QStringLiteral("1.000"));

        // A bad first time stops everything, the second cursor included.
        readOut->EdtT1->setFocus();
        readOut->EdtT1->setText(QStringLiteral("x"));
        readOut->EdtT2->setFocus();
        readOut->EdtT2->setText(QStringLiteral("1150"));
        QCOMPARE(readOut->EdtS2->text(), QStringLiteral("50.0"));
        QCOMPARE(Line2(), Vertical(1050.04, 0, 24));
    }

    // Enter after typing a time fixes the line there; Enter with the pointer past the plot fixes it at
    // the record's end (3 000 ms, travel 200 raw = 200.0 mm), never beyond.
    void enterFixesTheFollowingLineAtTheTypedTimeOrWithinTheRecord()
    {
        QTest::mouseMove(readOut->EdtT1);
        readOut->EdtT1->setFocus();
        readOut->EdtT1->setText(QStringLiteral("1050"));
        Key(Qt::Key_Return);
        QCOMPARE(int(gCursorIndex), 1);
        QCOMPARE(Line1(), Vertical(1050.0));
        QCOMPARE(readOut->EdtT1->text(), QStringLiteral("1050.0"));
        QCOMPARE(readOut->EdtS1->text(), QStringLiteral("50.0"));

        QVERIFY(Hover(At(2900.0)));
        QCursor::setPos(chart->mapToGlobal(QPoint(chart->width() - 1, chart->PlotRect().center().y())));
        QVERIFY(TimeAt(chart->mapFromGlobal(QCursor::pos())) > 3000);
        readOut->EdtT2->setFocus();
        readOut->EdtT2->setText(QStringLiteral("abc"));  // no time typed: the pointer counts
        Key(Qt::Key_Return);
        QCOMPARE(int(gCursorIndex), 2);
        QCOMPARE(Line2(), Vertical(3000.0, 0, 24));  // a text put into T2 places line 2 on the left axis
        QCOMPARE(readOut->EdtT2->text(), QStringLiteral("3000.0"));
        QCOMPARE(readOut->EdtS2->text(), QStringLiteral("200.0"));
    }

    void withNoTestInMemoryNothingReacts()
    {
        frm->ClearTestData();
        gDataValid = 0;
        const QPoint p = At(1050.0);
        QTest::mouseMove(chart, p);
        QTest::mouseClick(chart, Qt::LeftButton, {}, p);
        Key(Qt::Key_Return);
        readOut->EdtT1->setText(QStringLiteral("100"));
        readOut->EdtT2->setText(QStringLiteral("200"));
        QCoreApplication::processEvents();
        QCOMPARE(int(gCursorIndex), 0);
        QVERIFY(Line1().isEmpty() && Line2().isEmpty());
        for (QLineEdit* edit : {readOut->EdtT, readOut->EdtS, readOut->EdtS1, readOut->EdtS2, readOut->Edtxt})
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }

    // Enter or Esc meant for a dialog, or pressed on the table page, leaves the cursors alone.
    void keysActOnlyOnTheActiveMainWindowsChartPage()
    {
        const QPoint p = At(1050.0);
        QVERIFY(Click(p));
        QCOMPARE(int(gCursorIndex), 1);

        QDialog dialog(frm.get());
        auto* edit = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);  // a child dialog shares its parent's activation
        edit->setFocus();
        Key(Qt::Key_Return);
        QCOMPARE(int(gCursorIndex), 1);
        Key(Qt::Key_Escape);  // closes the dialog, and only that
        QCOMPARE(int(gCursorIndex), 1);
        QVERIFY(NearVertical(Line1(), TimeAt(p)));
        dialog.close();

        frm->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), frm.get());
        frm->ActDataTable->trigger();
        Key(Qt::Key_Return);
        Key(Qt::Key_Escape);
        QCOMPARE(int(gCursorIndex), 1);
        QVERIFY(NearVertical(Line1(), TimeAt(p)));

        frm->ActPara->trigger();
        Key(Qt::Key_Return);
        QCOMPARE(int(gCursorIndex), 2);
    }

    void leftAndRightMoveThePointerOnePixel()
    {
        const QPoint p = At(1050.0);
        QVERIFY(Hover(p));
        const QPoint start = QCursor::pos();
        Key(Qt::Key_Right);
        QCOMPARE(QCursor::pos(), start + QPoint(1, 0));
        QTRY_COMPARE(readOut->EdtT->text(), Tenths(TimeAt(p + QPoint(1, 0))));
        QVERIFY(NearVertical(Line1(), TimeAt(p + QPoint(1, 0))));
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        QCOMPARE(QCursor::pos(), start - QPoint(1, 0));
        QTRY_COMPARE(readOut->EdtT->text(), Tenths(TimeAt(p - QPoint(1, 0))));
    }

    void enteringACursorEditHandsTheLineToTheTypedTime()
    {
        QVERIFY(Hover(At(1050.0)));
        QCOMPARE(int(gCursorPlaced), 1);
        readOut->EdtT2->setFocus();
        QCOMPARE(int(gCursorPlaced), 0);
        // The window coming back to the front with the edit focused is no entering.
        QVERIFY(Hover(At(1100.0)));
        QCOMPARE(int(gCursorPlaced), 1);
        QDialog dialog(frm.get());
        dialog.show();
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        dialog.close();
        frm->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), frm.get());
        QTRY_VERIFY(readOut->EdtT2->hasFocus());
        QCOMPARE(int(gCursorPlaced), 1);

        gDataValid = 0;  // entering counts even with no test in memory
        readOut->EdtT1->setFocus();
        QCOMPARE(int(gCursorPlaced), 0);
    }

    void clickIntoACursorTimeFollowsTheKeyboardButton()
    {
        std::vector<bool> shown;
        const TSoftKeyboardHook previous = SetSoftKeyboardHook([&](bool show, void*) { shown.push_back(show); });
        gSoftKeyboard = 1;
        QTest::mouseClick(readOut->EdtT1, Qt::LeftButton);
        gSoftKeyboard = 0;
        QTest::mouseClick(readOut->EdtT2, Qt::LeftButton);
        SetSoftKeyboardHook(previous);
        QCOMPARE(shown, (std::vector<bool>{true, false}));
    }

    void resistorChannelsShowOhmsOrMilliohms()
    {
        gTestParam.iTouchType = 1;
        gTestParam.iTouchVoltageType = 0;  // 25 V: raw = 63750 div (ohm + 250)
        gTestParam.iMinRes = 50;           // up to raw 212
        gTestParam.iMaxRes = 50;           // 5 000 ohm: from raw 12
        for (int k : {1, 2, 5, 6, 9, 10}) {
            gTestParam.TimeDisplay(k) = 1;
            gChanData[static_cast<std::size_t>(k)].assign(30005, k == 2 ? 213 : 127);
        }
        frm->ArrangeResultColumns();
        QVERIFY(Hover(At(1050.0)));
        QCOMPARE(readOut->EdtRA1->text(), QStringLiteral("251"));  // 63750 div 127 - 250
        QCOMPARE(readOut->EdtRA2->text(), QString());               // above the lowest resistance
        QCOMPARE(readOut->lblRA1U->text(), QStringLiteral(" Ω"));

        gTestParam.iTouchType = 2;
        frm->ArrangeResultColumns();
        QVERIFY(Hover(At(1100.0)));
        QCOMPARE(readOut->EdtRA1->text(), QStringLiteral("9.9"));  // 127 x 200 div 255 = 99 tenths
        for (QLabel* unit : readOut->ResistanceUnits()) QCOMPARE(unit->text(), QStringLiteral(" mΩ"));

        frm->ClearTestData();
        for (QLineEdit* edit : readOut->findChildren<QLineEdit*>())
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QCOMPARE(int(gCursorPlaced), 0);
    }
};

QTEST_MAIN(CursorsTest)
#include "CursorsTest.moc"
