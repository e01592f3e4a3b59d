/*
 * Writes the test's text report. TextReport lays the shown texts out as label=value lines and
 * converts them to GBK. TextExportName names the file from a single clock reading.
 * ActExportTxtExecute joins the two under the Data folder and reports a failed write. The clock is
 * a replaceable function-local static that SetExportClock swaps.
 */
#include "TextExport.h"

#include <QDir>

#include <cerrno>
#include <cstdio>

#include "ExportLabels.h"
#include "core/GbkText.h"
#include "core/ProgramFolder.h"
#include "core/UDataCenter.h"
#include "core/WriteFailure.h"
#include "platform/AtomicFile.h"
#include "platform/Messages.h"

namespace {

constexpr const char* kDataFolder = "Data";

TExportClock& Clock()
{
    static TExportClock clock;
    return clock;
}

// The remark's lines, each ended the way the file ends its lines.
QString WithFileLineEnds(QString text)
{
    // Lone CR and CR LF are first turned into LF, so the last step cannot double a CR: a CR LF, a
    // lone CR and a lone LF each end up as exactly one CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

std::string TextReport(const TShownTexts& shown)
{
    QString text;
    const auto line = [&text](const QString& content) { text.append(content).append(QStringLiteral("\r\n")); };
    const auto label = [](const char* utf8) { return QString::fromUtf8(utf8) + QLatin1Char('='); };
    line(QStringLiteral("断路器动特性试验报告"));
    line({});
    // A remark of several lines keeps them, each ended by CR LF: the first line follows its label,
    // and the rest start the following lines.
    for (const TExportLabel& header : HeaderLabels())
        line(label(header.label) + WithFileLineEnds(TrimControls(shown.Edit(header.edit))));
    line({});
    const std::vector<TBreakColumn> columns = ExportColumns(shown.touchType, shown.operateMode);
    // Lines go break by break: with three value columns, break 1 writes its three A1 lines before
    // the A2 lines begin.
    for (int k = 1; k <= kBreakCount; ++k) {
        for (const TBreakColumn& column : columns)
            line(QString::fromStdString(BreakName(k)) + shown.Caption(column.caption) + QLatin1Char('=') +
                 WithUnit(shown.BreakCell(column.column, k), ColumnUnit(column)));
    }
    line({});
    for (const TExportLabel& summary : SummaryLabels())
        line(label(summary.label) + WithUnit(shown.Edit(summary.edit), summary.unit));
    return Utf8ToGbk(text.toStdString());
}

std::string TextExportName(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    char name[64];
    // %.2d pads the month, day and time fields to two digits, so a month of 3 is written "03"; the
    // year is written with as many digits as it has.
    std::snprintf(name, sizeof name, "%d%.2d%.2d%.2d%.2d%.2d.txt", date.year(), date.month(), date.day(), time.hour(),
                  time.minute(), time.second());
    return name;
}

bool WriteTextReport(const TFrmMain& form, const std::string& fileName, int* error)
{
    if (WriteFileAtomically(fileName, TextReport(ShownTexts(form)))) return true;
    // Error is set only on failure and only when the caller passed somewhere to put it.
    if (error != nullptr) *error = errno;
    return false;
}

void ActExportTxtExecute(const TFrmMain& form)
{
    const std::string folder = ProgramFolder() + kDataFolder;
    QDir().mkdir(QString::fromStdString(folder));  // a failure shows when the file cannot be written
    // One reading of the clock, so date and time cannot fall on the two sides of midnight.
    const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
    const std::string fileName = folder + "/" + TextExportName(now);
    int error = 0;
    if (!WriteTextReport(form, fileName, &error))
        ShowMessage(WriteFailureText("文本格式导出失败！\r\r请查看文件夹“Data”能否写入、磁盘是否已满！", fileName, error),
                    kMsgCaption, TMsgIcon::Warning);
}

TExportClock SetExportClock(TExportClock clock)
{
    // Moving the old clock out first lets a test restore it by passing the returned value back in.
    TExportClock previous = std::move(Clock());
    Clock() = std::move(clock);
    return previous;
}
