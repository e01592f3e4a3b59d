#pragma once
// The page set-up of the current printer: its name, the papers its queue offers and the orientation,
// opened on the sheet the next print takes. OK gives the sheet shown; the dialog asks nothing of the
// print service itself (the printer and its papers come with it), so it never waits on one.

#include <QDialog>

#include <vector>

#include "TReportPrinter.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Papers: those offered on Printer (none: Current's alone); opened on Current.
    TPageSetupDialog(const TDefaultPrinter& printer, const TReportSheet& current, QWidget* owner = nullptr);

    // The sheet the dialog shows.
    TReportSheet Sheet() const;

    QLabel* lblPrinter = nullptr;
    QComboBox* cbPaper = nullptr;  // each paper's keyword is its item's data
    QRadioButton* RBPortrait = nullptr;
    QRadioButton* RBLandscape = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    std::vector<TQueuePaper> FPapers;
};
