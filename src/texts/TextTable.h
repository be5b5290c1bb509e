#pragma once

#include <QList>
#include <QString>

// Every visible text of the tool, addressed by number 0 to Text_Count - 1. Filled with the
// default English texts, then overlaid with the texts of the chosen language file.
class TextTable final {
public:
    static constexpr int Text_Count = 3900;

    // Empty until the first Fill_Default_Texts or Load_Language.
    TextTable() = default;

    void Fill_Default_Texts();

    // Overlays the table with the entries of a language file and takes its Qt locale. A file
    // that cannot be read leaves the entries and the locale as they are.
    void Read_Language_File(const QString& path);

    // Default texts, then languageFolder/languageName.lng (".lng" in any letter case); when that
    // file is missing, languageName becomes "English" and English.lng is read if present.
    void Load_Language(const QString& languageFolder, QString& languageName);

    // The current text of an entry; number must lie in 0..Text_Count - 1.
    const QString& text(int number) const;

    int size() const { return int(m_texts.size()); }

    // The locale of Qt's own texts that the last language file read names; empty for Qt's
    // English, as with the default texts alone.
    const QString& qtLocale() const { return m_qtLocale; }

private:
    QList<QString> m_texts;
    QString m_qtLocale;
};
