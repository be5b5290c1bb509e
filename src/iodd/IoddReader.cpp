/*
 * Reads an IODD device file into the m_iodd model. decode clears per-file state and parses and
 * checks the root. Then, in full mode, it reads the document info, header, standard definitions,
 * body, texts and physical layer; in Simple_Decode it reads only the identity and texts and notes
 * whether the standard-definitions file exists. Standard definitions come from
 * StandardDefinitionsCache, given readStandardDefinitions as loader, which fills a fresh TIODD
 * with a second reader. The order matters: the header's revision picks the definitions file, and
 * the definitions must be in place before StdEventRef elements are resolved.
 */
#include "iodd/IoddReader.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "iodd/IoddDocument.h"
#include "iodd/IoddXml.h"
#include "iodd/StandardDefinitionsCache.h"
#include "iodd/TDeviceIdentity.h"
#include "iodd/TIODD.h"
#include "texts/TextTable.h"

#include <QFileInfo>

#include <cstring>
#include <utility>
#include <variant>

using namespace IoddXml;
using namespace IoddDocument;

namespace {

// A reference kind of one menu entry, filled where it stands in the menu's list.
template <typename Reference> Reference& appendReference(TMenu& menu)
{
    // emplace_back builds the chosen alternative in place, so std::get on the variant just made
    // always finds that alternative.
    return std::get<Reference>(
        menu.MenuVariableRef_List.emplace_back(std::in_place_type<Reference>));
}

} // namespace

void IoddReader::decode(QByteArray bytes, const QString& origin, bool Simple_Decode)
{
    // Cleared first, so a reader used for a second file keeps nothing of the first.
    m_texts.clear();
    m_scopes = IoddXml::InstanceScopes();
    pugi::xml_document Xml1;
    // Xml1 and the bytes its tree points into live only for this call, so m_root can be used only
    // inside decode.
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
        // A separator is added only when missing: "defs" becomes "defs/", while "defs/" and an
        // empty folder stay as they are.
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        m_iodd.m_standardDefinitionsMissing =
            !QFileInfo(folder + m_iodd.m_standardDefinitionsFile).isFile();
    }
    // The body is read in both modes; in Simple_Decode it stops after the device identity.
    Read_ProfileBody(Simple_Decode);
    Read_ExternalTextCollection();
    if (!Simple_Decode)
        Read_CommNetworkProfile();
}

QByteArray IoddReader::readFile(const QString& path)
{
    // The size is checked before reading, so an oversized file is never loaded.
    if (QFileInfo(path).size() > MaxFileSize)
        throw KtError(tooLargeText(path));
    return FileBytes::read(path);
}

QString IoddReader::tooLargeText(const QString& origin)
{
    // The reader has no text table of its own; its messages are the default texts.
    TextTable texts;
    texts.Fill_Default_Texts();
    // Message 1334 of the default texts, with the shown path as its one argument.
    return TextFormat::format(texts.text(1334), {ShownText::path(origin)});
}

void IoddReader::Read_DocumentInfo()
{
    const pugi::xml_node info = child(m_root, "DocumentInfo");
    TDocumentInfo& target = *m_iodd.DocumentInfo;
    // Each value the element lacks falls back to the field's current content.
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
    // The revision changes only when the element exists, by the same exact "1.1" test as
    // revisionOf.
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
    // Uses the header's revision, which is why Read_ProfileHeader runs before this in decode.
    const QString& name = standardDefinitionsName(m_iodd.ProfileHeader->FProfileRevision);
    m_iodd.m_standardDefinitionsFile = name;
    QString folder = m_iodd.FStandardDef_Path;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // One look at the file serves both questions: whether it is there and whether it changed.
    const QFileInfo file(folder + name);
    // When the file is absent, the SD collections are left as they were and only the flag is set.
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
    // The texts are copied field by field into this device's own collection.
    texts.FLang_Code_Primary = definitions->SD_ExtTextCol->FLang_Code_Primary;
    texts.List_Ids = definitions->SD_ExtTextCol->List_Ids;
    texts.PriLang_Values = definitions->SD_ExtTextCol->PriLang_Values;
    // The collections are shared pointers, so every device read from the same file uses one copy.
    m_iodd.SD_DataTypeCollection = definitions->SD_DataTypeCollection;
    m_iodd.SD_VariableCollection = definitions->SD_VariableCollection;
    m_iodd.SD_EventCollection = definitions->SD_EventCollection;
}

