#include "iodd/IoddReader.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "common/TextRules.h"
#include "common/Xml.h"
#include "iodd/IoddXml.h"
#include "iodd/StandardDefinitionsCache.h"
#include "iodd/TDeviceIdentity.h"
#include "iodd/TIODD.h"
#include "texts/TextTable.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

using namespace IoddXml;

namespace {

void parse(pugi::xml_document& document, QByteArray& bytes, const QString& origin)
{
    // In place: the tree points into `bytes`, which outlives the document.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), pugi::parse_default);
    if (!result) {
        throw KtError(QStringLiteral("The file \"%1\" is not well-formed XML: %2 at byte %3")
                          .arg(ShownText::path(origin), QString::fromUtf8(result.description()))
                          .arg(result.offset));
    }
}

std::optional<TActualSimpleDataType> simpleTypeOf(const char* xsiType)
{
    struct Name {
        const char* lower;
        TActualSimpleDataType type;
    };
    static constexpr Name names[] = {
        {"booleant", asdtBooleanT}, {"uintegert", asdtUIntegerT},
        {"integert", asdtIntegerT}, {"float32t", asdtFloat32T},
        {"stringt", asdtStringT},   {"octetstringt", asdtOctetStringT},
        {"timet", asdtTimeT},       {"timespant", asdtTimeSpanT},
    };
    for (const Name& name : names) {
        if (trimmedEqualsAnyCase(xsiType, name.lower))
            return name.type;
    }
    return std::nullopt;
}

template <typename Read> void forEachElement(pugi::xml_node parent, Read read)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            read(node);
    }
}

TProfileRevision revisionOf(pugi::xml_node root)
{
    const pugi::xml_node revision = child(child(root, "ProfileHeader"), "ProfileRevision");
    return std::strcmp(revision.child_value(), "1.1") == 0 ? prPR11 : prPR10;
}

// IODD 1.0.1 names a variant by ProductName and ProductText where 1.1 writes Name and
// Description, and has no DeviceName: its device goes by the name of its first variant. A 1.1
// file is read by its own elements alone.
pugi::xml_node variantName(pugi::xml_node variant, TProfileRevision revision)
{
    const pugi::xml_node name = child(variant, "Name");
    return name || revision == prPR11 ? name : child(variant, "ProductName");
}

pugi::xml_node variantDescription(pugi::xml_node variant, TProfileRevision revision)
{
    const pugi::xml_node description = child(variant, "Description");
    return description || revision == prPR11 ? description : child(variant, "ProductText");
}

pugi::xml_node deviceName(pugi::xml_node identity, TProfileRevision revision)
{
    const pugi::xml_node name = child(identity, "DeviceName");
    if (name || revision == prPR11)
        return name;
    return variantName(child(child(identity, "DeviceVariantCollection"), "DeviceVariant"),
                       revision);
}

// The length in octets as bits; a length whose bits do not fit counts as unreadable.
int fixedLengthInBits(const char* fixedLength)
{
    const qint64 bits = qint64(valueWholeNumberOr(fixedLength, 0)) * 8;
    if (bits > std::numeric_limits<int>::max() || bits < std::numeric_limits<int>::min())
        return 0;
    return int(bits);
}

// The first element of the parsed bytes, checked to be a device description.
pugi::xml_node parseDevice(pugi::xml_document& document, QByteArray& bytes, const QString& origin)
{
    parse(document, bytes, origin);
    const pugi::xml_node root = Xml::firstElement(document);
    if (!isNamed(root, "IODevice")) {
        throw KtError(QStringLiteral("The file \"%1\" is not an IODD device description: its root "
                                     "element is <%2>, not <IODevice>.")
                          .arg(ShownText::path(origin), QString::fromUtf8(root.name())));
    }
    return root;
}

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

const QString& standardDefinitionsName(TProfileRevision revision)
{
    return revision == prPR11 ? TIODD::StandardDefinitions11 : TIODD::StandardDefinitions101;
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

// The number of child elements: lists are sized once instead of growing step by step, each
// step moving what was read so far.
std::size_t elementCount(pugi::xml_node parent)
{
    std::size_t count = 0;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        count += node.type() == pugi::node_element;
    return count;
}

// A reference kind of one menu entry, filled where it stands in the menu's list.
template <typename Reference> Reference& appendReference(TMenu& menu)
{
    return std::get<Reference>(
        menu.MenuVariableRef_List.emplace_back(std::in_place_type<Reference>));
}

} // namespace

QString IoddReader::text(pugi::xml_node node, const char* attribute) const
{
    const pugi::xml_attribute a = IoddXml::attribute(node, attribute);
    return valueText(a ? a.value() : nullptr);
}

