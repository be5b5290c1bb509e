#include "configuration/ConfigurationFolder.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "configuration/FolderSources.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkFolder.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/PublishTriggers.h"
#include "mqtt/TopicCheck.h"
#include "mqtt/TopicCoverage.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParameterCheck.h"
#include "state/AppState.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// The places the topic window admits in both areas.
constexpr int TopicAreaBytes = 1440;

CheckResult refusedWith(Message error)
{
    return {false, {std::move(error)}};
}

// A list row the topic check never reads (one with no topic, or one after it) would still be
// sent: the compiler takes every row of the file.
std::optional<Message> uncheckedTopicRows(const TopicFile::Content& topics, const TextTable& texts)
{
    for (const TopicList* list : {&topics.publish, &topics.subscribe}) {
        const int used = list->usedRows();
        if (topics.fileRows(*list) > used) {
            return Message::error(TextFormat::format(
                texts.text(3533),
                {list->kind() == TopicListKind::Publish ? QStringLiteral("MQTT Publish")
                                                        : QStringLiteral("MQTT Subscribe"),
                 qint64(used + 1), qint64(topics.fileRows(*list))}));
        }
    }
    return std::nullopt;
}

// The first record that IOLink_SetAccess.xml sends otherwise than the configuration the
// IO-Link check saw (its values written by the tool itself): a value the check read from the
// device's IODD but the compiler from the file, or a default the two read differently.
std::optional<Message> disagreement(const IoLinkBank& sent, const IoLinkConfiguration& checked,
                                    const DevicePhysicalLayer::Source& devices,
                                    const TextTable& texts)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, checked.fileBytes(), QStringLiteral("IOLink_SetAccess.xml"));
    IoLinkBank seen;
    seen.Reset_Channel_Table();
    seen.Read_Channels(Xml::firstElement(document), checked.Num_Channels(),
                       QStringLiteral("IOLink_SetAccess.xml"), devices);
    const std::array<int, 4> listTitles{1215, 1249, 1250, 1716};
    for (int channel = 0; channel < BankLayout::Channel_Count; ++channel) {
        const IoLinkBank::ChannelRecords a = sent.channelRecords(channel);
        const IoLinkBank::ChannelRecords b = seen.channelRecords(channel);
        const auto differs = [&](int title, qint64 record) {
            return Message::error(TextFormat::format(
                texts.text(1767), {qint64(channel + 1), texts.text(title), record}));
        };
        // The lists first: the entry counts their records, and a record is the better lead.
        for (std::size_t list = 0; list < a.lists.size(); ++list) {
            const QList<QByteArray>& x = a.lists[list];
            const QList<QByteArray>& y = b.lists[list];
            const auto mismatch = std::mismatch(x.cbegin(), x.cend(), y.cbegin(), y.cend());
            if (mismatch.first != x.cend() || mismatch.second != y.cend())
                return differs(listTitles[list], mismatch.first - x.cbegin() + 1);
        }
        if (a.entry != b.entry)
            return differs(1210, channel + 1);
    }
    return std::nullopt;
}
} // namespace

ConfigurationFolder::ConfigurationFolder(const QString& confFolder, const QString& appFolder)
    : m_confFolder(QDir::cleanPath(confFolder))
    , m_appFolder(appFolder)
{}

std::optional<Message> ConfigurationFolder::Check::refusal() const
{
    for (const CheckResult* result : {&parameters, &ioLink, &topics, &bank3, &compile}) {
        if (result->passed)
            continue;
        // The error that ended the check follows its warnings.
        const auto error = std::find_if(
            result->messages.crbegin(), result->messages.crend(),
            [](const Message& message) { return message.kind == Message::Kind::Error; });
        if (error != result->messages.crend())
            return *error;
    }
    return std::nullopt;
}

CompileSources ConfigurationFolder::sources() const
{
    return FolderSources::read(m_confFolder,
                               AppState::forFolder(m_confFolder, m_appFolder).IOLink_StaDef_Folder);
}

