#include "TextsTestSupport.h"
#include "support/TestSupport.h"
#include "texts/LanguageFile.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

// The LANGUAGE folder beside the test binary, as the build lays it out for every program:
// English.lng written from the defaults, the shipped translations and their flags.
namespace {

const QString languageFolder = QStringLiteral(KT_LANGUAGE_DIR);

QString pathOf(const QString& fileName)
{
    return languageFolder + u'/' + fileName;
}

// The translations shipped beside English.lng.
QStringList shippedTranslations()
{
    QStringList names = QDir(languageFolder).entryList({u"*.lng"_s}, QDir::Files, QDir::Name);
    names.removeAll(u"English.lng"_s);
    return names;
}

// The texts of a language file as the reader sees them, by entry number.
std::map<int, QString> entriesOf(const QString& fileName)
{
    const QString text = LanguageFile::decode(TestSupport::readFile(pathOf(fileName)));
    std::map<int, QString> entries;
    for (const LanguageFile::Entry& entry : LanguageFile::readEntries(text))
        entries[entry.number] = entry.text.toString();
    return entries;
}

// The printf conversions of a text in their order; "%%" counts too, as it must stay one.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression conversion(u"%[-+ #0]*[0-9]*(?:\\.[0-9]+)?[a-zA-Z%]"_s);
    QStringList found;
    for (QRegularExpressionMatchIterator it = conversion.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// The blanks at either end, which the texts around a concatenated entry rely on.
QString edgeBlanks(const QString& text)
{
    qsizetype front = 0;
    while (front < text.size() && text[front].isSpace())
        ++front;
    qsizetype back = text.size();
    while (back > front && text[back - 1].isSpace())
        --back;
    return u"["_s + text.first(front) + u"]…["_s + text.sliced(back) + u"]"_s;
}

std::vector<int> numbersOnlyIn(const std::map<int, QString>& in,
                               const std::map<int, QString>& notIn)
{
    std::vector<int> numbers;
    for (const auto& [number, text] : in) {
        if (!notIn.contains(number))
            numbers.push_back(number);
    }
    return numbers;
}

TEST(TranslationTest, TheTranslationsShipBesideEnglish)
{
    ASSERT_TRUE(QFileInfo::exists(pathOf(u"English.lng"_s))) << languageFolder.toStdString();
    const QStringList shipped = shippedTranslations();
    EXPECT_TRUE(shipped.contains(u"Italiano.lng"_s));
    EXPECT_TRUE(shipped.contains(u"Deutsch.lng"_s));
}

// Every translation must hold what English.lng holds, and give each text the same
// conversions in the same order and the same blanks at its ends, or the tool's output breaks.
TEST(TranslationTest, EveryTranslationMatchesEnglishEntryForEntry)
{
    const std::map<int, QString> english = entriesOf(u"English.lng"_s);
    ASSERT_FALSE(english.empty());
    for (const QString& fileName : shippedTranslations()) {
        SCOPED_TRACE(fileName.toStdString());
        const std::map<int, QString> translated = entriesOf(fileName);
        EXPECT_EQ(numbersOnlyIn(english, translated), std::vector<int>{})
            << "entries of English.lng that the translation lacks";
        EXPECT_EQ(numbersOnlyIn(translated, english), std::vector<int>{})
            << "entries that English.lng does not have";

        std::vector<std::string> mismatches;
        for (const auto& [number, text] : translated) {
            const auto original = english.find(number);
            if (original == english.end())
                continue;
            if (placeholders(text) != placeholders(original->second))
                mismatches.push_back("STR" + std::to_string(number) +
                                     " conversions: " + text.toStdString());
            if (edgeBlanks(text) != edgeBlanks(original->second))
                mismatches.push_back("STR" + std::to_string(number) + " edge blanks: \"" +
                                     text.toStdString() + '"');
        }
        EXPECT_EQ(mismatches, std::vector<std::string>{});
    }
}

// Written as English.lng is: UTF-8 with a byte-order mark, CR LF, a heading naming the
// language, one LOCALE line, and every other line an entry that the reader takes, each number
// once.
TEST(TranslationTest, EveryTranslationIsWrittenAsEnglishIs)
{
    for (const QString& fileName : shippedTranslations()) {
        SCOPED_TRACE(fileName.toStdString());
        const QByteArray bytes = TestSupport::readFile(pathOf(fileName));
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));

        const QString text = LanguageFile::decode(bytes);
        const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(),
                  "; KT40512 language file - "_L1 + QFileInfo(fileName).completeBaseName());
        const qsizetype localeLines =
            std::count_if(lines.begin(), lines.end(),
                          [](const QString& line) { return line.startsWith(u"LOCALE = "_s); });
        EXPECT_EQ(localeLines, 1);
        const qsizetype entryLines =
            std::count_if(lines.begin(), lines.end(),
                          [](const QString& line) { return !line.startsWith(u';'); }) -
            localeLines;
        EXPECT_EQ(LanguageFile::readEntries(text).size(), entryLines) << "lines the reader drops";
        EXPECT_EQ(qsizetype(entriesOf(fileName).size()), entryLines) << "numbers given twice";
    }
}

