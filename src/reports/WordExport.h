#pragma once
// The Word export: the test on screen as a Word document made from the report template, its table 1
// filled with the result table's texts and the chart picture in place of the word "pic". The
// document is put together in memory and replaces a file of the chosen name only when complete: a
// failure or Cancel leaves an earlier file as it was.

#include <QString>

#include <string>
#include <vector>

#include "ShownTexts.h"

class TFrmMain;

// One cell of table 1 and what goes into it.
struct TWordCell {
    int row;
    int column;
    QString text;
};

// The cells of table 1 in the order they are written: the header values, the column captions and
// the break rows, the two summary columns.
std::vector<TWordCell> WordReportCells(const TShownTexts& shown);

// The chart page shown, the chart picture taken, a name asked in the folder "报表文件", the export.
void ActExportWordExecute(TFrmMain& form);

// The whole export into FileName with the chart picture Picture (a BMP file's bytes); it shows its
// progress, every failure in a message, and opens the finished document.
void ExportWordReport(TFrmMain& form, const QString& fileName, const std::string& picture);
