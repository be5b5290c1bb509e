#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

// Qt's own texts (the buttons of file dialogs, edit menus, "Show Details...") in the language of
// the language file, from Qt's translation of its base library, qtbase_<locale>.qm. The tool ships
// those files beside it in "translations"; Qt's own folder is the fallback.
class QtTranslation final {
public:
    // folders: where qtbase_<locale>.qm is looked for, in this order.
    explicit QtTranslation(QStringList folders);
    ~QtTranslation();
    Q_DISABLE_COPY_MOVE(QtTranslation)

    // Where the tool in exeFolder finds them: its "translations", then Qt's own folder.
    static QStringList foldersOf(const QString& exeFolder);

    // Replaces the translation in use by the one of locale. An empty locale, or one whose file is
    // found nowhere, leaves Qt's English texts; false when a locale was named and not found.
    bool use(const QString& locale);

    // The locale whose translation is in use; empty for Qt's English.
    const QString& locale() const { return m_locale; }

private:
    QStringList m_folders;
    std::unique_ptr<QTranslator> m_translator;
    QString m_locale;
};
