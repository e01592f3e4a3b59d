#pragma once
// The texts of the printed report's 30 x 6 table, taken from the main window's result table as it
// is displayed: header edits, per-break cells with their column captions, and the summary edits,
// with the report's units. Nothing comes from the record or the samples.

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class TResultModel;

// One value column of the break table: its caption label on the result table, the per-break edit
// column of the result model ("G", "Ts", "Tc", "Tx", "Jd") and the unit pattern of its cells.
struct TBreakColumn {
    const char* caption;
    const char* column;
    const char* pattern;
};

// The value columns for a contact type and operation, in order. Contact types other than closing
// resistor (1) and graphite (2) show the metal contacts' columns, as the result table does.
std::vector<TBreakColumn> BreakColumns(int touchType, int operateMode);

// Cells[r][c], r 1..30, c 1..6 (row and column 0 unused).
using TReportCellTexts = std::array<std::array<QString, 7>, 31>;

// Caption of a label of the result table by name ("lblg", "lblts" ...).
using TCaptionLookup = std::function<QString(const std::string& label)>;

TReportCellTexts ReportCells(const TResultModel& results, const TCaptionLookup& caption, int touchType,
                             int operateMode);

// Text without the characters below 33 at either end, as the class library's trim.
QString TrimControls(const QString& text);

// A unit cell: the text without control characters and blanks at either end, then Pattern with
// "%s" standing for it; empty when nothing is left, so an empty edit never prints a lone unit.
QString UnitCell(const QString& text, const char* pattern);
