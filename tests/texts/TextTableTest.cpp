/*
 * Tests the text table. Its defaults must match the generated TSV entry for entry. Loading from a
 * language folder must replace texts, fall back to English, follow the file's Qt locale and leave
 * the table alone when a file cannot be read. differences against a fresh default table shows
 * exactly what a load changed.
 */
#include "texts/TextTable.h"
#include "TextsTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using TextsTest::Entries;

namespace {

TextTable defaultTable()
{
    TextTable table;
    table.Fill_Default_Texts();
    return table;
}

TEST(TextTableTest, DefaultsAreTheTsvTextsAndABlankElsewhere)
{
    const TextTable table = defaultTable();
    // Once filled, the table holds Text_Count entries, whether or not the TSV lists each one.
    ASSERT_EQ(table.size(), TextTable::Text_Count);

    // Spot checks written by hand, including texts whose blanks at either end must survive.
    const Entries named = {
        {0, u"Begin"_s},
        {6, u" "_s},
        {9, u"None Configuration Opened "_s},
        {18, u"Error! Project not Valid"_s},
        {306, u" / "_s},
        {458, u" "_s},
        {1286,
         u"Error in Channel #%.2d!! ProcessData In Index %s and SubIndex %s Position must be a "
         u"valid value [0..%4d]"_s},
        {3415, u"Modbus Timestamp of Frame"_s},
        {3899, u" "_s},
    };
    for (const auto& [number, text] : named)
        EXPECT_EQ(table.text(number), text) << "entry " << number;
    // 1153 lines in the TSV, one of which (458) is itself a single blank.
    EXPECT_EQ(TextsTest::entriesOtherThan(table, u" "_s).size(), 1152u);

    // Every entry against the TSV, so that no text is bent on its way through the generator.
    Entries expected;
    // Each line has the form "<number>\t<text>". The empty piece after the last newline is
    // skipped, and so is any line whose tab is missing or comes first.
    for (const QByteArray& line :
         TestSupport::readFile(QStringLiteral(KT_DEFAULT_TEXTS_TSV)).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            expected.emplace(line.left(tab).toInt(), QString::fromUtf8(line.mid(tab + 1)));
    }
    // Counting the parsed lines guards the parser above, since a miscount would let the per-entry
    // loop check too few entries.
    ASSERT_EQ(expected.size(), 1153u);
    for (int number = 0; number < TextTable::Text_Count; ++number) {
        const auto listed = expected.find(number);
        // Numbers the TSV does not list must hold a single blank.
        EXPECT_EQ(table.text(number), listed == expected.end() ? u" "_s : listed->second)
            << "entry " << number;
    }
}

class LanguageFolderTest : public testing::Test {
protected:
    // Each test gets its own empty language folder.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString folder() const { return m_folder.path(); }
    void writeLanguage(const QString& name, const QByteArray& content) const
    {
        TestSupport::writeFile(m_folder.filePath(name + u".lng"_s), content);
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(LanguageFolderTest, FillDefaultTextsUndoesALanguage)
{
    TextTable table;
    // A table that has not been filled yet has no entries.
    EXPECT_EQ(table.size(), 0);
    writeLanguage(u"Deutsch"_s, "STR0015 = Neue Konfiguration\r\n");
    // Load_Language takes the name by reference and may replace it with the language it actually
    // loaded, so it needs a variable.
    QString name = u"Deutsch"_s;
    table.Load_Language(folder(), name);
    ASSERT_EQ(table.text(15), u"Neue Konfiguration"_s);

    table.Fill_Default_Texts();
    // After Fill_Default_Texts, nothing of the loaded language is left.
    EXPECT_EQ(TextsTest::differences(table, defaultTable()), Entries{});
}

TEST_F(LanguageFolderTest, LoadLanguageFallsBackToEnglish)
{
    struct Case {
        const char* what;
        std::map<QString, QByteArray> files; // by file name
        QString requested;
        QString expectedName;
        Entries expectedChanges; // against the defaults
    };
    const QByteArray english = "STR0015 = Close it\r\nSTR0016 = Open it\r\n";
    const QByteArray deutsch = "STR0015 = Schlie\xC3\x9F"
                               "en\r\n";
    // Loading reads the requested file, or English.lng when that file is missing, and the name
    // then becomes "English". With no English.lng either, the table matches the defaults.
    const Case cases[] = {
        {"language present",
         {{u"Deutsch.lng"_s, deutsch}},
         u"Deutsch"_s,
         u"Deutsch"_s,
         {{15, u"Schließen"_s}}},
        {"English.lng is not read under another language",
         {{u"Deutsch.lng"_s, deutsch}, {u"English.lng"_s, english}},
         u"Deutsch"_s,
         u"Deutsch"_s,
         {{15, u"Schließen"_s}}},
        {"language missing, English.lng present",
         {{u"English.lng"_s, english}},
         u"Français"_s,
         u"English"_s,
         {{15, u"Close it"_s}, {16, u"Open it"_s}}},
        // The language list takes "*.lng" in any letter case; loading finds what it lists.
        {"extension in capitals",
         {{u"Deutsch.LNG"_s, deutsch}},
         u"Deutsch"_s,
         u"Deutsch"_s,
         {{15, u"Schließen"_s}}},
        {"English.lng in mixed case",
         {{u"English.Lng"_s, english}},
         u"Français"_s,
         u"English"_s,
         {{15, u"Close it"_s}, {16, u"Open it"_s}}},
        {"language missing, no English.lng", {}, u"Français"_s, u"English"_s, {}},
        {"English asked for and missing", {}, u"English"_s, u"English"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps one case's files away from the next.
        QTemporaryDir languages;
        ASSERT_TRUE(languages.isValid());
        for (const auto& [name, content] : c.files)
            TestSupport::writeFile(languages.filePath(name), content);

        TextTable table;
        QString name = c.requested;
        table.Load_Language(languages.path(), name);
        EXPECT_EQ(name, c.expectedName);
        EXPECT_EQ(TextsTest::differences(table, defaultTable()), c.expectedChanges);
    }
}

TEST_F(LanguageFolderTest, SwitchingLanguageShowsEnglishForEntriesTheNewFileLacks)
{
    writeLanguage(u"Deutsch"_s, "STR0015 = Neue Konfiguration\r\n");
    writeLanguage(u"Italiano"_s, "STR0016 = Apri configurazione\r\n");
    TextTable table;
    QString name = u"Deutsch"_s;
    table.Load_Language(folder(), name);
    name = u"Italiano"_s;
    // The second load starts again from the defaults. Entry 15 from Deutsch does not linger, and
    // only Italiano's entry 16 differs.
    table.Load_Language(folder(), name);

    EXPECT_EQ(name, u"Italiano"_s);
    EXPECT_EQ(TextsTest::differences(table, defaultTable()),
              (Entries{{16, u"Apri configurazione"_s}}));
}

// Qt's own texts follow the language loaded last: a language without a LOCALE line, as every
// user's file written before it, gets Qt's English, also after a language that named one.
TEST_F(LanguageFolderTest, TheQtLocaleIsTheLoadedLanguages)
{
    writeLanguage(u"Deutsch"_s, "LOCALE = de\r\nSTR0015 = Neue Konfiguration\r\n");
    writeLanguage(u"Italiano"_s, "LOCALE = it\r\n");
    writeLanguage(u"Mine"_s, "STR0015 = My new one\r\n");
    struct Case {
        QString language;
        QString locale;
    };
    // The order matters. Mine, which has no LOCALE line, comes after Deutsch and must clear "de".
    // Missing falls back to English, which has no file here, and gives no locale.
    const Case cases[] = {{u"Deutsch"_s, u"de"_s},
                          {u"Mine"_s, u""_s},
                          {u"Italiano"_s, u"it"_s},
                          {u"Missing"_s, u""_s}};
    TextTable table;
    // Before any language is loaded there is no locale.
    EXPECT_EQ(table.qtLocale(), u""_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        QString name = c.language;
        table.Load_Language(folder(), name);
        EXPECT_EQ(table.qtLocale(), c.locale);
    }
    QString name = u"Deutsch"_s;
    table.Load_Language(folder(), name);
    // Filling the defaults also clears the locale.
    table.Fill_Default_Texts();
    EXPECT_EQ(table.qtLocale(), u""_s);
}

TEST_F(LanguageFolderTest, UnreadableFileLeavesTheEntries)
{
    writeLanguage(u"Deutsch"_s, "STR0015 = Neue Konfiguration\r\n");
    // A folder named like a language file gives a path that exists but cannot be read as a file.
    ASSERT_TRUE(QDir(folder()).mkdir(u"Folder.lng"_s));
    TextTable table;
    QString name = u"Deutsch"_s;
    table.Load_Language(folder(), name);
    // A copy of the table, to compare with after each failed read.
    const TextTable before = table;

    for (const QString& path : {folder() + u"/Missing.lng"_s, folder() + u"/Folder.lng"_s}) {
        SCOPED_TRACE(path.toStdString());
        // The file is read directly rather than through Load_Language, so no fallback or reset
        // takes part.
        table.Read_Language_File(path);
        EXPECT_EQ(TextsTest::differences(table, before), Entries{});
    }
}

} // namespace
