#pragma once
// What the text, Word and Excel exports write, apart from where: the labels of the test header and of
// the 23 summary values with the edits they read and their units, the value columns of the break
// rows by contact type and operation, and the unit rule every value goes through. Labels are UTF-8
// without the text file's "=".

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "UReportCells.h"

struct TExportLabel {
    const char* label;  // "型号规格", "A 相同期" ...
    const char* edit;   // the edit of the result table: "EdtDuanluType", "EdtAx" ...
    const char* unit;   // "ms", "mm", "Ω" ...; "" for a value written without one
};

// The nine header fields in their order: type, place / line, maker, serial number, date of make,
// testing body, tester, test date, remark.
const std::array<TExportLabel, 9>& HeaderLabels();
// The 23 summary values in their order: the synchronism and travel column (A 相同期 .. 最大速度),
// then the coil and compound-time column (动作方式 .. 再分时间).
const std::array<TExportLabel, 23>& SummaryLabels();

// The value columns of the exports: those of the printed report, save that a contact type other
// than metal (0) and closing resistor (1) is written with the graphite contacts' columns.
std::vector<TBreakColumn> ExportColumns(int touchType, int operateMode);

// The unit of a column's cells: "ms", "次" or "Ω".
std::string ColumnUnit(const TBreakColumn& column);

// "A1" .. "C4" for break k = 1..12.
std::string BreakName(int k);

// The text trimmed of control characters and blanks and followed by Blanks blanks and the unit;
// empty when nothing is left, so an empty edit never writes a lone unit. Without a unit, the
// trimmed text.
QString WithUnit(const QString& text, std::string_view unit, int blanks = 1);
