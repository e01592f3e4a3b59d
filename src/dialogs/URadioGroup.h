#pragma once
// Radio buttons as the set-up dialog uses them: a set whose tick follows an index, where an index
// that names no button ticks none (as a record holding an out-of-range value shows), and a group box
// of such items.

#include <QGroupBox>

#include <span>
#include <vector>

class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;

// Ticks Buttons[Index] (which unticks the others of its set), or, for an index that names no
// button, unticks every one.
void TickRadio(std::span<QRadioButton* const> buttons, int index);

// The index of the first ticked button, -1 when none is.
int TickedRadio(std::span<QRadioButton* const> buttons);

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);

    // Adds an item; its row can take further widgets beside the button (an edit and its unit).
    QRadioButton* AddItem(const QString& caption);
    QHBoxLayout* ItemRow(int index) const { return FRows.at(static_cast<std::size_t>(index)); }
    QRadioButton* Item(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(FItems.size()); }

    int ItemIndex() const { return TickedRadio(FItems); }
    void SetItemIndex(int index) { TickRadio(FItems, index); }

private:
    QVBoxLayout* FLayout;
    std::vector<QRadioButton*> FItems;
    std::vector<QHBoxLayout*> FRows;
};
