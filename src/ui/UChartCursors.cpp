#include "UChartCursors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "UChartPanel.h"
#include "UCursorReadOut.h"
#include "analysis/CursorValues.h"
#include "analysis/NumberFormat.h"
#include "core/UDataCenter.h"

namespace {

constexpr double kLineBottom = -99.0;  // beyond the left axis either way: the line spans the plot
constexpr double kLineTop = 99.0;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TChartCursors::TChartCursors(TChartPanel& panel) : QObject(&panel), panel_(panel)
{
    TChart* chart = panel.MyChart;
    connect(chart, &TChart::MouseMoved, this, [this](QPoint position) { MyChartMouseMove(position); });
    connect(chart, &TChart::MousePressed, this, [this](Qt::MouseButton button, QPoint) { MyChartMouseDown(button); });
    connect(chart, &TChart::Clicked, this, [this](QPoint) { MyChartClick(); });
    connect(chart, &TChart::MouseReleased, this, [this](Qt::MouseButton button, QPoint) { MyChartMouseUp(button); });
    TCursorReadOut& readOut = *panel.ReadOut;
    connect(readOut.EdtT1, &QLineEdit::textChanged, this, [this] { EdtT1Change(1); });
    connect(readOut.EdtT2, &QLineEdit::textChanged, this, [this] { EdtT1Change(2); });
    readOut.EdtT1->installEventFilter(this);
    readOut.EdtT2->installEventFilter(this);
    qApp->installEventFilter(this);
}

bool TChartCursors::eventFilter(QObject* watched, QEvent* event)
{
    const TCursorReadOut& readOut = *panel_.ReadOut;
    // Entering an edit, not the window coming back to the front with the edit still focused.
    if (event->type() == QEvent::FocusIn && (watched == readOut.EdtT1 || watched == readOut.EdtT2)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EdtT1Enter();
    }
    // A key reaches the window first and its focused control after: taking it at the window sees each
    // key once, and only the keys of the main window.
    if (event->type() == QEvent::KeyPress && watched == panel_.window()->windowHandle())
        AppMessage(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

void TChartCursors::MyChartMouseMove(QPoint position)
{
    if (gDataValid == 0) return;
    if (gChartDragging == 1) gChartDragMoved = 1;
    const double x = panel_.MyChart->XValueAt(position.x());
    const TPointerValues values = PointerValues(x);
    TCursorReadOut& readOut = *panel_.ReadOut;
    if (values.hasResistances) {
        const auto edits = readOut.Resistances();
        for (std::size_t r = 0; r < edits.size(); ++r) edits[r]->setText(Text(values.resistances[r]));
    }
    readOut.EdtT->setText(Text(values.time));
    readOut.EdtS->setText(Text(values.travel));
    readOut.EdtV->setText(Text(values.speed));
    readOut.EdtU->setText(Text(values.voltage));
    readOut.EdtI->setText(Text(values.current));
    if (gCursorIndex > 1) return;
    PlaceLine(gCursorIndex == 0 ? *panel_.SeriesY1 : *panel_.SeriesY2, x, kLineBottom, kLineTop);
    (gCursorIndex == 0 ? readOut.EdtT1 : readOut.EdtT2)->setText(Text(FormatFixed(x, 1)));
    gCursorPlaced = 1;
}

void TChartCursors::MyChartMouseDown(Qt::MouseButton button)
{
    if (gDataValid == 0) return;
    if (button == Qt::LeftButton) gChartDragging = 1;
    if (button == Qt::RightButton) PostKey(Qt::Key_Escape);
}

// Also the release that ends a drag is a click: its Enter fixes a line at the pointer before the drag's
// Esc takes both lines away.
void TChartCursors::MyChartClick()
{
    if (gDataValid == 0) return;
    PostKey(Qt::Key_Return);
}

void TChartCursors::MyChartMouseUp(Qt::MouseButton button)
{
    if (gDataValid == 0) return;
    // A drag zooms the chart: the cursors go, and with them what was measured between them.
    if (button == Qt::LeftButton && gChartDragging == 1 && gChartDragMoved == 1) {
        PostKey(Qt::Key_Escape);
        const TCursorReadOut& readOut = *panel_.ReadOut;
        for (QLineEdit* edit : {readOut.EdtT1, readOut.EdtS1, readOut.EdtT2, readOut.EdtS2, readOut.Edtxt,
                                readOut.EdtxS, readOut.EdtAveV})
            edit->clear();
    }
    gChartDragging = 0;
    gChartDragMoved = 0;
}

void TChartCursors::AppMessage(const QKeyEvent& key)
{
    if (gDataValid == 0 || !KeysReachCursors()) return;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: FixLineAtPointer(); break;
    case Qt::Key_Escape: RemoveLines(); break;
    case Qt::Key_Left: MovePointer(-1); break;
    case Qt::Key_Right: MovePointer(1); break;
    default: break;
    }
}

void TChartCursors::EdtT1Change(int tag)
{
    if (gDataValid == 0) return;
    TCursorReadOut& readOut = *panel_.ReadOut;
    const auto c1 = TypedCursor(*readOut.EdtT1, *readOut.EdtS1, *panel_.SeriesY1, tag == 1, kLineBottom, kLineTop);
    if (!c1) return;
    const TChartAxis& left = panel_.MyChart->LeftAxis();
    const auto c2 = TypedCursor(*readOut.EdtT2, *readOut.EdtS2, *panel_.SeriesY2, tag == 2, left.Minimum(), left.Maximum());
    if (!c2) return;
    const TCursorSpan span = CursorSpan(c1->sample, c1->travel, c2->sample, c2->travel);
    readOut.Edtxt->setText(Text(span.time));
    readOut.EdtxS->setText(Text(span.travel));
    if (span.averageSpeed) readOut.EdtAveV->setText(Text(*span.averageSpeed));
}

// The cursor of a time edit: its sample and travel, the travel shown; when the edit is the one that
// changed (Own), its line moves to the typed time unless the pointer put the text there.
std::optional<TChartCursors::TTypedCursor> TChartCursors::TypedCursor(const QLineEdit& time, QLineEdit& travel,
                                                                      TChartSeries& line, bool own, double bottom,
                                                                      double top)
{
    bool number = false;
    const double t = time.text().trimmed().toDouble(&number);
    const std::optional<std::int32_t> sample = number ? CursorSample(t) : std::nullopt;
    if (!sample) return std::nullopt;
    const TTypedCursor cursor{*sample, CursorTravel(*sample)};
    travel.setText(Text(TenthsText(cursor.travel)));
    if (own) {
        if (gCursorPlaced == 0) PlaceLine(line, t, bottom, top);
        gCursorPlaced = 0;
    }
    return cursor;
}

void TChartCursors::EdtT1Enter() { gCursorPlaced = 0; }

void TChartCursors::PlaceLine(TChartSeries& line, double x, double bottom, double top)
{
    line.Clear();
    line.Add(x, bottom);
    line.Add(x, top);
    panel_.MyChart->update();
}

void TChartCursors::FixLineAtPointer()
{
    if (gCursorIndex > 1) return;
    const bool first = gCursorIndex == 0;
    QLineEdit& time = first ? *panel_.ReadOut->EdtT1 : *panel_.ReadOut->EdtT2;
    const double x = FixedLineTime(time);
    PlaceLine(first ? *panel_.SeriesY1 : *panel_.SeriesY2, x, kLineBottom, kLineTop);
    time.setText(Text(FormatFixed(x, 1)));
    gCursorPlaced = 1;
    ++gCursorIndex;
}

// Enter in the time edit of the following line takes the time typed there, not the pointer, which is
// then over the read-out. Otherwise the pointer's time, kept within the record: a line past its end
// would measure nothing.
double TChartCursors::FixedLineTime(const QLineEdit& time) const
{
    bool number = false;
    const double typed = time.text().trimmed().toDouble(&number);
    if (time.hasFocus() && number && CursorSample(typed)) return typed;
    const TChart& chart = *panel_.MyChart;
    const double x = chart.XValueAt(chart.mapFromGlobal(QCursor::pos()).x());
    return std::clamp(x, 0.0, gTestParam.iM3TestTime * 100.0);
}

void TChartCursors::RemoveLines()
{
    gCursorIndex = 0;
    panel_.SeriesY1->Clear();
    panel_.SeriesY2->Clear();
    panel_.MyChart->update();
}

// Where the platform cannot place the pointer (Wayland), the keys do nothing.
void TChartCursors::MovePointer(int dx) { QCursor::setPos(QCursor::pos() + QPoint(dx, 0)); }

void TChartCursors::PostKey(int key)
{
    if (QWindow* window = panel_.window()->windowHandle())
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

bool TChartCursors::KeysReachCursors() const
{
    return QApplication::activeWindow() == panel_.window() && panel_.isVisible();
}
