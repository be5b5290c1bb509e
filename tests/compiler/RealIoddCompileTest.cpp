#include "compiler/BankDump.h"
#include "iodd/TComplexDataType.h"
#include "iodd/TDataType.h"
#include "iodd/TEventCollection.h"
#include "iodd/TEventData.h"
#include "iodd/TIODD.h"
#include "iodd/TProcessData.h"
#include "iodd/TProcessDataCollection.h"
#include "iodd/TProfileBody.h"
#include "iodd/TRecordItem.h"
#include "iodd/TVariable.h"
#include "iodd/TVariableCollection.h"

#include "CompilerTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonArray>

#include <variant>

using namespace CompilerTest;

namespace {

struct Device {
    const char* file;
    int bitRate;
    int minCycleTime;
};

// Bit rates and cycle times as the files state them (IODD 1.0.1 files say baudrate).
const Device realDevices[] = {
    {"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml", 3, 10000},
    {"Balluff-BCS_R08RRE-PIM80C-20150206-IODD1.1.xml", 2, 5000},
    {"ifm-000317-20170707-IODD1.0.1.xml", 2, 3000},
    {"Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml", 2, 10000},
    {"ifm-000524-20200609-IODD1.1.xml", 3, 4000},
};

QByteArray attribute(const char* name, const QString& value)
{
    return QByteArray(" ") + name + "=\"" + value.toUtf8() + "\"";
}

// PD_Record elements of the device's first process-data layout, as the IO-Link window writes
// them: one per record item, or one for a simple datum.
QByteArray processDataRecords(const TIODD& iodd, const TProcessDataInOut* data, bool in, int& count)
{
    QByteArray records;
    if (!data)
        return records;
    const TDataType* type = iodd.resolveDataType(data->DataType.get(), false);
    const TComplexDataType* complex = type ? type->ComplexDataType.get() : nullptr;
    if (complex && !complex->Arr_RecItem.empty()) {
        int position = 0;
        for (const auto& entry : complex->Arr_RecItem) {
            const TRecordItem* item = std::get_if<TRecordItem>(&entry);
            if (!item)
                continue;
            const QString subIndex = QString::number(item->SubIndex);
            records += "<PD_Record" + attribute("VariableId", data->Id) +
                       attribute("SubIndex", subIndex) +
                       attribute("BitLength", QStringLiteral("8")) +
                       attribute("Gradient", data->Get_Gradient(iodd, false, in, subIndex)) +
                       attribute("Offset", QStringLiteral("0")) +
                       attribute("UnitCode", QStringLiteral("-1")) +
                       attribute("Position", QString::number(position++)) +
                       attribute("Bit", QStringLiteral("0")) +
                       attribute("BitOffset", QString::number(item->BitOffset)) + "/>";
            ++count;
        }
    } else {
        records += "<PD_Record" + attribute("VariableId", data->Id) +
                   attribute("BitLength", QString::number(data->BitLength)) +
                   attribute("Gradient", data->Get_Gradient(iodd, true, in, QString())) + "/>";
        ++count;
    }
    return records;
}

struct Expected {
    int parameters = 0;
    int in = 0;
    int out = 0;
    int events = 0;
};

QByteArray channelOf(const TIODD& iodd, const char* file, Expected& expected)
{
    QByteArray channel = "<Channel><IODD_File" + attribute("FileName", QString::fromUtf8(file)) +
                         attribute("Pin4Mode", QStringLiteral("IO-Link")) +
                         attribute("TimeOut", QStringLiteral("100")) + "/><Variables>";
    const TDeviceFunction& function = *iodd.ProfileBody->DeviceFunction;
    for (const auto& variable : function.VariableCollection->Var_List) {
        channel += "<Variable Enable=\"True\"" +
                   attribute("Index", QString::number(variable->Index)) + " Time=\"1000\"/>";
        ++expected.parameters;
    }
    channel += "</Variables><ProcessData><processDataCondition>0</processDataCondition>";
    const auto& layouts = function.ProcessDataCollection->ProcessData_List;
    if (!layouts.empty()) {
        channel +=
            "<ProcessDataIn>" +
            processDataRecords(iodd, layouts.front()->ProcessDataIn.get(), true, expected.in) +
            "</ProcessDataIn><ProcessDataOut>" +
            processDataRecords(iodd, layouts.front()->ProcessDataOut.get(), false, expected.out) +
            "</ProcessDataOut>";
    }
    channel += "</ProcessData><Events>";
    for (const auto& event : function.EventCollection->Event_List) {
        channel += "<Event Enable=\"True\"" + attribute("Code", QString::number(event->Code)) +
                   " TimeOut=\"1000\" Position=\"0\" Bit=\"0\"/>";
        ++expected.events;
    }
    return channel + "</Events></Channel>";
}

TEST(RealIoddCompile, ChannelsOfRealDevicesCompileWithTheirBitRateAndCycleTime)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/std");
    const QString folder = TestSupport::sharedPath(QStringLiteral("iodd/iodd"));
    const QString standard = TestSupport::sharedPath(QStringLiteral("iodd/std")) + u'/';

    QByteArray channels;
    std::vector<Expected> expected;
    for (const Device& device : realDevices) {
        TIODD iodd;
        iodd.FStandardDef_Path = standard;
        iodd.Decode_IODD(folder + u'/' + QString::fromUtf8(device.file), false);
        expected.emplace_back();
        channels += channelOf(iodd, device.file, expected.back());
    }
    const Banks banks = compile(
        std::nullopt, "<IO-Link><IO-Link_Channels>" + channels + "</IO-Link_Channels></IO-Link>",
        std::nullopt, DevicePhysicalLayer::fromIoddFolder(folder, standard));

    const BankDump dump = BankDump::decode(2, banks.bank2);
    ASSERT_TRUE(dump.verified()) << dump.problems().join(u'\n').toStdString();
    const QJsonArray entries = dump.json()[u"channels"].toArray();
    ASSERT_EQ(entries.size(), qsizetype(std::size(realDevices)));
    int withProcessData = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Device& device = realDevices[i];
        const QJsonObject entry = entries[i].toObject();
        EXPECT_EQ(entry[u"channel"].toInt(), i + 1) << device.file;
        EXPECT_EQ(entry[u"bit_rate"].toInt(), device.bitRate) << device.file;
        EXPECT_EQ(entry[u"min_cycle_time"].toInt(), device.minCycleTime) << device.file;
        EXPECT_EQ(entry[u"parameter_count"].toInt(), expected[i].parameters) << device.file;
        EXPECT_EQ(entry[u"process_data_in_count"].toInt(), expected[i].in) << device.file;
        EXPECT_EQ(entry[u"process_data_out_count"].toInt(), expected[i].out) << device.file;
        EXPECT_EQ(entry[u"event_count"].toInt(), expected[i].events) << device.file;
        withProcessData += expected[i].in > 1 ? 1 : 0;
    }
    EXPECT_GE(withProcessData, 2) << "record process data of several devices";
    EXPECT_EQ(u32(banks.bank1, 0x5F4), quint32(std::size(realDevices)));
}

} // namespace
