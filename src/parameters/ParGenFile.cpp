#include "parameters/ParGenFile.h"

#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "parameters/ParameterKeys.h"

#include <QFileInfo>

namespace ParGenFile {

ParameterSet read(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    pugi::xml_document document;
    Xml::load(document, path);
    return fromDocument(document);
}

ParameterSet fromDocument(const pugi::xml_document& document)
{
    ParameterSet parameters;
    const pugi::xml_node root = Xml::firstElement(document);
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const ParameterKeys::Info& info = ParameterKeys::info(key);
        if (!info.isRead())
            continue;
        const pugi::xml_node element = root.child(info.name);
        if (element)
            parameters.setValue(key, QString::fromUtf8(element.child_value()));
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
        const QString text =
            info.writesDefault() ? QString::fromLatin1(info.defaultText) : parameters.value(key);
        Xml::appendTextElement(root, info.name, text);
    }
    return Xml::bytes(document, Xml::Declaration::Omit);
}

void write(const ParameterSet& parameters, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    WriteFolder::refuseLinks(folder, folder);
    SafeFile::writeAll(path, bytes(parameters));
}

} // namespace ParGenFile
