/*
 * Ticks radio buttons by index and builds a group box whose buttons sit in rows. TickRadio and
 * TickedRadio take any span of buttons, and TRadioGroup hands them its FItems. AddItem appends
 * each button and its row at the same position, which keeps Item(i) and ItemRow(i) paired.
 */
#include "URadioGroup.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

void TickRadio(std::span<QRadioButton* const> buttons, int index)
{
    // For example, with four buttons, an index of -1 or 4 falls through to the untick loop below.
    if (index >= 0 && static_cast<std::size_t>(index) < buttons.size()) {
        buttons[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // A ticked radio of an exclusive set cannot be unticked as such.
    for (QRadioButton* button : buttons) {
        if (!button->isChecked()) continue;
        // With auto-exclusion off the button can be unchecked. Turning it back on keeps the set
        // exclusive for later clicks.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

int TickedRadio(std::span<QRadioButton* const> buttons)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent), FLayout(new QVBoxLayout(this))
{
    FLayout->setSpacing(4);
}

QRadioButton* TRadioGroup::AddItem(const QString& caption)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* item = new QRadioButton(caption, this);
    row->addWidget(item);
    FLayout->addLayout(row);
    FItems.push_back(item);
    FRows.push_back(row);
    return item;
}
