#pragma once
// What a picture of a window must show: every text whole in its control, no control lying over a
// sibling, nothing placed outside its parent, and a window that fits the screen. Each check returns
// the faults it finds, one line each naming the widget, its text and its rectangles; empty means sound.

#include <QSize>
#include <QStringList>

#include <vector>

class QWidget;

// Two sibling controls placed over each other on purpose, by their object names, and why.
struct TMeantOverlap {
    const char* first;
    const char* second;
    const char* why;
};

// Labels, buttons, check boxes, radio buttons, group-box titles and tab texts under Root (Root included)
// that their control cannot show whole in its own font. Hidden widgets and separate windows are skipped.
QStringList TextFaults(const QWidget& root);

// Visible siblings under Root whose rectangles intersect, except the pairs in Meant.
QStringList OverlapFaults(const QWidget& root, const std::vector<TMeantOverlap>& meant = {});

// Visible widgets under Root that reach beyond their parent, where the operator cannot see or reach
// them (a scroll area's content is exempt: it is reached by scrolling).
QStringList PlacementFaults(const QWidget& root);

// The three above together.
QStringList LayoutFaults(const QWidget& root, const std::vector<TMeantOverlap>& meant = {});

// A window, frame included, larger than its screen's available area.
QStringList ScreenFitFaults(const QWidget& window);

// A shown window whose smallest size (its own, or else its layout's) exceeds Limit.
QStringList MinimumSizeFaults(const QWidget& window, QSize limit);

// The faults as one message, for a failing check.
QByteArray FaultMessage(const QStringList& faults);
