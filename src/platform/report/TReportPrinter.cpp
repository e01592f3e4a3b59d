/*
 * Decides the paper and orientation a report is printed on for a given default printer, and names
 * papers for the operator. The only state is one remembered page set-up choice, tied to a printer
 * name. SheetOf uses that choice while the printer still offers its paper, and otherwise the
 * queue's own sheet; ConfirmSetUp sets or drops the choice after each set-up.
 */
#include "TReportPrinter.h"

#include <QSizeF>

#include "TCupsPrintService.h"

namespace {

// The report's own paper, for a queue that names none.
TQueuePaper ReportsOwnPaper() { return {QStringLiteral("iso_a4_210x297mm"), QPageSize(QPageSize::A4)}; }

}  // namespace

bool TReportSheet::IsA4() const
{
    // Queues give sizes rounded their own way (a PPD's points, say): A4 within a millimetre.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QSizeF size = paper.size.size(QPageSize::Millimeter);
    // Example: a PPD's A4 of 595 x 842 pt is 209.9 x 297.0 mm, within the millimetre on both
    // sides.
    return qAbs(size.width() - a4.width()) < 1.0 && qAbs(size.height() - a4.height()) < 1.0;
}

TReportPrinter::TReportPrinter() : service_(std::make_shared<TCupsPrintService>()) {}

TSheetOnPrinter TReportPrinter::SheetOf(const TDefaultPrinter& printer) const
{
    // A choice made on another printer is ignored, so a printer that has become the default starts
    // from its own queue sheet.
    if (choice_ && choice_->printer == printer.name) {
        if (std::optional<TQueuePaper> chosen = printer.Offered(choice_->paper.keyword))
            return {TReportSheet{std::move(*chosen), choice_->orientation}, {}};
        // A queue without papers has only the report's own.
        if (printer.papers.empty() && choice_->paper.keyword == ReportsOwnPaper().keyword)
            return {TReportSheet{ReportsOwnPaper(), choice_->orientation}, {}};
        // No sheet, but the chosen paper's name, so that the caller can tell the operator which
        // paper is no longer offered.
        return {std::nullopt, PaperName(choice_->paper)};
    }
    return {QueueSheetOf(printer), {}};
}

TReportSheet TReportPrinter::QueueSheetOf(const TDefaultPrinter& printer)
{
    return {printer.paper.value_or(ReportsOwnPaper()), printer.orientation};
}

TReportSheet TReportPrinter::SetUpSheetOf(const TDefaultPrinter& printer) const
{
    const TSheetOnPrinter next = SheetOf(printer);
    return next.sheet ? *next.sheet : QueueSheetOf(printer);
}

void TReportPrinter::ConfirmSetUp(const TDefaultPrinter& printer, const TReportSheet& opened, const TReportSheet& shown)
{
    // Papers are compared by keyword, not by size, so switching to another paper of the same size
    // still counts as a change.
    if (shown.paper.keyword != opened.paper.keyword || shown.orientation != opened.orientation)
        choice_ = TChoice{printer.name, shown.paper, shown.orientation};
    else if (!SheetOf(printer).sheet)  // opened on the queue's own in place of a paper it no longer offers
        choice_.reset();
}

QString PaperName(const TQueuePaper& paper)
{
    const QSizeF size = paper.size.size(QPageSize::Millimeter);
    const QString name = paper.size.id() != QPageSize::Custom
                             ? paper.size.name()
                             : QStringLiteral("%1 x %2 mm").arg(size.width(), 0, 'g', 5).arg(size.height(), 0, 'g', 5);
    return paper.borderless ? name + QStringLiteral("（无边距）") : name;
}

QStringList PaperNames(const std::vector<TQueuePaper>& papers)
{
    QStringList names;
    for (const TQueuePaper& paper : papers) names << PaperName(paper);
    QStringList unique = names;
    // Only names that repeat get the keyword appended: two papers both named A4 each get their own
    // keyword, while a lone Letter stays as it is.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.count(names[i]) > 1) unique[i] += QStringLiteral("（%1）").arg(papers[static_cast<std::size_t>(i)].keyword);
    return unique;
}
