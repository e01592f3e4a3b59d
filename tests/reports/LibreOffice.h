#pragma once
// LibreOffice, as a user's office program, opening our documents and printing them to PDF.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The path of soffice, empty where LibreOffice is not installed.
inline QString LibreOffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// Converts Document to a PDF file in OutDir with a LibreOffice profile of its own under OutDir (tests
// running side by side cannot clash on a shared one); the PDF's path, empty when it failed.
inline QString ConvertToPdf(const QString& document, const QString& outDir)
{
    QProcess convert;
    convert.start(LibreOffice(), {QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/profile"),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                  QStringLiteral("--outdir"), outDir, document});
    if (!convert.waitForFinished(300000) || convert.exitCode() != 0) return {};
    const QString pdf = outDir + QLatin1Char('/') + QFileInfo(document).completeBaseName() + QStringLiteral(".pdf");
    return QFileInfo::exists(pdf) ? pdf : QString();
}