std::unique_ptr<TIODD> IoddReader::readStandardDefinitions(const QString& path)
{
    QByteArray bytes = FileBytes::read(path);
    pugi::xml_document Xml2;
    // Only well-formedness is checked; unlike a device file, the root element's name is not.
    parse(Xml2, bytes, path);
    const pugi::xml_node root = Xml::firstElement(Xml2);
    auto definitions = std::make_unique<TIODD>();
    // A second reader writes into the new TIODD, so the reader that called the cache is not
    // touched.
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
    // Cleared before appending, so the ids and values stay paired by index.
    texts.List_Ids.clear();
    texts.PriLang_Values.clear();
    forEachElement(primary, [&](pugi::xml_node text) {
        // Only Text elements count here, while the device's own text reader takes every element
        // child.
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
        // An element that Read_DataType rejects is dropped.
        if (m_dataTypes.Read_DataType(node, *type))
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
        // Elements that are neither a variable nor a standard variable reference are skipped.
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
        // A reference is dropped even when it resolves; only events defined here are kept.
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
    // Each child is looked up by name, and each reader below is called even when its element is
    // missing.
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
    // Taken from the document rather than the header field, so the identity is read the same way
    // in Simple_Decode.
    const TProfileRevision revision = revisionOf(m_root);
    target.FVendorText = text(vendorText, "textId");
    target.FVendorUrl = text(vendorUrl, "textId");
    target.FVendorLogo = text(vendorLogo, "name");
    // In a 1.0.1 file without DeviceName this is the first variant's ProductName text id.
    target.FDeviceName = text(deviceName(identity, revision), "textId");
    target.FDeviceFamily = text(deviceFamily, "textId");
    forEachElement(variants, [&](pugi::xml_node node) {
        // Children other than DeviceVariant are skipped.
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
    // The element count is an upper bound, since rejected elements are not pushed.
    list.reserve(elementCount(collection));
    forEachElement(collection, [&](pugi::xml_node node) {
        auto type = std::make_unique<TDataType>();
        if (m_dataTypes.Read_DataType(node, *type))
            list.push_back(std::move(type));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_VariableCollection(pugi::xml_node collection)
{
    TVariableCollection& variables = *m_iodd.ProfileBody->DeviceFunction->VariableCollection;
    const std::size_t count = elementCount(collection);
    variables.Var_List.reserve(count);
    // Both lists get the full count, since either may receive every element.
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
    // Only the menu collection is read from the user interface.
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
        // The comparison is exact: "rw" gives arRW, "ro" gives arRO, and anything else, including
        // "wo", a missing attribute or "RW", gives arWO.
        variable->AccessRights = std::strcmp(accessRights, "rw") == 0   ? arRW
                                 : std::strcmp(accessRights, "ro") == 0 ? arRO
                                                                        : arWO;
        variable->Dynamic_V = valueIsTrue(dynamic);
        variable->ModifiesOtherVariables = valueIsTrue(modifies);
        variable->ExcludedFromDataStorage = valueIsTrue(excluded);
        // 1 is the fallback passed for the index.
        variable->Index = valueWholeNumberOr(index, 1);
        variable->DefaultValue = valueText(defaultValue);
        // One walk over the children; the record item infos are kept in document order.
        pugi::xml_node name, description, type, reference;
        for (pugi::xml_node node = XmlVar.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element)
                continue;
            const char* local = localName(node);
            // Every RecordItemInfo is kept; for the other children, only the first occurrence is
            // used.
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
            m_dataTypes.Read_DataType(type, *variable->DataType);
        }
        // When both are present, the reference replaces the type just read, because a new
        // TDataType is made for it.
        if (reference) {
            variable->DataType = std::make_unique<TDataType>();
            m_dataTypes.Read_DataType(reference, *variable->DataType);
        }
        App_Var = std::move(variable);
        // VarRef tells the caller which list receives the variable.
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
        // 1 is the fallback passed, as for a variable's index.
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
    // The subindex falls back to the value the item already holds.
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
        // Both fall back to 0 when their attribute gives no whole number.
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
            m_dataTypes.Read_DataType(type, *inOut->DataType);
        if (reference)
            m_dataTypes.Read_DataType(reference, *inOut->DataType);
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
        // A missing or non-numeric code becomes -1, and that, like any negative code, rejects the
        // event.
        const int code = valueWholeNumber(codeText).value_or(-1);
        if (code < 0)
            return false;
        // App_Event is set only once the code is accepted, so a rejected event leaves it
        // unchanged.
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
        // The lookup searches the standard definitions read earlier; a code it does not find
        // returns false, and the reference is dropped.
        StdEvent = m_iodd.Get_Event_SD(code);
        return StdEvent != nullptr;
    }
    return false;
}

bool IoddReader::Read_Menu(pugi::xml_node XmlMC, TMenu& App_Menu)
{
    App_Menu.Id = text(XmlMC, "id");
    // The count includes the Name element, so this is an upper bound for the entries.
    App_Menu.MenuVariableRef_List.reserve(elementCount(XmlMC));
    for (pugi::xml_node node = XmlMC.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const char* local = localName(node);
        if (std::strcmp(local, "Name") == 0) {
            // A repeated Name overwrites the earlier one, so the last wins.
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
            // The subindex is kept as text here, unlike the whole number of a record item info.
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
    // Reserved once for both lists, which grow together.
    const auto count = qsizetype(elementCount(primary));
    texts.List_Ids.reserve(count);
    texts.PriLang_Values.reserve(count);
    // Every element child counts, whatever its name; each adds one id and one value, so
    // List_Ids[i] pairs with PriLang_Values[i].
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
