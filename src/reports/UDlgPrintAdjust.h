#pragma once
// The printer offsets dialog: how far the strip layouts move the print across the 55 mm paper, the
// portrait layout to the right by giLRAdjust, the landscape layout down by giTopAdjust (design
// pixels, 0 to 50). A value is stored as soon as it is found good.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmPrintAdjust : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrintAdjust(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edtz = nullptr;  // giLRAdjust, for portrait printing
    QLineEdit* Edth = nullptr;  // giTopAdjust, for landscape printing
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Checks and stores Edtz, then Edth; closes with OK when both are good. A bad value is refused
    // with a message and its edit gets the focus, the dialog staying open.
    void BtnTestClick();

private:
    void FormCreate();
};
