/*
 * Reads and writes ParGen.xml as a ParameterSet. Reading loads the document through Xml and keeps,
 * for each key that someone reads, the text of its first element under the root. Writing emits
 * every key in ParameterKey order under a Par_Gen root, adds the version comment, and stores the
 * bytes through SafeFile after the folder check.
 */
#include "parameters/ParGenFile.h"

#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "parameters/ParameterKeys.h"

#include <QFileInfo>

#include <array>
#include <string_view>
#include <unordered_map>

namespace {
// The keys read from ParGen.xml by their element names.
const std::unordered_map<std::string_view, ParameterKey>& readKeys()
{
    // Built once on first use; the string_view keys point at the table's static element names.
    // NotRead keys are left out, so their elements are skipped when reading.
    static const auto keys = [] {
        std::unordered_map<std::string_view, ParameterKey> byName;
        for (int k = 0; k < ParameterKeyCount; ++k) {
            const ParameterKeys::Info& info = ParameterKeys::info(ParameterKey(k));
            if (info.isRead())
                byName.emplace(info.name, ParameterKey(k));
        }
        return byName;
    }();
    return keys;
}
} // namespace

namespace ParGenFile {

ParameterSet read(const QString& path)
{
    // A missing file is not an error: a default-constructed set already holds every default.
    if (!QFileInfo::exists(path))
        return {};
    pugi::xml_document document;
    Xml::load(document, path);
    return fromDocument(document);
}

ParameterSet fromDocument(const pugi::xml_document& document)
{
    // One pass over the root's children, each key taking its first element as a search by name
    // would find it: a search for each of the keys compared every key with every element.
    ParameterSet parameters;
    std::array<bool, ParameterKeyCount> found{};
    for (pugi::xml_node node = Xml::firstElement(document).first_child(); node;
         node = node.next_sibling()) {
        const auto known = readKeys().find(std::string_view(node.name()));
        // Unknown elements and any repeat of a key already taken are skipped, so the first
        // occurrence wins; keys with no element keep the defaults from the constructor.
        if (known == readKeys().end() || found[std::size_t(known->second)])
            continue;
        found[std::size_t(known->second)] = true;
        parameters.setValue(known->second, QString::fromUtf8(node.child_value()));
    }
    return parameters;
}

QByteArray bytes(const ParameterSet& parameters)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Par_Gen");
    Xml::appendVersionComment(document, ProductIdentity::SW_Version);
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const ParameterKeys::Info& info = ParameterKeys::info(key);
        // Fixed and NotRead keys are written with their table default whatever the set holds, so a
        // hand edit to them is replaced on the next save.
        const QString text =
            info.writesDefault() ? QString::fromLatin1(info.defaultText) : parameters.value(key);
        Xml::appendTextElement(root, info.name, text);
    }
    return Xml::bytes(document, Xml::Declaration::Omit);
}

void write(const ParameterSet& parameters, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    // Runs on the target's folder before SafeFile writes anything.
    WriteFolder::refuseLinks(folder, folder);
    SafeFile::writeAll(path, bytes(parameters));
}

} // namespace ParGenFile
