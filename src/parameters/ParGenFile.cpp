#include "parameters/ParGenFile.h"

#include "common/ProductIdentity.h"
#include "common/TextRules.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "parameters/ParameterKeys.h"

#include <QFileInfo>

namespace ParGenFile {

namespace {
using ParameterKeys::ReadRule;

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString indexText(const QString& stored, const ParameterKeys::Info& info)
{
    const int position = TextRules::readWholeNumber(stored).value_or(info.indexFallback);
    return position >= 0 && position < info.choices ? QString::number(position)
                                                    : QStringLiteral("-1");
}

QString variantText(const QString& stored)
{
    for (const QString& code : ParameterKeys::variantCodes()) {
        if (TextRules::sameTextIgnoringCase(code, stored))
            return code;
    }
    return ParameterKeys::variantCodes().constFirst();
}

// The value a stored text stands for, by the key's rule.
QString readValue(const QString& stored, const ParameterKeys::Info& info)
{
    switch (info.rule) {
    case ReadRule::AsText:
        return stored;
    case ReadRule::FlagExact:
        return flagText(stored == u"1");
    case ReadRule::FlagInteger:
        return flagText(TextRules::readWholeNumber(stored) == 1);
    case ReadRule::Index:
        return indexText(stored, info);
    case ReadRule::Variant:
        return variantText(stored);
    case ReadRule::NotRead:
    case ReadRule::HiddenField:
        break;
    }
    Q_UNREACHABLE();
}
} // namespace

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
        if (info.rule == ReadRule::NotRead || info.rule == ReadRule::HiddenField)
            continue;
        const pugi::xml_node element = root.child(info.name);
        if (element)
            parameters.setValue(key, readValue(QString::fromUtf8(element.child_value()), info));
    }
    return parameters;
}

void write(const ParameterSet& parameters, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    WriteFolder::refuseLinks(folder, folder);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Par_Gen");
    Xml::appendVersionComment(document, ProductIdentity::SW_Version);
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const ParameterKeys::Info& info = ParameterKeys::info(key);
        const QString text = info.rule == ReadRule::NotRead ? QString::fromLatin1(info.defaultText)
                                                            : parameters.value(key);
        Xml::appendTextElement(root, info.name, text);
    }
    Xml::save(document, path, Xml::Declaration::Omit);
}

} // namespace ParGenFile
