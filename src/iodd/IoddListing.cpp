#include "iodd/IoddListing.h"

#include "common/TextRules.h"
#include "iodd/IoddDocument.h"
#include "iodd/IoddXml.h"
#include "iodd/TDeviceIdentity.h"

#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <string_view>

using namespace IoddXml;
using namespace IoddDocument;

namespace {

// The version in the schema file name the root names ("... IODD1.1.xsd"): every real IODD states
// it there. The profile revision ("1.1", "1.00" for 1.0.1 files) is the fallback.
QString ioddVersionOf(pugi::xml_node root)
{
    static const QRegularExpression schema(QStringLiteral("IODD(\\d+(?:\\.\\d+)*)\\.xsd"));
    for (const pugi::xml_attribute attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        if (name != "schemaLocation" && !name.ends_with(":schemaLocation"))
            continue;
        const QRegularExpressionMatch match = schema.match(QString::fromUtf8(attribute.value()));
        if (match.hasMatch())
            return match.captured(1);
    }
    const pugi::xml_node revision = child(child(root, "ProfileHeader"), "ProfileRevision");
    if (!revision)
        return {};
    return revisionOf(root) == prPR11 ? QStringLiteral("1.1") : QStringLiteral("1.0.1");
}

IoddPictures::Names picturesOf(pugi::xml_node identity)
{
    TDeviceIdentity names;
    names.FVendorLogo = IoddXml::text(child(identity, "VendorLogo"), "name");
    forEachElement(child(identity, "DeviceVariantCollection"), [&names](pugi::xml_node node) {
        if (!isNamed(node, "DeviceVariant"))
            return;
        auto variant = std::make_unique<TDeviceVariant>();
        variant->FDeviceSymbol = IoddXml::text(node, "deviceSymbol");
        variant->FDeviceIcon = IoddXml::text(node, "deviceIcon");
        names.DeviceVariant_List.push_back(std::move(variant));
    });
    return IoddPictures::of(names);
}

// The text ids as TExtTextCol::Find_ID compares them once read (a-z ignoring case, UTF-16 code
// units), on the raw UTF-8 without making QStrings: the listing compares two ids with every text
// of the file. A byte above 0x7F always gives a unit above 0x7F (a malformed sequence gives
// U+FFFD), so an ASCII id never equals one that is not.
bool sameTextIdIgnoringCase(const char* a, const char* b)
{
    const char* x = a;
    const char* y = b;
    bool ascii = true;
    for (; *x && *y; ++x, ++y) {
        const auto cx = static_cast<unsigned char>(*x);
        const auto cy = static_cast<unsigned char>(*y);
        if (cx >= 0x80 || cy >= 0x80) {
            ascii = false;
            break;
        }
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        if (lower(cx) != lower(cy))
            return false;
    }
    if (ascii)
        return *x == *y;
    if (std::strcmp(x, y) == 0)
        return true;
    const auto isAscii = [](const char* text) {
        for (; *text; ++text) {
            if (static_cast<unsigned char>(*text) >= 0x80)
                return false;
        }
        return true;
    };
    if (isAscii(x) || isAscii(y))
        return false;
    return TextRules::sameTextIgnoringCase(QString::fromUtf8(a), QString::fromUtf8(b));
}

} // namespace

namespace IoddListing {

Entry read(QByteArray bytes, const QString& origin)
{
    pugi::xml_document document;
    const pugi::xml_node root = parseDevice(document, bytes, origin);
    Entry entry;
    entry.StandardDefinitions = standardDefinitionsName(revisionOf(root));
    entry.IoddVersion = ioddVersionOf(root);

    // The two ids as Simple_Decode keeps them: a missing one is empty.
    const pugi::xml_node identity = child(child(root, "ProfileBody"), "DeviceIdentity");
    const pugi::xml_attribute vendorAttribute = attribute(identity, "vendorName");
    const char* vendor = vendorAttribute ? vendorAttribute.value() : nullptr;
    const pugi::xml_attribute deviceAttribute =
        attribute(deviceName(identity, revisionOf(root)), "textId");
    const char* device = deviceAttribute ? deviceAttribute.value() : nullptr;

    // Each shown as GetDesc_ExtTextCol does: the value of the first text with that id, else the
    // id itself.
    const pugi::xml_node primary = child(child(root, "ExternalTextCollection"), "PrimaryLanguage");
    pugi::xml_node vendorText;
    pugi::xml_node deviceText;
    for (pugi::xml_node text = primary.first_child(); text && !(vendorText && deviceText);
         text = text.next_sibling()) {
        if (text.type() != pugi::node_element)
            continue;
        const char* id = attribute(text, "id").value();
        if (!vendorText && sameTextIdIgnoringCase(id, vendor ? vendor : ""))
            vendorText = text;
        if (!deviceText && sameTextIdIgnoringCase(id, device ? device : ""))
            deviceText = text;
    }
    entry.VendorName = vendorText ? IoddXml::text(vendorText, "value") : IoddXml::valueText(vendor);
    entry.DeviceName = deviceText ? IoddXml::text(deviceText, "value") : IoddXml::valueText(device);
    entry.Pictures = picturesOf(identity);
    return entry;
}

} // namespace IoddListing
