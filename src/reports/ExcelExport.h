#pragma once
// The Excel export: the test on screen as a one-sheet workbook laid out as the test report (title,
// header block, a row per break, two summary columns, a grid) with the chart picture below. The
// workbook replaces a file of the chosen name only when complete: a failure or Cancel leaves an
// earlier file as it was.

#include <QString>

#include <string>

#include "ShownTexts.h"

class TExcelSheet;
class TFrmMain;

// The lower-case column letters of column N (1 a, 26 z, 27 aa, 702 zz); empty outside 1..702.
std::string ExcelColumnName(int n);

// Lays out and fills the sheet from the texts on screen.
void WriteExcelReport(TExcelSheet& sheet, const TShownTexts& shown);

// The chart page shown, the chart picture taken, a name asked in the folder "报表文件", the export.
void ActExportExcelExecute(TFrmMain& form);

// The whole export into FileName with the chart picture Picture (a BMP file's bytes); it shows its
// progress and every failure in a message, and opens the file's folder unless cancelled.
void ExportExcelReport(TFrmMain& form, const QString& fileName, const std::string& picture);
