/*
 * Builds the page set-up dialog from a printer and the sheet in use, then reads the chosen sheet
 * back. The constructor copies the printer's papers into FPapers, putting the current paper at the
 * front when its keyword is not among them. It then fills the combo box in that same order, so
 * each combo index is also an index into FPapers, which Sheet relies on. The two orientation radio
 * buttons share one group box, which makes them exclusive.
 */
#include "TPageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TPageSetupDialog::TPageSetupDialog(const TDefaultPrinter& printer, const TReportSheet& current, QWidget* owner)
    : QDialog(owner), FPapers(printer.papers)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("页面设置"));
    // The sheet it opens on is always among them, also where the queue does not name its paper.
    const bool offered = std::any_of(FPapers.begin(), FPapers.end(), [&](const TQueuePaper& paper) { return paper.keyword == current.paper.keyword; });
    // With no papers offered, the list and the combo end up holding this one paper alone.
    if (!offered) FPapers.insert(FPapers.begin(), current.paper);

    lblPrinter = new QLabel(printer.name, this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    const QStringList names = PaperNames(FPapers);
    for (std::size_t i = 0; i < FPapers.size(); ++i) {
        cbPaper->addItem(names[static_cast<qsizetype>(i)], FPapers[i].keyword);
        // Should two papers share the current keyword, the later one stays selected, since each
        // match overwrites the index.
        if (FPapers[i].keyword == current.paper.keyword) cbPaper->setCurrentIndex(cbPaper->count() - 1);
    }
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("打印机："), lblPrinter);
    fields->addRow(QStringLiteral("纸张："), cbPaper);

    auto* orientation = new QGroupBox(QStringLiteral("方向"), this);
    RBPortrait = new QRadioButton(QStringLiteral("纵向"), orientation);
    RBPortrait->setObjectName(QStringLiteral("RBPortrait"));
    RBLandscape = new QRadioButton(QStringLiteral("横向"), orientation);
    RBLandscape->setObjectName(QStringLiteral("RBLandscape"));
    (current.orientation == QPageLayout::Landscape ? RBLandscape : RBPortrait)->setChecked(true);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(RBPortrait);
    orientationRow->addWidget(RBLandscape);

    auto* buttons = new QDialogButtonBox(this);
    BtnOk = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    BtnCancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    BtnOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(orientation);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TReportSheet TPageSetupDialog::Sheet() const
{
    // The index is -1 when nothing is selected, and clamping it to 0 picks the first paper. That
    // paper always exists, because FPapers holds at least the current one.
    const int shown = std::max(0, cbPaper->currentIndex());
    return {FPapers[static_cast<std::size_t>(shown)], RBLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait};
}
