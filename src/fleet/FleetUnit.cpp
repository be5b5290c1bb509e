/*
 * Makes a unit's files from the fleet's template. templateFiles reads the template's tree once
 * into a map from relative path to bytes. It skips what a unit makes for itself or what only the
 * template holds, and throws on any link. files then copies that map for one sheet row and
 * rewrites only ParGen.xml with the row's parameters, and MQTT_Set_Topic.xml with its topic
 * prefix. Both rewrites parse the XML and write it anew, leaving every other file byte for byte as
 * the template holds it.
 */
#include "fleet/FleetUnit.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/NativeFiles.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "fleet/FleetRecord.h"
#include "fleet/FleetSheet.h"
#include "fleet/FleetTexts.h"
#include "mqtt/TopicColumns.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "texts/TextTable.h"

#include <QDir>

namespace FleetUnit {

namespace {

const QString parGenName = QStringLiteral("ParGen.xml");
const QString topicsName = QStringLiteral("MQTT_Set_Topic.xml");

// What a unit never takes from the template: what the unit's own compile and updates make
// there (in any letter case, as Windows finds them), and what belongs to the template alone.
bool leftOut(const QString& relativePath)
{
    // The whole relative path is compared, so only "bin" and "flashed" at the top are left out,
    // while a "sub/bin" is kept. Temporary names are checked on the last part at any depth.
    const auto is = [&](QStringView name) {
        return relativePath.compare(name, Qt::CaseInsensitive) == 0;
    };
    return is(u"bin") || is(u"flashed") || is(FleetRecord::FileName) ||
           FileNames::isTemporaryName(relativePath.section(u'/', -1));
}

class TemplateReader final {
public:
    TemplateReader(const QString& templateFolder, const TextTable& texts)
        : m_top(QDir::cleanPath(templateFolder))
        , m_texts(texts)
    {}

    Files read()
    {
        Files files;
        // The template folder itself is checked, so a template that is a link is refused as well.
        refuseLink(m_top);
        readFolder(QString(), files);
        return files;
    }

private:
    void readFolder(const QString& relativeFolder, Files& files) const
    {
        const QString folder = relativeFolder.isEmpty() ? m_top : m_top + u'/' + relativeFolder;
        // Hidden and system entries are included, so dot files are copied too. Sorting by name
        // keeps the walk's order steady.
        const QStringList names = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            const QString relative = relativeFolder.isEmpty() ? name : relativeFolder + u'/' + name;
            if (leftOut(relative))
                continue;
            const QString path = folder + u'/' + name;
            // Only a folder is walked into. Any other kind, including one whose status could not
            // be read, is read as a file.
            if (refuseLink(path) == NativeFiles::Kind::Folder)
                readFolder(relative, files);
            else
                files.emplace(relative, FileBytes::read(path));
        }
    }

    NativeFiles::Kind refuseLink(const QString& path) const
    {
        int error = 0;
        const std::optional<NativeFiles::Status> status =
            NativeFiles::status(NativeFiles::fromQString(path), error);
        if (status && status->kind == NativeFiles::Kind::Link)
            throw KtError(
                TextFormat::printf(m_texts.text(FleetTexts::Link), ShownText::path(path)));
        return status ? status->kind : NativeFiles::Kind::Other;
    }

    QString m_top;
    const TextTable& m_texts;
};

QByteArray parGenBytes(const QByteArray& bytes, const QString& origin, const FleetRow& row)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, bytes, origin);
    ParameterSet parameters = ParGenFile::fromDocument(document);
    // The row's parameters are set in the sheet's column order; a column cannot repeat, so each
    // key is set once.
    for (const auto& [key, value] : row.parameters)
        parameters.setValue(key, value);
    // The prefix is applied after the parameters. If a row also sets one of these two topics, the
    // prefix replaces that value's first level too.
    if (row.topicPrefix) {
        for (const ParameterKey key :
             {ParameterKey::MQTT_Will_Topic_Name, ParameterKey::MQTT_Connection_Topic_Name}) {
            parameters.setValue(key, withTopicPrefix(parameters.value(key), *row.topicPrefix));
        }
    }
    return ParGenFile::bytes(parameters);
}

QByteArray topicBytes(const QByteArray& bytes, const QString& origin, const QString& prefix)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, bytes, origin);
    TopicFile::Content content = TopicFile::fromDocument(document, origin);
    // A faulty file goes as it is: the unit's check then refuses it as it refuses the
    // template, where a rewrite would drop the rows after the fault.
    if (!content.error.isEmpty())
        return bytes;
    for (TopicList* list : {&content.publish, &content.subscribe}) {
        // Only the used rows are rewritten, so the rows after them keep what they hold.
        const int used = list->usedRows();
        for (int r = 0; r < used; ++r) {
            list->setCell(r, TopicColumns::Topic,
                          withTopicPrefix(list->cell(r, TopicColumns::Topic), prefix));
        }
    }
    return TopicFile::bytes(content.publish, content.subscribe);
}
} // namespace

Files templateFiles(const QString& templateFolder, const TextTable& texts)
{
    return TemplateReader(templateFolder, texts).read();
}

Files files(const Files& templateFiles, const QString& templateFolder, const FleetRow& row)
{
    // Each unit gets its own copy, so the map read once from the template is shared by every row.
    Files files = templateFiles;
    const QString top = QDir::cleanPath(templateFolder) + u'/';
    // A row that sets nothing leaves ParGen.xml as the template's bytes, with no parse and no
    // rewrite.
    if (const auto parGen = files.find(parGenName);
        parGen != files.end() && (!row.parameters.isEmpty() || row.topicPrefix)) {
        parGen->second = parGenBytes(parGen->second, top + parGenName, row);
    }
    if (const auto topics = files.find(topicsName); topics != files.end() && row.topicPrefix)
        topics->second = topicBytes(topics->second, top + topicsName, *row.topicPrefix);
    return files;
}

QString withTopicPrefix(const QString& topic, const QString& prefix)
{
    // A topic that ends the list is returned unchanged.
    if (TopicList::endsList(topic))
        return topic;
    // Everything before the first slash is replaced: "plant/unit/state" with prefix "north" gives
    // "north/unit/state". A topic with no slash, such as "state", becomes "north".
    const qsizetype slash = topic.indexOf(u'/');
    return slash < 0 ? prefix : prefix + topic.mid(slash);
}

} // namespace FleetUnit
