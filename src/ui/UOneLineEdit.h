#pragma once
// A one-line edit keeps its text on one line: line breaks that come with pasted text become blanks, so
// a header text never splits the lines of the text export or the cells of a report.

class QLineEdit;

void KeepOnOneLine(QLineEdit& edit);
