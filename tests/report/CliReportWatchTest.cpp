// kt40512-cli report --watch: what a live check saved, as the section "Seen on the broker" of
// both forms, in the report's language.

#include "PdfTestSupport.h"
#include "iolink/CliTestSupport.h"
#include "support/TestConfigurations.h"

#include "broker/WatchLedger.h"
#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

// A check that saw a value outside its range, a silent timer row and a stranger.
WatchRecord seen()
{
    WatchPlan plan;
    plan.broker.plan.host = "127.0.0.1";
    plan.broker.plan.port = 18830;
    plan.broker.plan.clientId = "plant-check";
    WatchTopic level;
    level.row = 1;
    level.topic = "plant/level";
    level.type = AreaValue::DataType::Int;
    level.length = 2;
    level.item = WatchTopic::Item{1, u"Level"_s, 0, 16, WatchTopic::Item::Number::Signed};
    level.scaling = WatchTopic::Scaling{0.5, 0};
    level.highest = 100;
    plan.topics.push_back(level);
    WatchTopic raw = level;
    raw.row = 2;
    raw.topic = "plant/raw";
    raw.item.reset();
    raw.scaling.reset();
    raw.highest.reset();
    raw.timerMs = 1000;
    plan.topics.push_back(raw);
    WatchLedger ledger(plan);
    ledger.start(1'765'000'000'000);
    ledger.receive(BrokerMessage{"plant/level", "250", false, 1'765'000'001'000});
    ledger.receive(BrokerMessage{"plant/stray", "1", false, 1'765'000'001'000});
    return ledger.record(1'765'000'010'000);
}

struct LanguageCase {
    const char* name;
    QString language; // empty: the default texts
};

class CliReportWatch : public testing::TestWithParam<LanguageCase> {};

TEST_P(CliReportWatch, TheSectionInBothFormsInTheReportsLanguage)
{
    const LanguageCase& c = GetParam();
    const Configurations folders;
    TextTable texts;
    texts.Fill_Default_Texts();
    QStringList languageOption;
    if (!c.language.isEmpty()) {
        const QString folder = folders.app() + u"/LANGUAGE"_s;
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KT_TRANSLATIONS_DIR "/") + c.language + u".lng"_s,
                                folder + u'/' + c.language + u".lng"_s));
        QString language = c.language; // the loader may correct its letter case
        texts.Load_Language(folder, language);
        languageOption = {u"--language"_s, c.language};
    }
    const QString saved = folders.app() + u"/watch.json"_s;
    seen().save(saved, texts);
    const QString html = folders.app() + u"/report.html"_s;
    const QString pdf = folders.app() + u"/report.pdf"_s;
    const CliRun run = runCli(QStringList{u"report"_s, folders.after(), u"--html"_s, html,
                                          u"--pdf"_s, pdf, u"--watch"_s, saved} +
                                  languageOption,
                              folders.app());
    ASSERT_EQ(run.status, 0) << run.err.constData();

    const WatchRecord record = seen();
    const QString flagged = TextFormat::printf(texts.text(WatchTexts::Something_Flagged), 2, 2, 1);
    const QStringList expected{
        texts.text(WatchTexts::Seen_On_Broker),
        u"127.0.0.1:18830"_s,
        u"plant-check"_s,
        flagged,
        u"plant/level"_s,
        u"125"_s, // scaled
        WatchRecord::flagText(record.lines[0], WatchLedger::Flag::OutOfRange, texts),
        WatchRecord::flagText(record.lines[1], WatchLedger::Flag::Silent, texts),
        texts.text(WatchTexts::Strangers),
        u"plant/stray"_s};
    ASSERT_NE(texts.text(WatchTexts::Seen_On_Broker), QString()) << "translated";
    const QString page = QString::fromUtf8(TestSupport::readFile(html));
    for (const QString& text : expected)
        EXPECT_TRUE(page.contains(text.toHtmlEscaped())) << text.toStdString();

    KT_REQUIRE_TOOL("pdftotext");
    const QString pdfText =
        PdfTest::runTool(u"pdftotext"_s, {u"-layout"_s, TestSupport::hostFileName(pdf), u"-"_s});
    for (const QString& text : {expected[0], expected[1], expected[4], expected[9]})
        EXPECT_TRUE(pdfText.contains(text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CliReportWatch,
                         testing::Values(LanguageCase{"English", {}},
                                         LanguageCase{"Deutsch", u"Deutsch"_s},
                                         LanguageCase{"Italiano", u"Italiano"_s}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CliReportWatchFile, WithoutItTheReportHasNoSuchSection)
{
    const Configurations folders;
    const QString html = folders.app() + u"/report.html"_s;
    const CliRun run = runCli({u"report"_s, folders.after(), u"--html"_s, html}, folders.app());
    ASSERT_EQ(run.status, 0) << run.err.constData();
    TextTable texts;
    texts.Fill_Default_Texts();
    EXPECT_FALSE(
        TestSupport::readFile(html).contains(texts.text(WatchTexts::Seen_On_Broker).toUtf8()));
}

TEST(CliReportWatchFile, AFileThatIsNoSavedCheckIsRefusedAndNothingWritten)
{
    const Configurations folders;
    const QString saved = folders.app() + u"/watch.json"_s;
    TestSupport::writeFile(saved, R"({"broker":"127.0.0.1:1883"})");
    const QString html = folders.app() + u"/report.html"_s;
    const CliRun run = runCli(
        {u"report"_s, folders.after(), u"--html"_s, html, u"--watch"_s, saved}, folders.app());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("watch.json")) << run.err.constData();
    EXPECT_FALSE(QFile::exists(html));
}

} // namespace
