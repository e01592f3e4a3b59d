#pragma once
// The two measuring cursors of the chart. While the pointer moves over the chart the read-out shows the
// values under it and cursor line 1 follows it; a click or Enter fixes that line and line 2 follows,
// a second click or Enter fixes line 2; Esc, a right click or a drag (a zoom) removes both. Typing a
// time into T1 or T2 moves that line. Left and Right move the pointer by one pixel.
//
// The chart's clicks and right presses reach the cursors as posted Enter and Esc keys, so they are
// handled after the mouse event in the order they came. Keys act on the cursors only while the main
// window is the active window and the chart page shows: Enter in a dialog's edit, or Esc closing a
// dialog, leaves the cursors alone.

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <optional>

class QKeyEvent;
class QLineEdit;
class TChartPanel;
class TChartSeries;

class TChartCursors : public QObject {
    Q_OBJECT
public:
    // Watches the panel's chart, its read-out and the application's key presses.
    explicit TChartCursors(TChartPanel& panel);

    // Handlers, named after the events they serve; positions are in the chart's pixels.
    void MyChartMouseMove(QPoint position);
    void MyChartMouseDown(Qt::MouseButton button);
    void MyChartClick();
    void MyChartMouseUp(Qt::MouseButton button);
    void AppMessage(const QKeyEvent& key);
    void EdtT1Change(int tag);  // tag 1: EdtT1 changed, 2: EdtT2
    void EdtT1Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TTypedCursor {
        std::int32_t sample;
        std::int32_t travel;  // tenths of a millimetre
    };
    std::optional<TTypedCursor> TypedCursor(const QLineEdit& time, QLineEdit& travel, TChartSeries& line, bool own,
                                            double bottom, double top);
    void PlaceLine(TChartSeries& line, double x, double bottom, double top);
    void FixLineAtPointer();
    double FixedLineTime(const QLineEdit& time) const;
    void RemoveLines();
    void MovePointer(int dx);
    void PostKey(int key);
    bool KeysReachCursors() const;

    TChartPanel& panel_;
};
