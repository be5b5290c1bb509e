#include "compiler/BankCompiler.h"

#include "common/FolderSwap.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "compiler/BankLayout.h"
#include "compiler/CompileSources.h"
#include "compiler/ParGenFields.h"
#include "compiler/TopicRecord.h"
#include "iolink/ChannelElements.h"
#include "iolink/PortLayout.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"

#include <optional>
#include <tuple>
#include <utility>

namespace {

// Null when the file does not exist.
pugi::xml_node loadRoot(pugi::xml_document& document, const std::optional<QByteArray>& bytes,
                        const QString& origin)
{
    if (!bytes)
        return {};
    Xml::loadBuffer(document, *bytes, origin);
    return Xml::firstElement(document);
}

} // namespace

void BankCompiler::Compile_Banks(const CompileSources& sources)
{
    clearBanks();
    m_refused = false;
    try {
        compile(sources);
    } catch (...) {
        clearBanks();
        throw;
    }
    m_compiled = true;
}

void BankCompiler::compile(const CompileSources& sources)
{
    m_block.Reset_Parameter_Block();
    m_mqtt.Reset_Broker_Record();
    m_ioLink.Reset_Channel_Table();

    PortLayout ports;
    {
        pugi::xml_document document;
        if (loadRoot(document, sources.parGen, sources.parGenOrigin)) {
            const ParameterSet parameters = ParGenFile::fromDocument(document);
            const ParGenFields values(parameters, sources.parGenOrigin);
            m_block.Read_Parameters(values);
            m_mqtt.Read_Parameters(values);
            ports = PortLayout::fromVariantPosition(values.variantPosition());
        }
    }
    {
        pugi::xml_document document;
        m_mqtt.Read_Topics(loadRoot(document, sources.mqttSetTopic, sources.mqttSetTopicOrigin),
                           sources.mqttSetTopicOrigin);
    }
    // Never more rows than the topic step reads and checks.
    for (const auto& [list, rows] :
         {std::pair{"MQTT_Publish", m_mqtt.record().Publish_Data.size()},
          std::pair{"MQTT_Subscribe", m_mqtt.record().Subscribe_Data.size()}}) {
        if (rows > std::size_t(TopicRecord::List_Rows)) {
            refuse(QStringLiteral("The list %1 cannot be compiled: it holds %2 rows, but a list "
                                  "has at most %3")
                       .arg(QString::fromLatin1(list))
                       .arg(rows)
                       .arg(TopicRecord::List_Rows));
        }
    }
    m_block.putU32(ParameterBlock::Bank3_Pointer, BankLayout::Bank3_Address);
    {
        pugi::xml_document document;
        m_ioLink.Read_Channels(
            loadRoot(document, sources.ioLinkSetAccess, sources.ioLinkSetAccessOrigin),
            ports.Num_Channels, sources.ioLinkSetAccessOrigin, sources.devices);
    }
    // The converter would take these for ports it does not have.
    if (const QList<int>& extra = m_ioLink.extraChannels(); !extra.isEmpty()) {
        refuse(QStringLiteral("The IO-Link channels %1 are not ports of the chosen converter "
                              "variant but hold settings; remove them in the IO-Link step or "
                              "choose a variant with more ports")
                   .arg(ChannelElements::numbersText(extra)));
    }

    clearBanks();
    m_block.putU32(ParameterBlock::Channel_Count, 0);
    m_block.putU32(ParameterBlock::Bank2_Pointer, BankLayout::Bank2_Address);
    m_block.putU32(ParameterBlock::Web_Image_Pointer, BankLayout::Web_Image_Address);

    // Refused before anything is written: a larger bank would overwrite the next region.
    refuseLongLists();
    for (const auto& [number, size, region] :
         {std::tuple{2, m_ioLink.length(), BankLayout::Bank2_Region},
          std::tuple{3, m_mqtt.length(), BankLayout::Bank3_Region}}) {
        if (size > region) {
            refuse(QStringLiteral("Bank %1 cannot be written: it would take %2 bytes, but the "
                                  "converter has room for %3 bytes; reduce the configuration")
                       .arg(number)
                       .arg(size)
                       .arg(region));
        }
    }

    ByteWriter bank1;
    ByteWriter bank2;
    ByteWriter bank3;
    bank3.reserve(m_mqtt.length());
    m_mqtt.Write_Bank3(BankLayout::Bank3_Address, bank3);
    bank2.reserve(m_ioLink.length());
    m_ioLink.Write_Bank2(BankLayout::Bank2_Address, bank2, m_block);
    // Last: the block's checksum covers the channel count that bank 2 has just stored.
    m_block.Write_Bank1(bank1);
    m_banks = {bank1.bytes(), bank2.bytes(), bank3.bytes()};
}

// The counts of a channel entry are single bytes, while the lists are written whole: a longer
// list would be read by the converter as a different one.
void BankCompiler::refuseLongLists()
{
    for (int channel = 0; channel < BankLayout::Channel_Count; ++channel) {
        const TIO_Link_List_Param_ProcessData& lists = m_ioLink.lists(channel);
        for (const auto& [what, count] :
             {std::pair{"parameters", lists.List_Param.size()},
              std::pair{"process-data-in items", lists.List_ProDataIn.size()},
              std::pair{"process-data-out items", lists.List_ProDataOut.size()}}) {
            if (count > std::size_t(BankLayout::Max_List_Count)) {
                refuse(QStringLiteral("Channel %1 cannot be compiled: it has %2 %3, but at most "
                                      "%4 fit in the converter's channel entry")
                           .arg(channel + 1)
                           .arg(count)
                           .arg(QString::fromUtf8(what))
                           .arg(BankLayout::Max_List_Count));
            }
        }
    }
}

void BankCompiler::refuse(const QString& text)
{
    m_refused = true;
    throw KtError(text);
}

void BankCompiler::clearBanks()
{
    for (QByteArray& bank : m_banks)
        bank.clear();
    m_compiled = false;
}

const QByteArray& BankCompiler::bank(int number) const
{
    Q_ASSERT(number >= 1 && number <= Bank_Count);
    return m_banks[std::size_t(number - 1)];
}

QString BankCompiler::bankFileName(int number)
{
    return QStringLiteral("bank%1.bin").arg(number);
}

QString BankCompiler::bankPath(const QString& confFolder, int number)
{
    return confFolder + QStringLiteral("/bin/") + bankFileName(number);
}

BankCompiler::SavedBanks BankCompiler::Save_Banks(const QString& confFolder) const
{
    if (!m_compiled)
        throw KtError(QStringLiteral("The banks were not compiled; nothing was written"));
    // Bank 1 holds bank 2's channel count, so a bin mixing two compiles misconfigures the
    // converter. The three files are written into a new folder that takes bin's place in one
    // step: stopped at any moment, bin holds the banks of the last finished save or of this one.
    WriteFolder::refuseLinks(confFolder, confFolder + QStringLiteral("/bin"));
    FolderSwap bin(confFolder + QStringLiteral("/bin"));
    SavedBanks saved;
    for (int i = 0; i < Bank_Count; ++i) {
        const QByteArray& bytes = m_banks[std::size_t(i)];
        saved[std::size_t(i)] = {bankPath(confFolder, i + 1), bytes.size()};
        SafeFile file(bin.newFolder() + u'/' + bankFileName(i + 1), saved[std::size_t(i)].path);
        file.write(bytes);
        file.commit();
    }
    bin.commit();
    return saved;
}
