#include "texts/TextTable.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "texts/DefaultTexts.h"
#include "texts/LanguageFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Built once; every table then shares it until a language file overlays an entry.
const QList<QString>& defaultTexts()
{
    static const QList<QString> texts = [] {
        QList<QString> list(TextTable::Text_Count, QStringLiteral(" "));
        for (const DefaultTexts::Entry& entry : DefaultTexts::entries())
            list[entry.number] = QString::fromUtf8(entry.text);
        return list;
    }();
    return texts;
}

// A language's file is its name and ".lng" in any letter case, as the language list takes it
// and as Windows finds it anyway. Empty when there is none.
QString languageFile(const QString& languageFolder, const QString& languageName)
{
    const QString fileName = languageName + QStringLiteral(".lng");
    const QString path = languageFolder + u'/' + fileName;
    if (QFileInfo(path).isFile())
        return path;
    const QStringList others =
        QDir(languageFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& other : others) {
        if (other.size() == fileName.size() && other.startsWith(languageName) &&
            other.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
            return languageFolder + u'/' + other;
    }
    return {};
}
} // namespace

void TextTable::Fill_Default_Texts()
{
    m_texts = defaultTexts();
    m_qtLocale.clear();
}

void TextTable::Read_Language_File(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = FileBytes::read(path);
    } catch (const KtError&) {
        return;
    }
    // Overlaying nothing would index past the end; a table never filled starts from the defaults.
    if (m_texts.size() != Text_Count)
        Fill_Default_Texts();
    const QString text = LanguageFile::decode(bytes);
    for (const LanguageFile::Entry& entry : LanguageFile::readEntries(text))
        m_texts[entry.number] = entry.text.toString();
    m_qtLocale = LanguageFile::qtLocale(text);
}

void TextTable::Load_Language(const QString& languageFolder, QString& languageName)
{
    Fill_Default_Texts();
    if (const QString path = languageFile(languageFolder, languageName); !path.isEmpty()) {
        Read_Language_File(path);
        return;
    }
    languageName = QStringLiteral("English");
    if (const QString english = languageFile(languageFolder, languageName); !english.isEmpty())
        Read_Language_File(english);
}

const QString& TextTable::text(int number) const
{
    Q_ASSERT_X(number >= 0 && number < m_texts.size(), "TextTable::text", "no such entry");
    return m_texts[number];
}
