/*
 * Installs at most one QTranslator, for qtbase_<locale>.qm, into the application, searching the
 * given folders in order. It owns that translator and takes it out of QCoreApplication before
 * dropping it, both when the locale changes and on destruction, so the application never keeps a
 * pointer to a freed translator.
 */
#include "texts/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslation::QtTranslation(QStringList folders)
    : m_folders(std::move(folders))
{}

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList QtTranslation::foldersOf(const QString& exeFolder)
{
    QStringList folders{exeFolder + QStringLiteral("/translations")};
    // The program's own folder differs from the tool's folder only where tests give the tool one.
    const QString programFolder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    // A repeated folder would only repeat a failed load.
    if (programFolder != folders.first())
        folders.append(programFolder);
    folders.append(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return folders;
}

bool QtTranslation::use(const QString& locale)
{
    if (locale == m_locale)
        return true;
    // The old translation goes before the new one is looked for. A locale found nowhere therefore
    // leaves Qt's English, not the previous language.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_locale.clear();
    if (locale.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : m_folders) {
        if (translator->load(QStringLiteral("qtbase_") + locale, folder)) {
            QCoreApplication::installTranslator(translator.get());
            m_translator = std::move(translator);
            m_locale = locale;
            return true;
        }
    }
    return false;
}
