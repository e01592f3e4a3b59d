/*
 * A filter object per call, owned by the window, watches every edit given. A mouse press on any of
 * them calls SetSoftKeyboard with whether gSoftKeyboard is 1 and with the window, then lets the
 * press go on to the edit.
 */
#include "USoftKeyboardEdits.h"

#include <QEvent>
#include <QWidget>

#include "core/UDataCenter.h"
#include "platform/SoftKeyboard.h"

namespace {

class TSoftKeyboardClicks : public QObject {
public:
    explicit TSoftKeyboardClicks(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) SetSoftKeyboard(gSoftKeyboard == 1, window_);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

void FollowSoftKeyboard(std::span<QWidget* const> edits, QWidget* window)
{
    // Each call makes its own filter, so an edit passed twice sets the keyboard twice for every
    // press.
    auto* clicks = new TSoftKeyboardClicks(window);
    for (QWidget* edit : edits) edit->installEventFilter(clicks);
}

void FollowSoftKeyboard(std::initializer_list<QWidget*> edits, QWidget* window)
{
    FollowSoftKeyboard(std::span<QWidget* const>(edits.begin(), edits.size()), window);
}