ConfigurationFolder::Check ConfigurationFolder::check(const TextTable& texts,
                                                      QChar decimalSeparator) const
{
    const CompileSources read = sources();
    const ParameterSet parameters = FolderSources::parameters(read);
    const IoLinkFolder ioLink(m_confFolder, m_appFolder, read.parGen, read.ioLinkSetAccess);
    const TopicFile::Content topics = FolderSources::topics(read);
    return check({parameters, ioLink.configuration(), topics, read}, texts, decimalSeparator);
}

ConfigurationFolder::Check ConfigurationFolder::check(const Contents& contents,
                                                      const TextTable& texts,
                                                      QChar decimalSeparator) const
{
    const IoLinkConfiguration& ioLink = contents.ioLink;
    const TopicFile::Content& topics = contents.topics;
    Check check;
    // The parameters' defaults are the window's, not a converter's: a configuration compiles
    // only once its parameters were saved.
    check.parameters = contents.sources.parGen ? Controllo_Dati(contents.parameters, texts)
                                               : refusedWith(Message::error(texts.text(3707)));
    check.ioLink = IoLinkCheck::Check_Configuration(ioLink, texts, decimalSeparator);
    if (!topics.error.isEmpty()) {
        check.topics = refusedWith(Message::error(topics.error));
        return check;
    }
    if (const std::optional<Message> unchecked = uncheckedTopicRows(topics, texts))
        check.topics = refusedWith(*unchecked);
    else
        check.topics =
            Controllo_dati(topics.publish, topics.subscribe, TopicAreaBytes, TopicAreaBytes, texts);
    // Without the file every channel is a fresh one: every topic would be warned about.
    if (check.topics.passed && contents.sources.ioLinkSetAccess) {
        const DataMap map(ioLink);
        if (const std::optional<Message> warning = TopicCoverage::warning(
                TopicCoverage::findings(topics.publish, topics.subscribe, map), map, texts))
            check.topics.messages.append(*warning);
    }
    PublishTriggers::addWarning(check.topics, topics.publish, texts);
    Bank3Room room;
    room.readParameters(contents.sources.parGen ? &contents.parameters : nullptr,
                        contents.sources.parGenOrigin);
    room.setList(topics.publish);
    room.setList(topics.subscribe);
    check.bank3Bytes = room.length();
    if (!room.fits()) {
        check.bank3 = refusedWith(
            Message::error(TextFormat::printf(texts.text(3532), room.length(), Bank3Room::Region)));
    }
    if (!check.passed())
        return check;

    // The devices as the IO-Link check saw them: from the copies its configuration was built of.
    CompileSources compiled = contents.sources;
    compiled.devices = DevicePhysicalLayer::fromBytes(
        ioLink.copiesRead(), ioLink.folders().Conf_Folder + QStringLiteral("/IODD"),
        contents.sources.devices);
    try {
        check.banks.Compile_Banks(compiled);
    } catch (const KtError& error) {
        check.compile =
            refusedWith(Message::error(TextFormat::format(texts.text(1768), {error.text()})));
        return check;
    }
    if (const std::optional<Message> differs =
            disagreement(check.banks.ioLinkBank(), ioLink, compiled.devices, texts)) {
        check.compile = refusedWith(*differs);
        check.banks = BankCompiler();
    }
    return check;
}

std::optional<DataMap> ConfigurationFolder::placements() const
{
    if (!QFileInfo::exists(AppState::forFolder(m_confFolder, m_appFolder).File_IOLink_SetAccess))
        return std::nullopt;
    const IoLinkFolder folder(m_confFolder, m_appFolder);
    return DataMap(folder.configuration());
}

std::function<std::optional<DataMap>()> ConfigurationFolder::openPlacements(const AppState& state)
{
    return
        [&state] { return ConfigurationFolder(state.Conf_Folder, state.Exe_Folder).placements(); };
}
