// kt40512-sim on a configuration as a user makes it: real devices placed, their input data picked
// into publish topics, run against a mosquitto broker of the test's own on 127.0.0.1.

#include "SimTestSupport.h"
#include "support/MosquittoBroker.h"
#include "support/SimProcess.h"

#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PlacedData.h"
#include "iolink/PortLayout.h"
#include "mqtt/TopicFile.h"
#include "mqtt/TopicList.h"
#include "mqtt/TopicPick.h"
#include "sim/AreaValue.h"
#include "sim/DataArea.h"
#include "sim/DeviceRamp.h"
#include "sim/SimBanks.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int Run_Seconds = 3;
// More device steps than a run of that length can take (one each 100 ms).
constexpr quint64 Most_Steps = Run_Seconds * 10 + 30;

// One picked publish row and the payloads the simulated devices can make it carry.
struct Publication {
    QString topic;
    AreaValue::DataType type = AreaValue::DataType::Int;
    qint64 position = 0;
    int dimension = 0;
    QSet<QByteArray> payloads; // in the form of sense()
};

// A device's item written into the input area as the converter holds it: big-endian, the value
// in the lowest bits (none above 64); below 8 bits at its bit in one byte, the byte's other bits
// kept. Worked out here, not by the simulator, so that a wrong place or byte order shows.
void writeItem(QByteArray& area, const TIO_Link_Process_Data& item, quint64 value)
{
    const quint64 mask = item.bit_length >= 64 ? ~quint64(0) : (quint64(1) << item.bit_length) - 1;
    value &= mask;
    if (item.bit_length < 8) {
        const quint8 bits = quint8(mask << item.Bit);
        area[item.Position] = char((quint8(area[item.Position]) & ~bits) | (value << item.Bit));
        return;
    }
    const int length = int(item.bit_length + 7) / 8;
    for (int i = 0; i < length; ++i)
        area[item.Position + length - 1 - i] = char(i < 8 ? value >> (8 * i) : 0);
}

// What a payload of the type says, in a form to compare: Int and Base64 as their text, a Float
// as the bits of the binary32 it reads as. Empty when the type has no such form here.
QByteArray sense(AreaValue::DataType type, const QByteArray& payload)
{
    if (type != AreaValue::DataType::Float)
        return type == AreaValue::DataType::String ? QByteArray() : payload;
    bool number = false;
    const float value = float(payload.toDouble(&number));
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return number ? "float " + QByteArray::number(bits) : QByteArray();
}

// The payload those bytes make for an empty template, in the form of sense().
QByteArray expectedSense(AreaValue::DataType type, const QByteArray& bytes)
{
    quint64 unsignedValue = 0;
    for (const char byte : bytes)
        unsignedValue = (unsignedValue << 8) | quint8(byte);
    switch (type) {
    case AreaValue::DataType::Int: {
        const int unused = 64 - 8 * int(bytes.size()); // the sign from the first byte
        return QByteArray::number(qint64(unsignedValue << unused) >> unused);
    }
    case AreaValue::DataType::Float:
        return bytes.size() == 4 ? "float " + QByteArray::number(unsignedValue) : QByteArray();
    case AreaValue::DataType::Base64:
        return bytes.toBase64();
    default:
        return {};
    }
}

class RealDevicesSimTest : public testing::Test {
protected:
    void SetUp() override
    {
        KT_REQUIRE_MOSQUITTO();
        KT_REQUIRE_SHARED("iodd/iodd");
        KT_REQUIRE_SHARED("iodd/std");
        folder = dir.filePath(u"Plant"_s);
        appDir = dir.filePath(u"app"_s);
        ASSERT_TRUE(QDir().mkpath(folder + u"/IODD"_s));
        ASSERT_TRUE(QDir().mkpath(appDir));
        ASSERT_TRUE(
            QFile::link(TestSupport::sharedPath(u"iodd/std"_s), appDir + u"/IOLink_StaDef"_s));
    }

    IoLinkConfiguration::Folders folders() const
    {
        return {folder, TestSupport::sharedPath(u"iodd/iodd"_s), appDir + u"/IOLink_StaDef/"_s};
    }

    QTemporaryDir dir;
    QString folder;
    QString appDir;
};

