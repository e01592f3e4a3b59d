#include "UTestDate.h"

#include <QRegularExpression>

#include "core/GbkText.h"
#include "core/TTestParam.h"

// A byte from 0x81 up opens a two-byte GBK character.
std::string CutGbk(const std::string& gbk, std::size_t limit)
{
    std::size_t end = 0;
    while (end < gbk.size()) {
        const std::size_t width = static_cast<unsigned char>(gbk[end]) >= 0x81 && end + 1 < gbk.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return gbk.substr(0, end);
}

std::string TestDateText(const QDateTime& when, const QLocale& locale)
{
    // The long time format with seconds, less the time zone ("t", "[t]") some locales put in it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\[?\\bt+\\b\\]?")));
    const QString text = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(when.time(), timeFormat.trimmed());
    return CutGbk(Utf8ToGbk(text.toStdString()), kShortTextBytes);
}
