#include "texts/TextTable.h"

#include "texts/DefaultTexts.h"
#include "texts/LanguageFile.h"

#include <QFile>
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
} // namespace

void TextTable::Fill_Default_Texts()
{
    m_texts = defaultTexts();
}

void TextTable::Read_Language_File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    // Overlaying nothing would index past the end; a table never filled starts from the defaults.
    if (m_texts.size() != Text_Count)
        Fill_Default_Texts();
    const QString text = LanguageFile::decode(bytes);
    for (const LanguageFile::Entry& entry : LanguageFile::readEntries(text))
        m_texts[entry.number] = entry.text.toString();
}

void TextTable::Load_Language(const QString& languageFolder, QString& languageName)
{
    Fill_Default_Texts();
    const QString path = languageFolder + u'/' + languageName + QStringLiteral(".lng");
    if (QFileInfo(path).isFile()) {
        Read_Language_File(path);
        return;
    }
    languageName = QStringLiteral("English");
    const QString english = languageFolder + QStringLiteral("/English.lng");
    if (QFileInfo(english).isFile())
        Read_Language_File(english);
}

const QString& TextTable::text(int number) const
{
    Q_ASSERT_X(number >= 0 && number < m_texts.size(), "TextTable::text", "no such entry");
    return m_texts[number];
}
