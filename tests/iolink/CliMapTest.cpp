// kt40512-cli map and pack on eight real devices, run as the user runs them, without a display.

#include "CliTestSupport.h"
#include "IoLinkTestSupport.h"

#include "common/Xml.h"
#include "iolink/DataMap.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// The eight largest real devices in channels 1 to 8, all in IO-Link mode, saved as the window
// saves them; the application folder's standard definitions are the shared ones, linked.
class CliMap : public testing::Test {
protected:
    // Each ASSERT here stops the test before the program ever runs. The order matters: the
    // standard definitions go into the application folder first, then eight devices are chosen and
    // inserted, and the result is saved so the program reads the same state that `configuration`
    // holds.
    void SetUp() override
    {
        KT_REQUIRE_SHARED("iodd/iodd");
        KT_REQUIRE_SHARED("iodd/std");
        ASSERT_TRUE(m_app.isValid() && m_configuration.isValid());
        // Copied where this system lets the test make no link (Windows).
        const QString standard = TestSupport::sharedPath(u"iodd/std"_s);
        // The link or copy lives inside m_app, the folder that `run` passes as --app-dir.
        const QString staDef = m_app.filePath(u"IOLink_StaDef"_s);
        // When no link can be made, only the top-level files of the standard folder are copied,
        // because entryList is called with QDir::Files.
        if (!TestSupport::makeSymbolicLink(standard, staDef)) {
            ASSERT_TRUE(QDir().mkpath(staDef));
            for (const QString& name : QDir(standard).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(standard + u'/' + name, staDef + u'/' + name));
        }
        // QDir::Size sorts largest first. A file is kept only if "<IODevice" appears in its first
        // 4096 bytes, so other XML files in the folder are skipped and devices[0] is the largest
        // device.
        QFileInfoList devices;
        for (const QFileInfo& info : QDir(TestSupport::sharedPath(u"iodd/iodd"_s))
                                         .entryInfoList({u"*.xml"_s}, QDir::Files, QDir::Size)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly) && file.read(4096).contains("<IODevice"))
                devices.append(info);
        }
        // Fewer than eight matching files would leave a channel without a device, so the test
        // stops here.
        ASSERT_GE(devices.size(), 8);
        // The standard folder is passed with a trailing '/', unlike the other two folders.
        configuration = std::make_unique<IoLinkConfiguration>(
            PortLayout{}, IoLinkConfiguration::Folders{
                              m_configuration.path(), TestSupport::sharedPath(u"iodd/iodd"_s),
                              TestSupport::sharedPath(u"iodd/std"_s) + u'/'});
        // Channel k receives devices[k - 1], so channel 1 holds the largest device. Each insertion
        // must report Inserted.
        for (int k = 1; k <= 8; ++k) {
            ASSERT_EQ(configuration->Insert_IODD_File(k, devices[k - 1].fileName()),
                      IoLinkConfiguration::InsertResult::Inserted);
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        }
        save();
    }

    // Every edit made in a test must be followed by this call, because the program reads only the
    // file named IOLink_SetAccess.xml in m_configuration and never sees the in-memory object.
    void save() const
    {
        configuration->Add_Name_to_Configuration();
        configuration->Save_Configuration(m_configuration.filePath(u"IOLink_SetAccess.xml"_s));
    }

    // Without a display and without a platform named: the program chooses its own.
    CliRun run(QStringList arguments) const
    {
        // Adds --app-dir m_app to the arguments and strips the display and runtime variables from
        // the environment.
        return runCli(std::move(arguments), m_app.path(), Display::None);
    }

    // The configuration folder, given to every command as its input.
    QString dir() const { return m_configuration.path(); }

    // Holds IOLink_StaDef, the linked or copied standard definitions.
    QTemporaryDir m_app;
    // Holds the saved configuration file and, in the SVG test, map.svg.
    QTemporaryDir m_configuration;
    // The in-memory copy, used both to edit the setup and to build the expected DataMap.
    std::unique_ptr<IoLinkConfiguration> configuration;
};

