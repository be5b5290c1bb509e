/*
 * Tests how language files are read and written. The cases cover which entry lines count, which
 * encodings and line ends decode, how a text round-trips through entryLine, which LOCALE values
 * are accepted, and whether written defaults read back as the defaults. Most cases go through
 * readOverTildes, which loads a file over a table set entirely to "~" and reports only the entries
 * that file changed.
 */
#include "texts/LanguageFile.h"
#include "TextsTestSupport.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using TextsTest::Entries;

namespace {

// Writes the byte-order mark of the chosen order, then each UTF-16 code unit as two bytes. For
// example, "€" (0x20AC) becomes 20 AC big-endian and AC 20 little-endian.
QByteArray utf16WithBom(QStringView text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

// Reads files over a table whose every entry holds "~", so that whatever a file sets shows,
// even when it equals the default.
class LanguageFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QByteArray tildes;
        // One line per entry number, such as "STR0 = ~", so the file covers the whole table.
        for (int number = 0; number < TextTable::Text_Count; ++number)
            tildes += "STR" + QByteArray::number(number) + " = ~\n";
        TestSupport::writeFile(m_dir.filePath(u"tildes.lng"_s), tildes);
    }

    Entries readOverTildes(const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(u"case.lng"_s);
        TestSupport::writeFile(path, bytes);
        TextTable table;
        table.Fill_Default_Texts();
        // The tildes file overwrites every default first. Without it, a case that sets an entry to
        // its default text could not be told apart from no change.
        table.Read_Language_File(m_dir.filePath(u"tildes.lng"_s));
        table.Read_Language_File(path);
        // Only the entries the case file set still differ from "~".
        return TextsTest::entriesOtherThan(table, u"~"_s);
    }

    QTemporaryDir m_dir;
};

TEST_F(LanguageFileTest, EntryLines)
{
    struct Case {
        const char* line; // UTF-8
        Entries expected;
    };
    // The cases pin down the rules. STR must be upper case and the number must lie in 0..3899,
    // with leading zeros allowed and blanks before STR. The text runs to the line end with
    // trailing blanks dropped, or between two pilcrows with its blanks kept. "/#/" starts a
    // remark, and a line left with no text sets nothing.
    const Case cases[] = {
        {"STR12 = Text", {{12, u"Text"_s}}},
        {"STR0012 = Text", {{12, u"Text"_s}}},
        {"STR12= Text", {{1, u"Text"_s}}},
        {"STR0 = Text", {{0, u"Text"_s}}},
        {"STR3899 = Text", {{3899, u"Text"_s}}},
        {"STR3900 = Text", {}},
        {"STR-1 = Text", {}},
        {"str12 = Text", {}},
        {"  \tSTR12 = Text", {{12, u"Text"_s}}},
        {"x STR12 = Text", {}},
        {"STR9 = \xC2\xB6None \xC2\xB6", {{9, u"None "_s}}},
        {"STR12 Text", {}},
        {"STR= Text", {}},
        {"STR1x = Text", {}},
        {"STR12 = a = b\t", {{12, u"a = b"_s}}},
        {"STR0305 = Page", {{305, u"Page"_s}}},
        {"STR0305 = \xC2\xB6Page \xC2\xB6", {{305, u"Page "_s}}},
        {"STR0305 = \xC2\xB6Page \xC2\xB6 /#/ with blank", {{305, u"Page "_s}}},
        {"STR0305 = Page /#/ remark", {{305, u"Page"_s}}},
        {"STR0305 = Page /# no remark", {{305, u"Page /# no remark"_s}}},
        {"STR0305 = \xC2\xB6\xC2\xB6", {{305, u""_s}}},
        {"STR0305 = a \xC2\xB6 z \xC2\xB6", {{305, u"a "_s}}},
        {"STR0305 = ", {}},
        {"STR0305 = /#/ only a remark", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line gets a CR LF end, as a written file would have.
        EXPECT_EQ(readOverTildes(QByteArray(c.line) + "\r\n"), c.expected);
    }
}

TEST_F(LanguageFileTest, EncodingsAndLineEnds)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        Entries expected;
    };
    // ß and € lie outside ASCII and take several bytes in UTF-8, so they show whether each
    // encoding was decoded right.
    const QString twoLines = u"STR0015 = Schließen\r\nSTR0016 = 10 €\r\n"_s;
    const Entries twoTexts = {{15, u"Schließen"_s}, {16, u"10 €"_s}};
    // The odd-byte case drops the final CR LF and appends one lone byte, yet both entries are
    // expected. Bytes that are not valid UTF-8, even a sequence cut at the end, make the file read
    // as Windows-1252. "last line wins" shows that STR0012 and STR12 are the same entry.
    const Case cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + twoLines.toUtf8(), twoTexts},
        {"UTF-8 without BOM", twoLines.toUtf8(), twoTexts},
        {"UTF-16 LE", utf16WithBom(twoLines, false), twoTexts},
        {"UTF-16 BE", utf16WithBom(twoLines, true), twoTexts},
        {"UTF-16 LE, odd last byte", utf16WithBom(twoLines.chopped(2), false) + "!", twoTexts},
        {"Windows-1252",
         "STR0015 = Schlie\xDF"
         "en\r\nSTR0016 = 10 \x80\x8A\x81\x9F\r\n",
         {{15, u"Schließen"_s}, {16, u"10 €Š\u0081Ÿ"_s}}},
        {"cut UTF-8 sequence read as Windows-1252", "STR0015 = a\xC3", {{15, u"aÃ"_s}}},
        {"CR only", "STR0001 = A\rSTR0002 = B\r", {{1, u"A"_s}, {2, u"B"_s}}},
        {"LF only, no final line end", "STR0001 = A\nSTR0002 = B", {{1, u"A"_s}, {2, u"B"_s}}},
        {"CR LF", "STR0001 = A\r\n\r\nSTR0002 = B\r\n", {{1, u"A"_s}, {2, u"B"_s}}},
        {"last line wins",
         "STR0012 = A\r\nSTR12 = B\r\nSTR0001 = C\r\n",
         {{1, u"C"_s}, {12, u"B"_s}}},
        {"comments only", "; STR0012 = A\r\n[STR0013 = B]\r\n", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readOverTildes(c.bytes), c.expected);
    }
}

