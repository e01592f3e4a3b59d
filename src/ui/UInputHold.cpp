#include "UInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool IsOperatorInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

TInputHold::TInputHold(QWidget& mainWindow) : FMainWindow(&mainWindow) { qApp->installEventFilter(this); }

TInputHold::~TInputHold()
{
    qApp->removeEventFilter(this);
    if (FCloseAsked && FMainWindow)
        QMetaObject::invokeMethod(FMainWindow.data(), &QWidget::close, Qt::QueuedConnection);
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FMainWindow && event->type() == QEvent::Close) {
        FCloseAsked = true;
        event->ignore();
        return true;
    }
    if (!IsOperatorInput(event->type())) return false;
    // Shortcuts go to actions, which belong to no window: none is the progress window's.
    if (!watched->isWidgetType()) return event->type() == QEvent::Shortcut;
    // A window that opens modally meanwhile (a message the program must show) is answered as ever.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window == FAdmitted || window == QApplication::activeModalWidget()) return false;
    // Taken here, a key can neither reach the widget nor fire a shortcut.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return true;
}