QString IoddReader::childTextId(pugi::xml_node parent, const char* childName) const
{
    return text(child(parent, childName), "textId");
}

void IoddReader::decode(QByteArray bytes, const QString& origin, bool Simple_Decode)
{
    m_texts.clear();
    m_scopes = IoddXml::InstanceScopes();
    pugi::xml_document Xml1;
    m_root = parseDevice(Xml1, bytes, origin);

    if (!Simple_Decode) {
        Read_DocumentInfo();
        Read_ProfileHeader();
        // Before the body: standard event references are resolved while the events are read.
        Read_StandardDef();
    } else {
        // Not read, but the catalog tells the user when the file the device needs is missing.
        m_iodd.m_standardDefinitionsFile = standardDefinitionsName(revisionOf(m_root));
        QString folder = m_iodd.FStandardDef_Path;
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        m_iodd.m_standardDefinitionsMissing =
            !QFileInfo(folder + m_iodd.m_standardDefinitionsFile).isFile();
    }
    Read_ProfileBody(Simple_Decode);
    Read_ExternalTextCollection();
    if (!Simple_Decode)
        Read_CommNetworkProfile();
}

IoddReader::ListingEntry IoddReader::readListingEntry(QByteArray bytes, const QString& origin)
{
    pugi::xml_document document;
    const pugi::xml_node root = parseDevice(document, bytes, origin);
    ListingEntry entry;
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

QByteArray IoddReader::readFile(const QString& path)
{
    if (QFileInfo(path).size() > MaxFileSize)
        throw KtError(tooLargeText(path));
    return FileBytes::read(path);
}

QString IoddReader::tooLargeText(const QString& origin)
{
    // The reader has no text table of its own; its messages are the default texts.
    TextTable texts;
    texts.Fill_Default_Texts();
    return TextFormat::format(texts.text(1334), {ShownText::path(origin)});
}

void IoddReader::Read_DocumentInfo()
{
    const pugi::xml_node info = child(m_root, "DocumentInfo");
    TDocumentInfo& target = *m_iodd.DocumentInfo;
    const auto [version, releaseDate, copyright] =
        attributeValues(info, {"version", "releaseDate", "copyright"});
    target.FVersion = valueTextOr(version, target.FVersion);
    target.FReleaseDate = valueTextOr(releaseDate, target.FReleaseDate);
    target.FCopyright = valueTextOr(copyright, target.FCopyright);
}

void IoddReader::Read_ProfileHeader()
{
    const pugi::xml_node header = child(m_root, "ProfileHeader");
    if (!header)
        return;
    TProfileHeader& target = *m_iodd.ProfileHeader;
    const auto [identification, revision, name, source, classId, reference] =
        childElements(header, {"ProfileIdentification", "ProfileRevision", "ProfileName",
                               "ProfileSource", "ProfileClassID", "ISO15745Reference"});
    const auto textOf = [](pugi::xml_node node, const QString& fallback) {
        return node ? QString::fromUtf8(node.child_value()) : fallback;
    };
    target.FProfileIdentification = textOf(identification, target.FProfileIdentification);
    if (revision)
        target.FProfileRevision = std::strcmp(revision.child_value(), "1.1") == 0 ? prPR11 : prPR10;
    target.FProfileName = textOf(name, target.FProfileName);
    target.FProfileSource = textOf(source, target.FProfileSource);
    target.FProfileClassID = textOf(classId, target.FProfileClassID);
    if (reference) {
        const auto [part, edition, technology] =
            childElements(reference, {"ISO15745Part", "ISO15745Edition", "ProfileTechnology"});
        target.FISO15745Part = textOf(part, target.FISO15745Part);
        target.FISO15745Edition = textOf(edition, target.FISO15745Edition);
        target.FProfileTechnology = textOf(technology, target.FProfileTechnology);
    }
}

void IoddReader::Read_StandardDef()
{
    const QString& name = standardDefinitionsName(m_iodd.ProfileHeader->FProfileRevision);
    m_iodd.m_standardDefinitionsFile = name;
    QString folder = m_iodd.FStandardDef_Path;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // One look at the file serves both questions: whether it is there and whether it changed.
    const QFileInfo file(folder + name);
    if (!file.isFile()) {
        // The device is still usable; its standard variables and events are not.
        m_iodd.m_standardDefinitionsMissing = true;
        return;
    }
    const std::shared_ptr<const TIODD> definitions =
        StandardDefinitionsCache::get(file, &IoddReader::readStandardDefinitions);
    // The texts are copied (their strings are shared anyway); the rest is shared, as it is never
    // modified.
    TExtTextCol& texts = *m_iodd.SD_ExtTextCol;
    texts.FLang_Code_Primary = definitions->SD_ExtTextCol->FLang_Code_Primary;
    texts.List_Ids = definitions->SD_ExtTextCol->List_Ids;
    texts.PriLang_Values = definitions->SD_ExtTextCol->PriLang_Values;
    m_iodd.SD_DataTypeCollection = definitions->SD_DataTypeCollection;
    m_iodd.SD_VariableCollection = definitions->SD_VariableCollection;
    m_iodd.SD_EventCollection = definitions->SD_EventCollection;
}

std::unique_ptr<TIODD> IoddReader::readStandardDefinitions(const QString& path)
{
    QByteArray bytes = FileBytes::read(path);
    pugi::xml_document Xml2;
    parse(Xml2, bytes, path);
    const pugi::xml_node root = Xml::firstElement(Xml2);
    auto definitions = std::make_unique<TIODD>();
    IoddReader reader(*definitions);
    reader.Read_SD_ExternalTextCollection(root);
    reader.Read_SD_DatatypeCollection(root);
    reader.Read_SD_VariableCollection(root);
    reader.Read_SD_EventCollection(root);
    return definitions;
}

void IoddReader::Read_SD_ExternalTextCollection(pugi::xml_node root)
{
    const pugi::xml_node primary = child(child(root, "ExternalTextCollection"), "PrimaryLanguage");
    if (!primary)
        return;
    TExtTextCol& texts = *m_iodd.SD_ExtTextCol;
    texts.FLang_Code_Primary = QString::fromUtf8(xmlLang(primary).value());
    texts.List_Ids.clear();
    texts.PriLang_Values.clear();
    forEachElement(primary, [&](pugi::xml_node text) {
        if (!isNamed(text, "Text"))
            return;
        const auto [id, value] = attributeValues(text, {"id", "value"});
        texts.List_Ids.append(valueText(id));
        texts.PriLang_Values.append(valueText(value));
    });
}

// The collections are built complete and only then shared.
void IoddReader::Read_SD_DatatypeCollection(pugi::xml_node root)
{
    const pugi::xml_node collection = child(root, "DatatypeCollection");
    if (!collection)
        return;
    auto types = std::make_shared<TDataTypeCollection>();
    forEachElement(collection, [&](pugi::xml_node node) {
        auto type = std::make_unique<TDataType>();
        if (Read_DataType(node, *type))
            types->ListDataType.push_back(std::move(type));
    });
    m_iodd.SD_DataTypeCollection = std::move(types);
}

void IoddReader::Read_SD_VariableCollection(pugi::xml_node root)
{
    auto variables = std::make_shared<TVariableCollection>();
    forEachElement(child(root, "VariableCollection"), [&](pugi::xml_node node) {
        std::unique_ptr<TVariable> variable;
        bool VarRef = false;
        if (!Read_Variable(node, variable, VarRef))
            return;
        (VarRef ? variables->StdVar_List : variables->Var_List).push_back(std::move(variable));
    });
    m_iodd.SD_VariableCollection = std::move(variables);
}

void IoddReader::Read_SD_EventCollection(pugi::xml_node root)
{
    // References among the standard events themselves are not kept.
    auto events = std::make_shared<TEventCollection>();
    forEachElement(child(root, "EventCollection"), [&](pugi::xml_node node) {
        std::unique_ptr<TEventData> event;
        const TEventData* standard = nullptr;
        bool EventRef = false;
        if (Read_Event(node, event, standard, EventRef) && !EventRef)
            events->Event_List.push_back(std::move(event));
    });
    m_iodd.SD_EventCollection = std::move(events);
}

void IoddReader::Read_ProfileBody(bool Simple_Decode)
{
    const pugi::xml_node body = child(m_root, "ProfileBody");
    if (!body)
        return;
    Read_ProfileBody_DeviceIdentity(body);
    if (Simple_Decode)
        return;
    const pugi::xml_node function = child(body, "DeviceFunction");
    if (!function)
        return;
    const auto [features, dataTypes, variables, processData, events, userInterface] =
        childElements(function, {"Features", "DatatypeCollection", "VariableCollection",
                                 "ProcessDataCollection", "EventCollection", "UserInterface"});
    Read_ProfileBody_DeviceFunction_Features(features);
    Read_ProfileBody_DeviceFunction_DataTypeCollection(dataTypes);
    Read_ProfileBody_DeviceFunction_VariableCollection(variables);
    Read_ProfileBody_DeviceFunction_ProcessDataCollection(processData);
    Read_ProfileBody_DeviceFunction_EventCollection(events);
    Read_ProfileBody_DeviceFunction_UserInterface(userInterface);
}

void IoddReader::Read_ProfileBody_DeviceIdentity(pugi::xml_node ProBody)
{
    const pugi::xml_node identity = child(ProBody, "DeviceIdentity");
    if (!identity)
        return;
    TDeviceIdentity& target = *m_iodd.ProfileBody->DeviceIdentity;
    const auto [vendorId, vendorName, deviceId] =
        attributeValues(identity, {"vendorId", "vendorName", "deviceId"});
    target.FVendorId = valueTextOr(vendorId, target.FVendorId);
    target.FVendorName = valueTextOr(vendorName, target.FVendorName);
    target.FDeviceId = valueTextOr(deviceId, target.FDeviceId);
    const auto [vendorText, vendorUrl, vendorLogo, deviceFamily, variants] =
        childElements(identity, {"VendorText", "VendorUrl", "VendorLogo", "DeviceFamily",
                                 "DeviceVariantCollection"});
    const TProfileRevision revision = revisionOf(m_root);
    target.FVendorText = text(vendorText, "textId");
    target.FVendorUrl = text(vendorUrl, "textId");
    target.FVendorLogo = text(vendorLogo, "name");
    target.FDeviceName = text(deviceName(identity, revision), "textId");
    target.FDeviceFamily = text(deviceFamily, "textId");
    forEachElement(variants, [&](pugi::xml_node node) {
        if (!isNamed(node, "DeviceVariant"))
            return;
        auto variant = std::make_unique<TDeviceVariant>();
        const auto [productId, deviceSymbol, deviceIcon] =
            attributeValues(node, {"productId", "deviceSymbol", "deviceIcon"});
        variant->FProductId = valueText(productId);
        variant->FDeviceSymbol = valueText(deviceSymbol);
        variant->FDeviceIcon = valueText(deviceIcon);
        variant->FName = text(variantName(node, revision), "textId");
        variant->FDescription = text(variantDescription(node, revision), "textId");
        target.DeviceVariant_List.push_back(std::move(variant));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_Features(pugi::xml_node features)
{
    if (!features)
        return;
    TFeatures& target = *m_iodd.ProfileBody->DeviceFunction->Features;
    const auto [blockParameter, dataStorage] =
        attributeValues(features, {"blockParameter", "dataStorage"});
    target.FBlockParameter = valueIsTrue(blockParameter);
    target.FDataStorage = valueIsTrue(dataStorage);
    const auto [localUserInterface, lockedDataStorage, parameter, localParameterization] =
        attributeValues(
            child(features, "SupportedAccessLocks"),
            {"localUserInterface", "dataStorage", "parameter", "localParameterization"});
    target.FSAL_LocalUserInterface = valueIsTrue(localUserInterface);
    target.FSAL_DataStorage = valueIsTrue(lockedDataStorage);
    target.FSAL_Parameter = valueIsTrue(parameter);
    target.FSAL_LocalParameterization = valueIsTrue(localParameterization);
}

void IoddReader::Read_ProfileBody_DeviceFunction_DataTypeCollection(pugi::xml_node collection)
{
    auto& list = m_iodd.ProfileBody->DeviceFunction->DataTypeCollection->ListDataType;
    list.reserve(elementCount(collection));
    forEachElement(collection, [&](pugi::xml_node node) {
        auto type = std::make_unique<TDataType>();
        if (Read_DataType(node, *type))
            list.push_back(std::move(type));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_VariableCollection(pugi::xml_node collection)
{
    TVariableCollection& variables = *m_iodd.ProfileBody->DeviceFunction->VariableCollection;
    const std::size_t count = elementCount(collection);
    variables.Var_List.reserve(count);
    variables.StdVar_List.reserve(count);
    forEachElement(collection, [&](pugi::xml_node node) {
        std::unique_ptr<TVariable> variable;
        bool VarRef = false;
        if (!Read_Variable(node, variable, VarRef))
            return;
        (VarRef ? variables.StdVar_List : variables.Var_List).push_back(std::move(variable));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_ProcessDataCollection(pugi::xml_node collection)
{
    auto& list = m_iodd.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List;
    list.reserve(elementCount(collection));
    forEachElement(collection, [&](pugi::xml_node node) {
        auto processData = std::make_unique<TProcessData>();
        if (Read_ProcessData(node, *processData))
            list.push_back(std::move(processData));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_EventCollection(pugi::xml_node collection)
{
    TEventCollection& events = *m_iodd.ProfileBody->DeviceFunction->EventCollection;
    events.Event_List.reserve(elementCount(collection));
    forEachElement(collection, [&](pugi::xml_node node) {
        std::unique_ptr<TEventData> event;
        const TEventData* standard = nullptr;
        bool EventRef = false;
        if (!Read_Event(node, event, standard, EventRef))
            return;
        if (EventRef)
            events.StdEventRef_List.push_back(standard);
        else
            events.Event_List.push_back(std::move(event));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_UserInterface(pugi::xml_node UserInt)
{
    Read_ProfileBody_DeviceFunction_UserInterface_MenuCollection(UserInt);
}

void IoddReader::Read_ProfileBody_DeviceFunction_UserInterface_MenuCollection(
    pugi::xml_node UserInt)
{
    auto& menus = m_iodd.ProfileBody->DeviceFunction->UserInterface->MenuCollection->Menu_List;
    const pugi::xml_node collection = child(UserInt, "MenuCollection");
    menus.reserve(elementCount(collection));
    forEachElement(collection, [&](pugi::xml_node node) {
        auto menu = std::make_unique<TMenu>();
        if (Read_Menu(node, *menu))
            menus.push_back(std::move(menu));
    });
}

bool IoddReader::Read_DataType(pugi::xml_node XmlDT, TDataType& App_DT)
{
    if (!isNamedAnyCase(XmlDT, "datatype")) {
        if (isNamedAnyCase(XmlDT, "datatyperef")) {
            App_DT.IsDataTypeRef = true;
            App_DT.Ref_DataTypeId = text(XmlDT, "datatypeId");
        }
        return false;
    }
    App_DT.IsDataTypeRef = false;
    App_DT.Ref_DataTypeId.clear();
    const char* type = xsiType(XmlDT, m_scopes).value();
    if (const std::optional<TActualSimpleDataType> simple = simpleTypeOf(type)) {
        App_DT.IsSimpleDataType = true;
        App_DT.SimpleDataType = std::make_unique<TSimpleDataType>();
        Decode_SimpleDataType(XmlDT, *simple, *App_DT.SimpleDataType);
        return true;
    }

    App_DT.IsSimpleDataType = false;
    auto complex = std::make_unique<TComplexDataType>();
    const auto [id, subindexAccessSupported, count, bitLength] =
        attributeValues(XmlDT, {"id", "subindexAccessSupported", "count", "bitLength"});
    complex->Id = valueText(id);
    // Stated either way, the access is known: "false" is what makes a record or array all or
    // none, so it must not read as if nothing had been said.
    if (subindexAccessSupported) {
        complex->SubIndexAccessSupPresent = true;
        complex->SubIndexAccessSup = valueIsTrue(subindexAccessSupported);
    }
    if (trimmedEqualsAnyCase(type, "arrayt")) {
        complex->ActualComplexDataType = acdtArrayT;
        complex->Count = valueWholeNumberOr(count, 0);
        if (XmlDT.first_child()) {
            complex->Arr_RecItem.clear();
            const pugi::xml_node element = child(XmlDT, "SimpleDatatype");
            if (const auto simple = simpleTypeOf(xsiType(element, m_scopes).value())) {
                Decode_SimpleDataType(element, *simple,
                                      std::get<TSimpleDataType>(complex->Arr_RecItem.emplace_back(
                                          std::in_place_type<TSimpleDataType>)));
            }
        }
    } else if (trimmedEqualsAnyCase(type, "recordt")) {
        complex->ActualComplexDataType = acdtRecordT;
        complex->BitLength = valueWholeNumberOr(bitLength, 0);
        complex->Arr_RecItem.clear();
        complex->Arr_RecItem.reserve(elementCount(XmlDT));
        forEachElement(XmlDT, [&](pugi::xml_node node) {
            const auto [simpleNode, reference, name, description] =
                childElements(node, {"SimpleDatatype", "DatatypeRef", "Name", "Description"});
            std::unique_ptr<TSimpleDataType> itemType;
            if (simpleNode) {
                const auto simple = simpleTypeOf(xsiType(simpleNode, m_scopes).value());
                if (!simple)
                    return;
                itemType = std::make_unique<TSimpleDataType>();
                Decode_SimpleDataType(simpleNode, *simple, *itemType);
            } else if (reference) {
                itemType = std::make_unique<TSimpleDataType>();
                itemType->IsSimpleDataRef = true;
                itemType->DataTypeId = text(reference, "datatypeId");
            } else {
                return;
            }
            auto& item = std::get<TRecordItem>(
                complex->Arr_RecItem.emplace_back(std::in_place_type<TRecordItem>));
            const auto [subindex, bitOffset] = attributeValues(node, {"subindex", "bitOffset"});
            item.SubIndex = valueWholeNumberOr(subindex, 1);
            item.BitOffset = valueWholeNumberOr(bitOffset, 0);
            item.SimpleTD = std::move(itemType);
            item.Name = text(name, "textId");
            item.Description = text(description, "textId");
        });
    }
    App_DT.ComplexDataType = std::move(complex);
    return true;
}

void IoddReader::Decode_SimpleDataType(pugi::xml_node main_xml, TActualSimpleDataType DataType,
                                       TSimpleDataType& app_SDT)
{
    const auto [id, bitLength, fixedLength, encoding] =
        attributeValues(main_xml, {"id", "bitLength", "fixedLength", "encoding"});
    app_SDT.Id = valueText(id);
    app_SDT.ActualSimpleDataType = DataType;
    bool readValues = false;
    switch (DataType) {
    case asdtBooleanT:
    case asdtFloat32T:
        readValues = true;
        break;
    case asdtUIntegerT:
    case asdtIntegerT:
        app_SDT.BitLength = valueWholeNumberOr(bitLength, 0);
        readValues = true;
        break;
    case asdtStringT:
        app_SDT.FixedLength = fixedLengthInBits(fixedLength);
        app_SDT.Encodig = valueText(encoding);
        break;
    case asdtOctetStringT:
        app_SDT.FixedLength = fixedLengthInBits(fixedLength);
        break;
    case asdtTimeT:
    case asdtTimeSpanT:
    case asdtNONE:
        break;
    }
    app_SDT.SingleValueRange.clear();
    if (readValues && main_xml.first_child()) {
        app_SDT.SingleValueRange.reserve(elementCount(main_xml));
        forEachElement(main_xml,
                       [&](pugi::xml_node node) { Read_SingleValueRange(node, app_SDT); });
    }
}

void IoddReader::Read_SingleValueRange(pugi::xml_node XmlSVR, TSimpleDataType& app_SDT)
{
    const TActualSimpleDataType type = app_SDT.ActualSimpleDataType;
    const bool isInteger = type == asdtUIntegerT || type == asdtIntegerT;
    auto& values = app_SDT.SingleValueRange;
    if (isNamedAnyCase(XmlSVR, "singlevalue")) {
        if (type == asdtBooleanT) {
            auto& value =
                std::get<TBooleanValueT>(values.emplace_back(std::in_place_type<TBooleanValueT>));
            value.Value = isTrue(XmlSVR, "value");
            value.Name = childTextId(XmlSVR, "Name");
        } else if (isInteger) {
            auto& value = std::get<TIntegerValueRangeT>(
                values.emplace_back(std::in_place_type<TIntegerValueRangeT>));
            value.ValueType = true;
            value.Value = wholeNumberOr(XmlSVR, "value", 0);
            value.Name = childTextId(XmlSVR, "Name");
        } else if (type == asdtFloat32T) {
            auto& value = std::get<TFloat32ValueRangeT>(
                values.emplace_back(std::in_place_type<TFloat32ValueRangeT>));
            value.ValueType = true;
            value.Value = floatOr(XmlSVR, "value", 0);
            value.Name = childTextId(XmlSVR, "Name");
        }
    } else if (isNamedAnyCase(XmlSVR, "valuerange")) {
        if (isInteger) {
            const auto [lower, upper] = attributeValues(XmlSVR, {"lowerValue", "upperValue"});
            auto& value = std::get<TIntegerValueRangeT>(
                values.emplace_back(std::in_place_type<TIntegerValueRangeT>));
            value.LowerValue = valueWholeNumber64(lower).value_or(0);
            value.UpperValue = valueWholeNumber64(upper).value_or(0);
            value.Name = childTextId(XmlSVR, "Name");
        } else if (type == asdtFloat32T) {
            const auto [lower, upper] = attributeValues(XmlSVR, {"lowerValue", "upperValue"});
            auto& value = std::get<TFloat32ValueRangeT>(
                values.emplace_back(std::in_place_type<TFloat32ValueRangeT>));
            value.LowerValue = valueFloatOr(lower, 0);
            value.UpperValue = valueFloatOr(upper, 0);
            value.Name = childTextId(XmlSVR, "Name");
        }
    }
}

bool IoddReader::Read_Variable(pugi::xml_node XmlVar, std::unique_ptr<TVariable>& App_Var,
                               bool& VarRef)
{
    if (isNamedAnyCase(XmlVar, "variable")) {
        auto variable = std::make_unique<TVariable>();
        variable->VarType = vtVariable;
        const auto [id, rights, dynamic, modifies, excluded, index, defaultValue] =
            attributeValues(XmlVar, {"id", "accessRights", "dynamic", "modifiesOtherVariables",
                                     "excludedFromDataStorage", "index", "defaultValue"});
        variable->Id = valueText(id);
        const char* accessRights = rights ? rights : "";
        variable->AccessRights = std::strcmp(accessRights, "rw") == 0   ? arRW
                                 : std::strcmp(accessRights, "ro") == 0 ? arRO
                                                                        : arWO;
        variable->Dynamic_V = valueIsTrue(dynamic);
        variable->ModifiesOtherVariables = valueIsTrue(modifies);
        variable->ExcludedFromDataStorage = valueIsTrue(excluded);
        variable->Index = valueWholeNumberOr(index, 1);
        variable->DefaultValue = valueText(defaultValue);
        // One walk over the children; the record item infos are kept in document order.
        pugi::xml_node name, description, type, reference;
        for (pugi::xml_node node = XmlVar.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element)
                continue;
            const char* local = localName(node);
            if (std::strcmp(local, "RecordItemInfo") == 0) {
                auto info = std::make_unique<TRecordItemInfo>();
                if (Read_RecordItemInfo(node, *info))
                    variable->RecordItemInfoList.push_back(std::move(info));
            } else if (!name && std::strcmp(local, "Name") == 0) {
                name = node;
            } else if (!description && std::strcmp(local, "Description") == 0) {
                description = node;
            } else if (!type && std::strcmp(local, "Datatype") == 0) {
                type = node;
            } else if (!reference && std::strcmp(local, "DatatypeRef") == 0) {
                reference = node;
            }
        }
        variable->Name = text(name, "textId");
        variable->Description = text(description, "textId");
        if (type) {
            variable->DataType = std::make_unique<TDataType>();
            Read_DataType(type, *variable->DataType);
        }
        if (reference) {
            variable->DataType = std::make_unique<TDataType>();
            Read_DataType(reference, *variable->DataType);
        }
        App_Var = std::move(variable);
        VarRef = false;
        return true;
    }
    if (isNamedAnyCase(XmlVar, "stdvariableref")) {
        auto variable = std::make_unique<TVariable>();
        variable->VarType = vtStdVarRef;
        const auto [id, defaultValue, fixedLengthRestriction, excluded] = attributeValues(
            XmlVar, {"id", "defaultValue", "fixedLengthRestriction", "excludedFromDataStorage"});
        variable->Id = valueText(id);
        variable->DefaultValue = valueText(defaultValue);
        variable->FixedLengthRestriction = valueWholeNumberOr(fixedLengthRestriction, 1);
        variable->ExcludedFromDataStorage = valueIsTrue(excluded);
        App_Var = std::move(variable);
        VarRef = true;
        return true;
    }
    return false;
}

bool IoddReader::Read_RecordItemInfo(pugi::xml_node XmlRII, TRecordItemInfo& App_RII)
{
    const auto [subindex, defaultValue, modifies, excluded] = attributeValues(
        XmlRII, {"subindex", "defaultValue", "modifiesOtherVariables", "excludedFromDataStorage"});
    App_RII.Subindex = valueWholeNumberOr(subindex, App_RII.Subindex);
    App_RII.DefaultValue = valueText(defaultValue);
    App_RII.ModifiesOtherVariables = valueIsTrue(modifies);
    App_RII.ExcludedFromDataStorage = valueIsTrue(excluded);
    return true;
}

bool IoddReader::Read_ProcessData(pugi::xml_node XmlPD, TProcessData& App_PD)
{
    App_PD.Id = text(XmlPD, "id");
    const auto [condition, in, out] =
        childElements(XmlPD, {"Condition", "ProcessDataIn", "ProcessDataOut"});
    if (condition) {
        App_PD.Condition = std::make_unique<TCondition>();
        const auto [variableId, subindex, value] =
            attributeValues(condition, {"variableId", "subindex", "value"});
        App_PD.Condition->VariableId = valueText(variableId);
        App_PD.Condition->SubIndex = valueWholeNumberOr(subindex, 0);
        App_PD.Condition->Value = valueWholeNumberOr(value, 0);
    }
    const auto readInOut = [this](pugi::xml_node node) {
        auto inOut = std::make_unique<TProcessDataInOut>();
        const auto [id, bitLength] = attributeValues(node, {"id", "bitLength"});
        inOut->Id = valueText(id);
        inOut->BitLength = valueWholeNumberOr(bitLength, 0);
        const auto [name, type, reference] =
            childElements(node, {"Name", "Datatype", "DatatypeRef"});
        inOut->Name = text(name, "textId");
        // Both into the same object, in this order: a reference next to a type keeps the type.
        if (type)
            Read_DataType(type, *inOut->DataType);
        if (reference)
            Read_DataType(reference, *inOut->DataType);
        return inOut;
    };
    if (in)
        App_PD.ProcessDataIn = readInOut(in);
    if (out)
        App_PD.ProcessDataOut = readInOut(out);
    return true;
}

bool IoddReader::Read_Event(pugi::xml_node XmlEVE, std::unique_ptr<TEventData>& App_Event,
                            const TEventData*& StdEvent, bool& EventRef) const
{
    if (isNamedAnyCase(XmlEVE, "event")) {
        EventRef = false;
        const auto [codeText, type] = attributeValues(XmlEVE, {"code", "type"});
        const int code = valueWholeNumber(codeText).value_or(-1);
        if (code < 0)
            return false;
        App_Event = std::make_unique<TEventData>();
        App_Event->Code = code;
        App_Event->EventType = valueText(type);
        const auto [name, description] = childElements(XmlEVE, {"Name", "Description"});
        App_Event->Name = text(name, "textId");
        App_Event->Description = text(description, "textId");
        return true;
    }
    if (isNamedAnyCase(XmlEVE, "stdeventref")) {
        EventRef = true;
        const int code = wholeNumber(XmlEVE, "code").value_or(-1);
        if (code < 0)
            return false;
        StdEvent = m_iodd.Get_Event_SD(code);
        return StdEvent != nullptr;
    }
    return false;
}

bool IoddReader::Read_Menu(pugi::xml_node XmlMC, TMenu& App_Menu)
{
    App_Menu.Id = text(XmlMC, "id");
    App_Menu.MenuVariableRef_List.reserve(elementCount(XmlMC));
    for (pugi::xml_node node = XmlMC.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const char* local = localName(node);
        if (std::strcmp(local, "Name") == 0) {
            App_Menu.Name = text(node, "textId");
        } else if (std::strcmp(local, "VariableRef") == 0) {
            const auto [variableId, gradient, offset, unitCode, restriction, displayFormat] =
                attributeValues(node, {"variableId", "gradient", "offset", "unitCode",
                                       "accessRightRestriction", "displayFormat"});
            auto& reference = appendReference<TMenuVariableRef>(App_Menu);
            reference.VariableId = valueText(variableId);
            reference.Gradient = valueText(gradient);
            reference.Offset = valueText(offset);
            reference.UnitCode = valueText(unitCode);
            reference.AccessRightRestriction = valueText(restriction);
            reference.DisplayFormat = valueText(displayFormat);
        } else if (std::strcmp(local, "RecordItemRef") == 0) {
            const auto [variableId, subindex, gradient, offset, unitCode, restriction,
                        displayFormat] =
                attributeValues(node, {"variableId", "subindex", "gradient", "offset", "unitCode",
                                       "accessRightRestriction", "displayFormat"});
            auto& reference = appendReference<TMenuRecordItemRef>(App_Menu);
            reference.VariableId = valueText(variableId);
            reference.SubIndex = valueText(subindex);
            reference.Gradient = valueText(gradient);
            reference.Offset = valueText(offset);
            reference.UnitCode = valueText(unitCode);
            reference.AccessRightRestriction = valueText(restriction);
            reference.DisplayFormat = valueText(displayFormat);
        }
    }
    return true;
}

void IoddReader::Read_ExternalTextCollection()
{
    const pugi::xml_node primary =
        child(child(m_root, "ExternalTextCollection"), "PrimaryLanguage");
    if (!primary)
        return;
    TExtTextCol& texts = *m_iodd.ExtTextCol;
    texts.FLang_Code_Primary = QString::fromUtf8(xmlLang(primary).value());
    texts.List_Ids.clear();
    texts.PriLang_Values.clear();
    qsizetype count = 0;
    forEachElement(primary, [&](pugi::xml_node) { ++count; });
    texts.List_Ids.reserve(count);
    texts.PriLang_Values.reserve(count);
    forEachElement(primary, [&](pugi::xml_node text) {
        const auto [id, value] = attributeValues(text, {"id", "value"});
        texts.List_Ids.append(valueText(id));
        // Seldom repeated: the pool would only add its look-up.
        texts.PriLang_Values.append(IoddXml::valueText(value));
    });
}

void IoddReader::Read_CommNetworkProfile()
{
    const pugi::xml_node layer =
        child(child(child(m_root, "CommNetworkProfile"), "TransportLayers"), "PhysicalLayer");
    if (!layer)
        return;
    TPhysicalLayer& target = *m_iodd.PhysicalLayer;
    const auto [bitrate, baudrate, minCycleTime, sio, mSequenceCapability] = attributeValues(
        layer, {"bitrate", "baudrate", "minCycleTime", "sioSupported", "mSequenceCapability"});
    // IODD 1.0.1 names it baudrate; when a file has both, baudrate wins.
    target.fBitRate = valueTextOr(baudrate, valueTextOr(bitrate, target.fBitRate));
    target.fMinCycleTime = valueTextOr(minCycleTime, target.fMinCycleTime);
    if (sio)
        target.fSIOSupported = trimmedEqualsAnyCase(sio, "true");
    target.fMSequenceCapability = valueTextOr(mSequenceCapability, target.fMSequenceCapability);
}