struct KnownText {
    const char* language;
    int number;
    const char16_t* text;
};

// Entries that differ from the defaults, some with blanks at their ends.
constexpr KnownText knownTexts[] = {
    {"Italiano", 104, u"Annulla"},
    {"Italiano", 302, u"Lingua"},
    {"Italiano", 305, u"Pagina "},
    {"Italiano", 306, u" / "},
    {"Italiano", 1213, u"Dispositivo"},
    {"Deutsch", 104, u"Abbrechen"},
    {"Deutsch", 316, u"Möchten Sie die Sprache ändern von "},
    {"Deutsch", 317, u" auf "},
    {"Deutsch", 1213, u"Gerät"},
    {"Italiano", 3761, u"Canale #0"},
    {"Deutsch", 3761, u"Kanal #0"},
    {"Italiano", 3762, u"Sì"},
    {"Deutsch", 3765, u"Abbrechen"},
};

TEST(TranslationTest, LoadingATranslationChangesTheTable)
{
    for (const KnownText& known : knownTexts) {
        SCOPED_TRACE(std::string(known.language) + " STR" + std::to_string(known.number));
        TextTable table;
        QString language = QString::fromUtf8(known.language);
        table.Load_Language(languageFolder, language);
        EXPECT_EQ(language, QString::fromUtf8(known.language));
        EXPECT_EQ(table.text(known.number), QString::fromUtf16(known.text));
    }
}

// Each shipped language names the locale of Qt's own texts, and Qt's translation for it ships
// in "translations" beside the programs (English is Qt's own and needs none).
TEST(TranslationTest, EveryShippedLanguageNamesItsQtLocale)
{
    const std::map<QString, QString> locales{
        {u"English.lng"_s, u"en"_s}, {u"Deutsch.lng"_s, u"de"_s}, {u"Italiano.lng"_s, u"it"_s}};
    QStringList files = shippedTranslations();
    files << u"English.lng"_s;
    for (const QString& fileName : files) {
        SCOPED_TRACE(fileName.toStdString());
        ASSERT_TRUE(locales.contains(fileName)) << "a language whose locale this test lacks";
        const QString locale = locales.at(fileName);
        EXPECT_EQ(
            LanguageFile::qtLocale(LanguageFile::decode(TestSupport::readFile(pathOf(fileName)))),
            locale);
        if (locale != u"en"_s) {
            const QString qm =
                QStringLiteral(KT_QT_TRANSLATIONS_DIR) + u"/qtbase_"_s + locale + u".qm"_s;
            EXPECT_TRUE(QFileInfo(qm).isFile()) << qm.toStdString();
        }
    }
}

// The options window shows LANGUAGE/<name>.bmp beside each language and DefaultFlag.bmp where
// a language has none: a 48 x 48 bitmap each.
TEST(TranslationTest, EveryShippedLanguageHasAFlag)
{
    QStringList flags{u"English.bmp"_s, u"DefaultFlag.bmp"_s};
    for (const QString& fileName : shippedTranslations())
        flags << QFileInfo(fileName).completeBaseName() + u".bmp"_s;
    for (const QString& flag : flags) {
        SCOPED_TRACE(flag.toStdString());
        const QByteArray bytes = TestSupport::readFile(pathOf(flag));
        ASSERT_GE(bytes.size(), 26);
        EXPECT_TRUE(bytes.startsWith("BM"));
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 18), 48);
        EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(bytes.constData() + 22)), 48);
    }
}

} // namespace
