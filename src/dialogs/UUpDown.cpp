/*
 * An up-down pair of arrow buttons steps the whole number in a bound line edit within FMin..FMax.
 * The arrow buttons and the edit's Up and Down keys both go through Step, which reads the edit
 * first, so a typed number is the starting point; SetPosition clamps and writes the result back to
 * the edit.
 */
#include "UUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QLineEdit* associate, QWidget* parent) : QWidget(parent), FAssociate(associate)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BtnUp = new QToolButton(this);
    BtnUp->setArrowType(Qt::UpArrow);
    BtnDown = new QToolButton(this);
    BtnDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {BtnUp, BtnDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Each arrow is half the edit's hinted height, so the two stacked buttons together match
        // the edit.
        button->setFixedSize(18, associate->sizeHint().height() / 2);
        layout->addWidget(button);
    }
    connect(BtnUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(BtnDown, &QToolButton::clicked, this, [this] { Step(-1); });
    // Lets this widget see the edit's key presses in eventFilter.
    FAssociate->installEventFilter(this);
}

void TUpDown::SetRange(int min, int max)
{
    FMin = min;
    // A max below min collapses the range to min alone; the current position is then clamped
    // again.
    FMax = std::max(min, max);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int position)
{
    FPosition = std::clamp(position, FMin, FMax);
    FAssociate->setText(QString::number(FPosition));
}

void TUpDown::Step(int delta)
{
    bool ok = false;
    const int typed = FAssociate->text().trimmed().toInt(&ok, 10);
    // The typed number is clamped before the step and the sum is clamped again: with range 0..10
    // and "15" typed, Up gives 10 + 1 = 11, stored as 10, so it never wraps.
    SetPosition((ok ? std::clamp(typed, FMin, FMax) : FPosition) + delta);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consumed, so the edit does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
