#pragma once
// What the text, Word and Excel exports write, apart from where: the labels of the test header and of
// the 23 summary values with the edits they read and their units, the value columns of the break
// rows by contact type and operation, and the trimming and unit rules every value goes through.
// Labels are UTF-8 without the text file's "=".

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

// One value column of the break rows: the label above it and the per-break edit column of the
// result model ("G", "Ts", "Tc", "Tx", "Jd").
struct TBreakColumn {
    const char* caption;  // "lblg", "lblts", "lbltc", "lbltx", "lblSingleJD"
    const char* column;
    const char* unit;     // "ms", "次" or "Ω"
};

// The columns in use for a contact type (0 metal, 1 closing resistor, anything else graphite) and
// an operation (0 合闸 .. 4 分合分); the 金短 column only for 合分 and 分合分.
std::vector<TBreakColumn> BreakColumns(int touchType, int operateMode);

// "A1" .. "C4" for break k = 1..12.
std::string BreakName(int k);

// Text without the characters below 33 at either end.
std::string_view TrimControls(std::string_view text);

// The trimmed text followed by Blanks blanks and the unit; empty when the trimmed text is empty.
std::string WithUnit(std::string_view text, std::string_view unit, int blanks = 1);
