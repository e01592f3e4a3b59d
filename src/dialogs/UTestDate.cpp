#include "UTestDate.h"

#include <QRegularExpression>

#include "core/GbkText.h"
#include "core/TTestParam.h"

std::string TestDateText(const QDateTime& when, const QLocale& locale)
{
    // The long time format with seconds, less the time zone ("t", "[t]") some locales put in it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\[?\\bt+\\b\\]?")));
    const QString text = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(when.time(), timeFormat.trimmed());
    return CutGbk(Utf8ToGbk(text.toStdString()), kShortTextBytes);
}
