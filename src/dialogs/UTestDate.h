#pragma once
// The test date an acquisition stamps on its test: the date and time in the system's format, as GBK
// bytes cut to the record's 20 (never inside a character).

#include <QDateTime>
#include <QLocale>

#include <string>

std::string TestDateText(const QDateTime& when, const QLocale& locale = QLocale::system());