TEST(LanguageFileLineTest, EntryLineReadsBackAsWritten)
{
    // Edge blanks, a lone control character, an equals sign, text that looks like an entry line
    // and partial remark marks must all survive a write and a read at the highest entry number.
    const QString texts[] = {
        u"Text"_s,     u" leading"_s,    u"trailing "_s, u"\tboth\t"_s,    u"   "_s,
        u""_s,         u"\u0001"_s,      u"a = b"_s,     u"STR0001 = c"_s, u"ends /#"_s,
        u"/# or #/"_s, u"Schließen €"_s, u" / "_s,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(LanguageFile::isWritable(text));
        const QString line = LanguageFile::entryLine(3899, text);
        const QList<LanguageFile::Entry> entries = LanguageFile::readEntries(line);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].number, 3899);
        EXPECT_EQ(entries[0].text.toString(), text);
    }
    // Pilcrows, the remark mark "/#/" and line breaks cannot be written, because the reader would
    // cut the text at them.
    for (const QString& text : {u"a\u00B6b"_s, u"\u00B6a"_s, u"a /#/ b"_s, u"a\nb"_s, u"a\rb"_s})
        EXPECT_FALSE(LanguageFile::isWritable(text)) << text.toStdString();
}

// The LOCALE line names Qt's translation; anything but a plain locale name is no locale at all,
// so that no file can lead the tool to load a file from elsewhere.
TEST(LanguageFileLocaleTest, TheLocaleLineNamesQtsTranslation)
{
    struct Case {
        const char* text;
        const char* locale;
    };
    // Accepted is a lower-case two-letter language, optionally followed by "_" and an upper-case
    // two-letter region, with blanks around it allowed. The last LOCALE line decides, so a bad
    // line after a good one gives no locale.
    const Case cases[] = {
        {"LOCALE = it\r\nSTR0015 = Nuova configurazione\r\n", "it"},
        {"STR0015 = Neue Konfiguration\nLOCALE=de\n", "de"},
        {"  \tLOCALE   =   pt_BR  \r", "pt_BR"},
        {"LOCALE = it\r\nLOCALE = de\r\n", "de"},
        {"LOCALE = it\r\nLOCALE = ../de\r\n", ""},
        {"STR0015 = Neue Konfiguration\r\n", ""},
        {"; LOCALE = it\r\n", ""},
        {"LOCALES = it\r\n", ""},
        {"locale = it\r\n", ""},
        {"LOCALE = \r\n", ""},
        {"LOCALE = DE\r\n", ""},
        {"LOCALE = d\r\n", ""},
        {"LOCALE = deut\r\n", ""},
        {"LOCALE = de_de\r\n", ""},
        {"LOCALE = de_DEU\r\n", ""},
        {"LOCALE = de/../../x\r\n", ""},
        {"LOCALE = it de\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LanguageFile::qtLocale(QString::fromUtf8(c.text)), QString::fromUtf8(c.locale));
    }
}

// The entries of a file with a LOCALE line read as before: the line is no entry.
TEST_F(LanguageFileTest, TheLocaleLineIsNoEntry)
{
    EXPECT_EQ(readOverTildes("LOCALE = de\r\nSTR0015 = Neu\r\n"), (Entries{{15, u"Neu"_s}}));
}

TEST_F(LanguageFileTest, WrittenDefaultsReadBackAsTheDefaults)
{
    TextTable defaults;
    defaults.Fill_Default_Texts();
    // The two arguments give the language name for the heading line and the locale for the LOCALE
    // line.
    const QByteArray bytes = LanguageFile::write(defaults, u"English", u"en");

    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF; KT40512 language file - English\r\n"));
    EXPECT_EQ(LanguageFile::qtLocale(LanguageFile::decode(bytes)), u"en"_s);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // 1152 is the number of defaults that are not a single blank, because single-blank entries are
    // left out of the file.
    EXPECT_EQ(bytes.count("\r\nSTR"), 1152); // every entry but the single blanks
    // Pilcrows surround texts whose edge blanks must survive, such as entry 9's trailing blank and
    // entry 306's " / ".
    for (const char* line :
         {"\r\nSTR0009 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n",
          "\r\nSTR0018 = Error! Project not Valid\r\n", "\r\nSTR0306 = \xC2\xB6 / \xC2\xB6\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;

    // Over a table where every entry was changed, the file must bring back each default it
    // carries, and leave exactly the single-blank entries alone.
    Entries expected;
    for (int number = 0; number < TextTable::Text_Count; ++number) {
        // Single-blank defaults are absent from the file, so over the tildes they stay "~" and do
        // not show up.
        if (defaults.text(number) != u" ")
            expected.emplace(number, defaults.text(number));
    }
    EXPECT_EQ(readOverTildes(bytes), expected);
}

} // namespace
