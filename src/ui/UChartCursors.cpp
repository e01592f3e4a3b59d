#include "UChartCursors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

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

// The time typed into a cursor edit (ms) and its sample; nothing when the text is no number or the
// time lies outside the record.
std::optional<std::int32_t> TypedCursor(const QLineEdit& edit, double& time)
{
    bool number = false;
    time = edit.text().trimmed().toDouble(&number);
    if (!number) return std::nullopt;
    return CursorSample(time);
}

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
    if (event->type() == QEvent::FocusIn && (watched == readOut.EdtT1 || watched == readOut.EdtT2)) EdtT1Enter();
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

// The click that ends a drag fixes no line: the release takes the lines away and empties the cursor
// read-out, which an Enter handled after it would fill again.
void TChartCursors::MyChartClick()
{
    if (gDataValid == 0) return;
    if (gChartDragging == 1 && gChartDragMoved == 1) return;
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
    double t1 = 0;
    const std::optional<std::int32_t> i1 = TypedCursor(*readOut.EdtT1, t1);
    if (!i1) return;
    const std::int32_t s1 = CursorTravel(*i1);
    readOut.EdtS1->setText(Text(TenthsText(s1)));
    if (tag == 1) {
        if (gCursorPlaced == 0) PlaceLine(*panel_.SeriesY1, t1, kLineBottom, kLineTop);
        gCursorPlaced = 0;
    }
    double t2 = 0;
    const std::optional<std::int32_t> i2 = TypedCursor(*readOut.EdtT2, t2);
    if (!i2) return;
    const std::int32_t s2 = CursorTravel(*i2);
    readOut.EdtS2->setText(Text(TenthsText(s2)));
    if (tag == 2) {
        const TChartAxis& left = panel_.MyChart->LeftAxis();
        if (gCursorPlaced == 0) PlaceLine(*panel_.SeriesY2, t2, left.Minimum(), left.Maximum());
        gCursorPlaced = 0;
    }
    const TCursorSpan span = CursorSpan(*i1, s1, *i2, s2);
    readOut.Edtxt->setText(Text(span.time));
    readOut.EdtxS->setText(Text(span.travel));
    if (span.averageSpeed) readOut.EdtAveV->setText(Text(*span.averageSpeed));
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
    TChart& chart = *panel_.MyChart;
    const double x = chart.XValueAt(chart.mapFromGlobal(QCursor::pos()).x());
    const bool first = gCursorIndex == 0;
    PlaceLine(first ? *panel_.SeriesY1 : *panel_.SeriesY2, x, kLineBottom, kLineTop);
    (first ? panel_.ReadOut->EdtT1 : panel_.ReadOut->EdtT2)->setText(Text(FormatFixed(x, 1)));
    gCursorPlaced = 1;
    ++gCursorIndex;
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