TEST_F(RealDevicesSimTest, EveryPickedInputTopicCarriesWhatTheDevicesWrote)
{
    SimTest::writeParGen(folder, {});
    const QString parGen = folder + u"/ParGen.xml"_s;
    const QString setAccess = folder + u"/IOLink_SetAccess.xml"_s;
    {
        // Floats with status bits in their bytes, a 28-byte octet string, a 12-bit value, and a
        // device with data in both areas.
        IoLinkConfiguration configuration(PortLayout::fromParGen(parGen), folders());
        const QStringList devices{u"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml"_s,
                                  u"ifm-0003C7-20190125-IODD1.1.xml"_s,
                                  u"Balluff-BCS_R08RRE-PIM80C-20150206-IODD1.1.xml"_s,
                                  u"IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml"_s};
        for (int k = 1; k <= devices.size(); ++k) {
            ASSERT_EQ(configuration.Insert_IODD_File(k, devices[k - 1]),
                      IoLinkConfiguration::InsertResult::Inserted);
            configuration.setPin4Mode(k, TChannel_IOLink::IOLink);
        }
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(setAccess);
    }
    const PlacedData::Reading placed =
        PlacedData::read(parGen, setAccess, folders(), DataMap::Area::Input);
    ASSERT_EQ(placed.status, PlacedData::Reading::Status::Read) << placed.error.toStdString();
    ASSERT_GT(placed.items.size(), 20u);
    TopicList publish(TopicListKind::Publish);
    const TopicPick::Filled filled =
        TopicPick::fill(publish.rows(), TopicListKind::Publish, 0, placed.items,
                        TopicPick::DefaultPattern, u"Plant"_s);
    ASSERT_EQ(filled.rows, int(placed.items.size()));
    TopicFile::write(publish, TopicList(TopicListKind::Subscribe),
                     folder + u"/MQTT_Set_Topic.xml"_s);

    // The ramps the simulator runs are those of the compiled bank 2.
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(folder, folders().IOLink_StaDef_Folder));
    TextTable texts;
    texts.Fill_Default_Texts();
    const SimBanks banks =
        SimBanks::decode({compiler.bank(1), compiler.bank(2), compiler.bank(3)}, texts);
    ASSERT_FALSE(banks.refusal);
    std::vector<Publication> publications(placed.items.size());
    for (std::size_t i = 0; i < publications.size(); ++i) {
        Publication& p = publications[i];
        p.topic = publish.cell(int(i), TopicColumns::Topic);
        p.type = *AreaValue::fromName(publish.cell(int(i), TopicColumns::DataType));
        p.position = publish.cell(int(i), TopicColumns::Position).toLongLong();
        p.dimension = publish.cell(int(i), TopicColumns::Dimension).toInt();
    }
    QByteArray area(DataArea::Size, '\0');
    for (quint64 step = 0; step <= Most_Steps; ++step) {
        for (const BankDump::Channel& channel : banks.channels) {
            for (const TIO_Link_Process_Data& item : channel.lists.List_ProDataIn)
                writeItem(area, item, DeviceRamp::value(item, step));
        }
        for (Publication& p : publications)
            p.payloads.insert(expectedSense(p.type, area.mid(p.position, p.dimension)));
    }
    for (const Publication& p : publications)
        ASSERT_FALSE(p.payloads.contains(QByteArray())) << p.topic.toStdString();

    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    TestSupport::Subscriber live(broker, u"Plant/#"_s);
    SimTest::Sim sim({folder, u"--app-dir"_s, appDir, u"--broker"_s, broker.address(),
                      u"--duration"_s, QString::number(Run_Seconds)});
    EXPECT_EQ(sim.finish(), 0) << sim.err().data();
    ASSERT_TRUE(sim.out().contains("\"event\":\"connected\"")) << sim.err().data();
    EXPECT_FALSE(sim.out().contains("\"event\":\"error\"")) << sim.out().data();
    // The last messages are on their way once the simulator ended; its last publish event is
    // the last message sent.
    const QByteArray lastTopic =
        sim.out().mid(sim.out().lastIndexOf("\"topic\":\"") + 9).split('"').first();
    EXPECT_TRUE(live.waitFor(lastTopic));

    QHash<QString, QList<const Publication*>> byTopic;
    for (const Publication& p : publications)
        byTopic[p.topic].append(&p);
    QSet<QString> arrived;
    for (const QByteArray& line : live.output().split('\n')) {
        // "topic retained qos payload"
        const QList<QByteArray> fields = line.split(' ');
        const QString topic = QString::fromUtf8(fields.first());
        if (fields.size() < 4 || !byTopic.contains(topic))
            continue;
        const QByteArray payload = fields.mid(3).join(' ');
        arrived.insert(topic);
        const bool expected =
            std::any_of(byTopic[topic].begin(), byTopic[topic].end(), [&](const Publication* p) {
                return p->payloads.contains(sense(p->type, payload));
            });
        EXPECT_TRUE(expected) << topic.toStdString() << " carried " << payload.data();
    }
    for (const Publication& p : publications)
        EXPECT_TRUE(arrived.contains(p.topic)) << p.topic.toStdString() << " never arrived";
}

} // namespace
