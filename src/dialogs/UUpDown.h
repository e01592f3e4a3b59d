#pragma once
// An up-down control bound to a line edit: its arrows (and the arrow keys in the edit) step the
// number in the edit within Min..Max, without wrapping. The edit stays free text; whoever reads it
// checks it.

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, QWidget* parent = nullptr);

    void SetRange(int min, int max);
    // Position within the range; the edit shows it.
    void SetPosition(int position);
    int Position() const { return FPosition; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // One arrow press: from the number in the edit when it holds one, else from Position.
    void Step(int delta);

    QToolButton* BtnUp = nullptr;
    QToolButton* BtnDown = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FAssociate;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};
