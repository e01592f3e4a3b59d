/*
 * Loads Qt's qtbase translation for Chinese (China) from Qt's translations folder and installs it;
 * the application object owns the translator.
 */
#include "UQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallChineseQtTexts()
{
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(texts)) {
        // A translator that fails to load or install is deleted, so the caller gets nullptr.
        delete texts;
        return nullptr;
    }
    return texts;
}
