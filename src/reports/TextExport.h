#pragma once
// The text export: the test's header, break results and summary as label=value lines in a GBK text
// file with CR LF line ends, in the folder "Data" beside the program, named by the local date and
// time. Every save of a test writes it first; the menu entry writes it on demand.

#include <QDateTime>

#include <functional>
#include <string>

#include "ShownTexts.h"

class TFrmMain;

// The whole file: GBK bytes, every line ended by CR LF.
std::string TextReport(const TShownTexts& shown);

// "20260312080507.txt": the year as it comes, the other fields with two digits.
std::string TextExportName(const QDateTime& now);

// Writes the file of the table on screen. It replaces a file of that name only once the new one is
// complete; false when it could not be written (the earlier file, if any, is then as it was, and
// Error, when given, holds the errno of the cause).
bool WriteTextReport(const TFrmMain& form, const std::string& fileName, int* error = nullptr);

// Builds the name from the clock and writes the file; a failure is shown with the file and its
// reason, nothing else is.
void ActExportTxtExecute(const TFrmMain& form);

// The clock the names come from (tests fix it); returns the one replaced. Empty: the local clock.
using TExportClock = std::function<QDateTime()>;
TExportClock SetExportClock(TExportClock clock);
