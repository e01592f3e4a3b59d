#include "UWindowPlacement.h"

#include <algorithm>

TWindowPlacement CentredPlacement(const QRect& available, const QSize& preferred, const QSize& minimum,
                                  const QMargins& frame)
{
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = available.size() - frameExtra;
    const QSize client = preferred.boundedTo(room).expandedTo(minimum);
    const QSize outer = client + frameExtra;
    // A screen too small for the minimum keeps the title bar on it: the overflow goes right and down.
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    return {corner, client};
}
