#pragma once
// Where the main window first opens: centred on the screen's free area, as large as preferred where
// that area has room (title bar and task bar included), never smaller than the window's minimum.

#include <QMargins>
#include <QRect>

struct TWindowPlacement {
    QPoint frameTopLeft;  // the outer corner, frame included
    QSize clientSize;
};

TWindowPlacement CentredPlacement(const QRect& available, const QSize& preferred, const QSize& minimum,
                                  const QMargins& frame);