// A parse error is reported without stopping the test, with the raw output printed alongside it.
// The returned object is then empty, so the checks that follow fail on their own.
QJsonObject mapJson(const CliRun& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.object();
}

// trimmed() drops the final newline first; without it, the last piece of "a\nb\n" would be empty
// rather than "b".
QByteArray lastLine(const QByteArray& out)
{
    return out.trimmed().split('\n').last();
}

// Exit status 0 means no overlaps and 1 means overlaps. The JSON and the text output are both
// checked, and then pack brings the status back to 0.
TEST_F(CliMap, JsonListsEveryItemAndAnOverlapUntilPackRemovesIt)
{
    CliRun result = run({u"map"_s, dir(), u"--json"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    QJsonObject json = mapJson(result);
    // QJsonObject::keys() returns the keys sorted, so comparing against the exact list also rules
    // out any extra key.
    EXPECT_EQ(json.keys(), (QStringList{u"input"_s, u"output"_s, u"overlaps"_s}));
    // The counts the program prints must equal those of a DataMap built in-process from the same
    // configuration.
    const DataMap expected(*configuration);
    for (const auto& [key, area] : {std::pair(u"input"_s, DataMap::Area::Input),
                                    std::pair(u"output"_s, DataMap::Area::Output)}) {
        const QJsonObject part = json[key].toObject();
        EXPECT_EQ(part.keys(), (QStringList{u"items"_s, u"used"_s}));
        EXPECT_EQ(part[u"used"_s].toInteger(), expected.area(area).used);
        EXPECT_EQ(part[u"items"_s].toArray().size(), qsizetype(expected.area(area).items.size()));
    }
    // Eight devices with process data fill more than eight input bytes.
    EXPECT_GT(json[u"input"_s][u"used"_s].toInteger(), 8);
    // The first input item is channel 1's data at byte 0, which follows from channel 1 being
    // inserted first.
    const QJsonObject first = json[u"input"_s][u"items"_s][0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{u"active"_s, u"bit"_s, u"bitLength"_s, u"channel"_s,
                                         u"id"_s, u"kind"_s, u"position"_s, u"subIndex"_s}));
    EXPECT_EQ(first[u"channel"_s].toInt(), 1);
    EXPECT_EQ(first[u"kind"_s].toString(), u"processData"_s);
    EXPECT_EQ(first[u"position"_s].toInt(), 0);
    EXPECT_TRUE(first[u"active"_s].toBool());
    EXPECT_EQ(json[u"overlaps"_s].toArray().size(), 0);

    // Channel 2's first datum in moved onto channel 1's first byte.
    const TProcDataObjValue& moved = configuration->channel(2).ProcDataIn_List->front();
    // Sets the Position text of channel 2's first item to "0", so it now starts on the same byte
    // as channel 1's data.
    configuration->setProcessDataText(2, true, moved.variableId, moved.SubIndex,
                                      IoLinkConfiguration::ProcessDataText::Position, u"0"_s);
    save();
    result = run({u"map"_s, dir(), u"--json"_s});
    // With an overlap the program still prints the JSON but exits with 1.
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    json = mapJson(result);
    const QJsonArray overlaps = json[u"overlaps"_s].toArray();
    ASSERT_FALSE(overlaps.isEmpty());
    const QJsonObject overlap = overlaps[0].toObject();
    // These keys are also sorted by keys().
    EXPECT_EQ(overlap.keys(), (QStringList{u"active"_s, u"area"_s, u"bit"_s, u"bits"_s, u"items"_s,
                                           u"position"_s}));
    EXPECT_EQ(overlap[u"area"_s].toString(), u"input"_s);
    EXPECT_EQ(overlap[u"position"_s].toInt(), 0);
    EXPECT_TRUE(overlap[u"active"_s].toBool());
    const QJsonArray items = json[u"input"_s][u"items"_s].toArray();
    const QJsonArray pair = overlap[u"items"_s].toArray();
    // `items` in an overlap holds indices into the input item array: the first index points to
    // channel 1's item and the second to channel 2's moved one.
    EXPECT_EQ(items[pair[0].toInt()][u"channel"_s].toInt(), 1);
    EXPECT_EQ(items[pair[1].toInt()][u"channel"_s].toInt(), 2);
    EXPECT_EQ(items[pair[1].toInt()][u"id"_s].toString(), moved.variableId);

    // In text mode the first line describes input byte 0.0, and the last line is a summary whose
    // pair count is not zero.
    result = run({u"map"_s, dir()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("input 0.0, ")) << result.out.toStdString();
    EXPECT_TRUE(lastLine(result.out).startsWith("Bytes used: input ")) << result.out.toStdString();
    EXPECT_FALSE(lastLine(result.out).endsWith("overlapping pairs: 0"));

    // pack rewrites the saved file, prints "saved …", and ends with a summary that reports no
    // overlapping pairs.
    result = run({u"pack"_s, dir()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("saved ")) << result.out.toStdString();
    const QByteArray summary = lastLine(result.out);
    EXPECT_TRUE(summary.endsWith("; overlapping pairs: 0")) << summary.toStdString();
    // After packing, map prints nothing but that same summary line.
    result = run({u"map"_s, dir()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.trimmed(), summary);
}

TEST_F(CliMap, SvgIsWellFormedAndHoldsTheItems)
{
    const QString svg = m_configuration.filePath(u"map.svg"_s);
    const CliRun result = run({u"map"_s, dir(), u"--svg"_s, svg});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // Started from a plain terminal, the picture's application gets a runtime folder of its own.
    EXPECT_FALSE(result.err.contains("XDG_RUNTIME_DIR")) << result.err.toStdString();
    // Collects the trimmed text of every <text> element and the lower-cased fill of every other
    // element. The fill attribute of a <text> element itself is not collected.
    const QByteArray bytes = TestSupport::readFile(svg);
    QXmlStreamReader reader(bytes);
    QStringList texts;
    QSet<QString> fills;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"text")
            texts.append(reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        else if (const QString fill = reader.attributes().value(u"fill"_s).toString();
                 !fill.isEmpty())
            fills.insert(fill.toLower());
    }
    // A malformed document leaves the reader in an error state, which fails here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(texts.contains(u"Input area"_s));
    EXPECT_TRUE(texts.contains(u"Output area"_s));
    // The picture repeats the summary line that ends the printed output.
    EXPECT_TRUE(texts.contains(QString::fromUtf8(lastLine(result.out))));
    // Every channel's colour, and the first item's label.
    for (const QString& colour : {u"#1f77b4"_s, u"#ff7f0e"_s, u"#2ca02c"_s, u"#9467bd"_s,
                                  u"#8c564b"_s, u"#e377c2"_s, u"#17becf"_s, u"#bcbd22"_s})
        EXPECT_TRUE(fills.contains(colour)) << colour.toStdString();
    // The label may be cut short by one final character. For example, a label "Temp…" chopped to
    // "Temp" still matches the name "Temperature".
    const QString firstName = DataMap(*configuration).area(DataMap::Area::Input).items[0].name;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        return !text.isEmpty() && firstName.startsWith(text.chopped(1));
    })) << firstName.toStdString();
}

// Exit status 2 covers a missing folder argument, a missing folder, --svg without a file, an
// unknown option, and an extra argument to pack.
TEST_F(CliMap, BadUsageAndUnreadableInputExitWithTwo)
{
    const QString missing = m_configuration.filePath(u"missing"_s);
    const QStringList cases[] = {{u"map"_s},
                                 {u"map"_s, missing},
                                 {u"map"_s, dir(), u"--svg"_s},
                                 {u"map"_s, dir(), u"--yaml"_s},
                                 {u"pack"_s, dir(), u"1"_s}};
    for (const QStringList& arguments : cases)
        EXPECT_EQ(run(arguments).status, 2) << arguments.join(u' ').toStdString();
    // An unclosed root element makes the saved file unreadable, which gives status 2 rather than
    // 1.
    TestSupport::writeFile(m_configuration.filePath(u"IOLink_SetAccess.xml"_s), "<IO-Link>");
    EXPECT_EQ(run({u"map"_s, dir()}).status, 2);
}

} // namespace
