// Language files come from translators and users; reading one must never crash, and whatever it
// reads must be something the writer can give back.

#include "texts/LanguageFile.h"
#include "texts/TextTable.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text =
        LanguageFile::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    // One table for the whole run, overlaid by every input like a language switch without reset.
    static QList<QString> texts(TextTable::Text_Count, QStringLiteral(" "));
    for (const LanguageFile::Entry& entry : LanguageFile::readEntries(text)) {
        // Q_ASSERT is off in this build; the checks must hold in any case.
        if (entry.number < 0 || entry.number >= TextTable::Text_Count)
            std::abort();
        if (!LanguageFile::isWritable(entry.text))
            std::abort();
        const QList<LanguageFile::Entry> again =
            LanguageFile::readEntries(LanguageFile::entryLine(entry.number, entry.text));
        if (again.size() != 1 || again[0].number != entry.number || again[0].text != entry.text)
            std::abort();
        texts[entry.number] = entry.text.toString();
    }
    return 0;
}
