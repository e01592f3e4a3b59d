/*
 * Builds the printed report's cell texts from the result model's edit texts. ReportCells fills the
 * header rows 1 to 5 in columns 2 and 4, the caption row 6 and the break rows 7 to 18 in the
 * columns that BreakColumns picks, and the summary rows 19 to 30 from kSummaryRows. Values that
 * carry a unit go through UnitCell, which trims with TrimControls and drops the unit when nothing
 * is left. Any cell not written stays an empty QString.
 */
#include "UReportCells.h"

#include "analysis/TResultModel.h"

namespace {

// Reads the edit's text from the result model and converts it from UTF-8 into a QString.
QString ModelText(const TResultModel& results, const std::string& name)
{
    return QString::fromStdString(results.Text(name));
}

// Summary rows 19 to 30: the edit of column 2 and of column 4 with their patterns; a null pattern is
// a plain cell, a null edit no cell.
struct TSummaryRow {
    int row;
    const char* edit2;
    const char* pattern2;
    const char* edit4;
    const char* pattern4;
};
// Each entry's row is the index into TReportCellTexts, and ReportCells writes the entries in the
// order listed here.
const TSummaryRow kSummaryRows[] = {
    {19, "EdtAx", "%s ms", "EdtActMode", nullptr},
    {20, "EdtBx", "%s ms", "EdtVoltage", "%s V"},
    {21, "EdtCx", "%s ms", "EdtTrigCurrent", "%s A"},
    {22, "Edt3x", "%s ms", "EdtTrigR", "%s  Ω"},
    {23, "EdtFk", "%s ms", nullptr, nullptr},
    {24, "EdtAlldistance", "%s mm", "EdtWLTime", "%s  ms"},
    {25, "EdtOpenDistance", "%s mm", "EdtFh", "%s  ms"},
    {26, "EdtOverDistance", "%s mm", "EdtcH", "%s  ms"},
    {27, "EdtExcessDistance", "%s mm", "EdtJDTime", "%s  ms"},
    {28, "EdtReboundDistance", "%s mm", "EdtCFTime", "%s  ms"},
    {29, "EdtSpeed", "%s m/s", "EdtHZTime", "%s  ms"},
    {30, "EdtMaxSpeed", "%s m/s", "EdtZFTime", "%s  ms"},
};

// Header rows 1 to 5, plain cells.
const char* const kHeaderEdits[5][2] = {
    {"EdtDuanluType", "EdtUserCoop"}, {"EdtDuanluAddr", "EdtTestUser"}, {"EdtDuanluCoop", "EdtTestDate"},
    {"EdtDuanluNum", "MemoRemark"},   {"EdtDuanluDate", nullptr},
};

}  // namespace

QString TrimControls(const QString& text)
{
    // first and last bound the half-open range still kept; the loops stop when they meet, so a
    // text made only of characters below 33 comes back empty.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() < 33) ++first;
    while (last > first && text[last - 1].unicode() < 33) --last;
    return text.mid(first, last - first);
}

QString UnitCell(const QString& text, const char* pattern)
{
    const QString trimmed = TrimControls(text);
    // An edit holding only blanks, such as "  \r", gives an empty cell, not a bare " ms".
    if (trimmed.isEmpty()) return {};
    QString cell = QString::fromUtf8(pattern);
    // Only the first "%s" is replaced. For example, pattern "%s ms" with text " 12.5\n" gives
    // "12.5 ms".
    const qsizetype at = cell.indexOf(QStringLiteral("%s"));
    return cell.replace(at, 2, trimmed);
}

std::vector<TBreakColumn> BreakColumns(int touchType, int operateMode)
{
    // Operations 2 and 4 add the Jd column to the closing-resistor and other-contact layouts, but
    // not to graphite (2).
    const bool metalShort = operateMode == 2 || operateMode == 4;
    const TBreakColumn time{"lblg", "G", "%s ms"};
    const TBreakColumn jd{"lblSingleJD", "Jd", "%s ms"};
    // For example, touchType 1 with operateMode 0 gives four columns G, Ts, Tx, Tc, and touchType
    // 1 with operateMode 4 gives G, Tc, Jd.
    switch (touchType) {
    case 1:
        if (operateMode == 0)
            return {time, {"lblts", "Ts", "%s ms"}, {"lbltx", "Tx", "%s ms"}, {"lbltc", "Tc", "%s  Ω"}};
        if (operateMode == 1) return {time, {"lbltx", "Tx", "%s ms"}};
        if (metalShort) return {time, {"lbltc", "Tc", "%s  Ω"}, jd};
        return {time, {"lbltc", "Tc", "%s  Ω"}};
    case 2:
        return {time, {"lblts", "Ts", "%s ms"}};
    default:
        if (metalShort) return {time, {"lblts", "Ts", "%s ms"}, {"lbltc", "Tc", "%s 次"}, jd};
        return {time, {"lblts", "Ts", "%s ms"}, {"lbltc", "Tc", "%s 次"}};
    }
}

TReportCellTexts ReportCells(const TResultModel& results, const TCaptionLookup& caption, int touchType,
                             int operateMode)
{
    TReportCellTexts cells;
    // Header row r reads kHeaderEdits[r - 1]; row 5 has no second edit, so its column 4 stays
    // empty.
    for (int r = 1; r <= 5; ++r) {
        cells[r][2] = ModelText(results, kHeaderEdits[r - 1][0]);
        if (kHeaderEdits[r - 1][1]) cells[r][4] = ModelText(results, kHeaderEdits[r - 1][1]);
    }
    const std::vector<TBreakColumn> columns = BreakColumns(touchType, operateMode);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Value column i goes to report column i + 2. With at most four columns this uses columns
        // 2 to 5, within the arrays' seven places.
        const int c = static_cast<int>(i) + 2;
        cells[6][c] = caption(columns[i].caption);
        // Break k (1..12) fills row 6 + k, so rows 7 to 18 come below the caption row 6.
        for (int k = 1; k <= 12; ++k)
            cells[6 + k][c] = UnitCell(ModelText(results, TResultModel::ChanEdit(columns[i].column, k)), columns[i].pattern);
    }
    for (const TSummaryRow& row : kSummaryRows) {
        cells[row.row][2] = UnitCell(ModelText(results, row.edit2), row.pattern2);
        if (!row.edit4) continue;
        const QString text = ModelText(results, row.edit4);
        // With no pattern the text is copied untrimmed, as for EdtActMode in row 19; a null edit4
        // (row 23) leaves column 4 empty.
        cells[row.row][4] = row.pattern4 ? UnitCell(text, row.pattern4) : text;
    }
    return cells;
}
