#pragma once
// What poppler's tools read in a PDF file: page size and count (pdfinfo), the text (pdftotext) and
// where each word stands (pdftotext -bbox).

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace pdf {

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct TInfo {
    int pages = 0;
    QSizeF sizePoints;
};

inline TInfo Info(const QString& file)
{
    TInfo info;
    const QString text = Run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (size.hasMatch()) info.sizePoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// The page's text with every run of blanks and line breaks made one blank.
inline QString Text(const QString& file)
{
    QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// The words of the page, in their order, each with its box in points (whether printed or cut away).
inline std::vector<std::pair<QString, QRectF>> Words(const QString& file)
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<std::pair<QString, QRectF>> words;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.emplace_back(match.captured(5), QRectF(topLeft, bottomRight));
    }
    return words;
}

// Top-left corner of the first word Word on the page, in points.
inline std::optional<QPointF> WordAt(const QString& file, const QString& word)
{
    for (const auto& [text, box] : Words(file))
        if (text == word) return box.topLeft();
    return std::nullopt;
}

}  // namespace pdf
