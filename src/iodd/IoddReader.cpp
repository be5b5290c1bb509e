#include "iodd/IoddReader.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "iodd/IoddXml.h"
#include "iodd/StandardDefinitionsCache.h"
#include "iodd/TIODD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>
#include <optional>

using namespace IoddXml;

namespace {

void parse(pugi::xml_document& document, QByteArray& bytes, const QString& origin)
{
    // In place: the tree points into `bytes`, which outlives the document.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), pugi::parse_default);
    if (!result) {
        throw KtError(
            QStringLiteral("The file \"%1\" is not well-formed XML: %2 at byte %3")
                .arg(QDir::toNativeSeparators(origin), QString::fromUtf8(result.description()))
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

QString elementText(pugi::xml_node parent, const char* name, const QString& fallback)
{
    const pugi::xml_node node = child(parent, name);
    return node ? QString::fromUtf8(node.child_value()) : fallback;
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

// The length in octets as bits; a length whose bits do not fit counts as unreadable.
int fixedLengthInBits(pugi::xml_node node)
{
    const qint64 bits = qint64(wholeNumberOr(node, "fixedLength", 0)) * 8;
    if (bits > std::numeric_limits<int>::max() || bits < std::numeric_limits<int>::min())
        return 0;
    return int(bits);
}

// Deep copies of the standard definitions for one TIODD; texts are shared by Qt's implicit
// sharing, so a copy costs the objects, not the strings.
std::unique_ptr<TSimpleDataType> copyOf(const TSimpleDataType& type)
{
    return std::make_unique<TSimpleDataType>(type);
}

TRecordItem copyOf(const TRecordItem& item)
{
    TRecordItem copy;
    copy.SubIndex = item.SubIndex;
    copy.BitOffset = item.BitOffset;
    copy.AccessRightRestriction = item.AccessRightRestriction;
    copy.AccessRightResPresent = item.AccessRightResPresent;
    copy.Name = item.Name;
    copy.Description = item.Description;
    if (item.SimpleTD)
        copy.SimpleTD = copyOf(*item.SimpleTD);
    return copy;
}

std::unique_ptr<TDataType> copyOf(const TDataType& type)
{
    auto copy = std::make_unique<TDataType>();
    copy->IsSimpleDataType = type.IsSimpleDataType;
    copy->IsDataTypeRef = type.IsDataTypeRef;
    copy->Ref_DataTypeId = type.Ref_DataTypeId;
    if (type.SimpleDataType)
        copy->SimpleDataType = copyOf(*type.SimpleDataType);
    if (const TComplexDataType* complex = type.ComplexDataType.get()) {
        copy->ComplexDataType = std::make_unique<TComplexDataType>();
        TComplexDataType& target = *copy->ComplexDataType;
        target.ActualComplexDataType = complex->ActualComplexDataType;
        target.Id = complex->Id;
        target.SubIndexAccessSupPresent = complex->SubIndexAccessSupPresent;
        target.SubIndexAccessSup = complex->SubIndexAccessSup;
        target.Count = complex->Count;
        target.BitLength = complex->BitLength;
        target.Arr_RecItem.reserve(complex->Arr_RecItem.size());
        for (const auto& entry : complex->Arr_RecItem) {
            if (const auto* item = std::get_if<TRecordItem>(&entry))
                target.Arr_RecItem.emplace_back(copyOf(*item));
            else
                target.Arr_RecItem.emplace_back(std::get<TSimpleDataType>(entry));
        }
    }
    return copy;
}

std::unique_ptr<TVariable> copyOf(const TVariable& variable)
{
    auto copy = std::make_unique<TVariable>();
    copy->VarType = variable.VarType;
    copy->Id = variable.Id;
    copy->AccessRights = variable.AccessRights;
    copy->Dynamic_V = variable.Dynamic_V;
    copy->ModifiesOtherVariables = variable.ModifiesOtherVariables;
    copy->ExcludedFromDataStorage = variable.ExcludedFromDataStorage;
    copy->Index = variable.Index;
    copy->DefaultValue = variable.DefaultValue;
    if (variable.DataType)
        copy->DataType = copyOf(*variable.DataType);
    for (const auto& info : variable.RecordItemInfoList)
        copy->RecordItemInfoList.push_back(std::make_unique<TRecordItemInfo>(*info));
    copy->Name = variable.Name;
    copy->Description = variable.Description;
    copy->FixedLengthRestriction = variable.FixedLengthRestriction;
    copy->SingleValueRangeList = variable.SingleValueRangeList;
    return copy;
}

std::unique_ptr<TExtTextCol> copyOf(const TExtTextCol& texts)
{
    auto copy = std::make_unique<TExtTextCol>();
    copy->FLang_Code_Primary = texts.FLang_Code_Primary;
    copy->List_Ids = texts.List_Ids;
    copy->PriLang_Values = texts.PriLang_Values;
    return copy;
}

std::unique_ptr<TDataTypeCollection> copyOf(const TDataTypeCollection& types)
{
    auto copy = std::make_unique<TDataTypeCollection>();
    copy->ListDataType.reserve(types.ListDataType.size());
    for (const auto& type : types.ListDataType)
        copy->ListDataType.push_back(copyOf(*type));
    return copy;
}

std::unique_ptr<TVariableCollection> copyOf(const TVariableCollection& variables)
{
    auto copy = std::make_unique<TVariableCollection>();
    copy->Var_List.reserve(variables.Var_List.size());
    for (const auto& variable : variables.Var_List)
        copy->Var_List.push_back(copyOf(*variable));
    copy->StdVar_List.reserve(variables.StdVar_List.size());
    for (const auto& variable : variables.StdVar_List)
        copy->StdVar_List.push_back(copyOf(*variable));
    return copy;
}

// Only owned events: references are resolved against the copy while the IODD is read.
std::unique_ptr<TEventCollection> copyOf(const TEventCollection& events)
{
    auto copy = std::make_unique<TEventCollection>();
    copy->Event_List.reserve(events.Event_List.size());
    for (const auto& event : events.Event_List)
        copy->Event_List.push_back(std::make_unique<TEventData>(*event));
    return copy;
}

} // namespace

void IoddReader::decode(QByteArray bytes, const QString& origin, bool Simple_Decode)
{
    pugi::xml_document Xml1;
    parse(Xml1, bytes, origin);
    m_root = Xml::firstElement(Xml1);
    if (!isNamed(m_root, "IODevice")) {
        throw KtError(QStringLiteral("The file \"%1\" is not an IODD device description: its root "
                                     "element is <%2>, not <IODevice>.")
                          .arg(QDir::toNativeSeparators(origin), QString::fromUtf8(m_root.name())));
    }

    if (!Simple_Decode) {
        Read_DocumentInfo();
        Read_ProfileHeader();
        // Before the body: standard event references are resolved while the events are read.
        Read_StandardDef();
    } else {
        // Not read, but the catalog tells the user when the file the device needs is missing.
        m_iodd.m_standardDefinitionsFile = revisionOf(m_root) == prPR11
                                               ? TIODD::StandardDefinitions11
                                               : TIODD::StandardDefinitions101;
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

void IoddReader::Read_DocumentInfo()
{
    const pugi::xml_node info = child(m_root, "DocumentInfo");
    TDocumentInfo& target = *m_iodd.DocumentInfo;
    target.FVersion = textOr(info, "version", target.FVersion);
    target.FReleaseDate = textOr(info, "releaseDate", target.FReleaseDate);
    target.FCopyright = textOr(info, "copyright", target.FCopyright);
}

void IoddReader::Read_ProfileHeader()
{
    const pugi::xml_node header = child(m_root, "ProfileHeader");
    if (!header)
        return;
    TProfileHeader& target = *m_iodd.ProfileHeader;
    target.FProfileIdentification =
        elementText(header, "ProfileIdentification", target.FProfileIdentification);
    if (const pugi::xml_node revision = child(header, "ProfileRevision"))
        target.FProfileRevision = std::strcmp(revision.child_value(), "1.1") == 0 ? prPR11 : prPR10;
    target.FProfileName = elementText(header, "ProfileName", target.FProfileName);
    target.FProfileSource = elementText(header, "ProfileSource", target.FProfileSource);
    target.FProfileClassID = elementText(header, "ProfileClassID", target.FProfileClassID);
    if (const pugi::xml_node reference = child(header, "ISO15745Reference")) {
        target.FISO15745Part = elementText(reference, "ISO15745Part", target.FISO15745Part);
        target.FISO15745Edition =
            elementText(reference, "ISO15745Edition", target.FISO15745Edition);
        target.FProfileTechnology =
            elementText(reference, "ProfileTechnology", target.FProfileTechnology);
    }
}

void IoddReader::Read_StandardDef()
{
    const QString name = m_iodd.ProfileHeader->FProfileRevision == prPR11
                             ? TIODD::StandardDefinitions11
                             : TIODD::StandardDefinitions101;
    m_iodd.m_standardDefinitionsFile = name;
    QString folder = m_iodd.FStandardDef_Path;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const QString path = folder + name;
    if (!QFileInfo(path).isFile()) {
        // The device is still usable; its standard variables and events are not.
        m_iodd.m_standardDefinitionsMissing = true;
        return;
    }
    const std::shared_ptr<const TIODD> definitions =
        StandardDefinitionsCache::get(path, &IoddReader::readStandardDefinitions);
    m_iodd.SD_ExtTextCol = copyOf(*definitions->SD_ExtTextCol);
    m_iodd.SD_DataTypeCollection = copyOf(*definitions->SD_DataTypeCollection);
    m_iodd.SD_VariableCollection = copyOf(*definitions->SD_VariableCollection);
    m_iodd.SD_EventCollection = copyOf(*definitions->SD_EventCollection);
}

std::unique_ptr<TIODD> IoddReader::readStandardDefinitions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw KtError(QStringLiteral("The file \"%1\" could not be read: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QByteArray bytes = file.readAll();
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
        texts.List_Ids.append(IoddXml::text(text, "id"));
        texts.PriLang_Values.append(IoddXml::text(text, "value"));
    });
}

void IoddReader::Read_SD_DatatypeCollection(pugi::xml_node root)
{
    const pugi::xml_node collection = child(root, "DatatypeCollection");
    if (!collection)
        return;
    auto& list = m_iodd.SD_DataTypeCollection->ListDataType;
    list.clear();
    forEachElement(collection, [&](pugi::xml_node node) {
        auto type = std::make_unique<TDataType>();
        if (Read_DataType(node, *type))
            list.push_back(std::move(type));
    });
}

void IoddReader::Read_SD_VariableCollection(pugi::xml_node root)
{
    TVariableCollection& variables = *m_iodd.SD_VariableCollection;
    forEachElement(child(root, "VariableCollection"), [&](pugi::xml_node node) {
        std::unique_ptr<TVariable> variable;
        bool VarRef = false;
        if (!Read_Variable(node, variable, VarRef))
            return;
        (VarRef ? variables.StdVar_List : variables.Var_List).push_back(std::move(variable));
    });
}

void IoddReader::Read_SD_EventCollection(pugi::xml_node root)
{
    auto& events = m_iodd.SD_EventCollection->Event_List;
    forEachElement(child(root, "EventCollection"), [&](pugi::xml_node node) {
        std::unique_ptr<TEventData> event;
        const TEventData* standard = nullptr;
        bool EventRef = false;
        if (Read_Event(node, event, standard, EventRef) && !EventRef)
            events.push_back(std::move(event));
    });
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
    Read_ProfileBody_DeviceFunction_Features(function);
    Read_ProfileBody_DeviceFunction_DataTypeCollection(function);
    Read_ProfileBody_DeviceFunction_VariableCollection(function);
    Read_ProfileBody_DeviceFunction_ProcessDataCollection(function);
    Read_ProfileBody_DeviceFunction_EventCollection(function);
    Read_ProfileBody_DeviceFunction_UserInterface(function);
}

void IoddReader::Read_ProfileBody_DeviceIdentity(pugi::xml_node ProBody)
{
    const pugi::xml_node identity = child(ProBody, "DeviceIdentity");
    if (!identity)
        return;
    TDeviceIdentity& target = *m_iodd.ProfileBody->DeviceIdentity;
    target.FVendorId = textOr(identity, "vendorId", target.FVendorId);
    target.FVendorName = textOr(identity, "vendorName", target.FVendorName);
    target.FDeviceId = textOr(identity, "deviceId", target.FDeviceId);
    target.FVendorText = childTextId(identity, "VendorText");
    target.FVendorUrl = childTextId(identity, "VendorUrl");
    target.FVendorLogo = text(child(identity, "VendorLogo"), "name");
    target.FDeviceName = childTextId(identity, "DeviceName");
    target.FDeviceFamily = childTextId(identity, "DeviceFamily");
    forEachElement(child(identity, "DeviceVariantCollection"), [&](pugi::xml_node node) {
        if (!isNamed(node, "DeviceVariant"))
            return;
        auto variant = std::make_unique<TDeviceVariant>();
        variant->FProductId = text(node, "productId");
        variant->FDeviceSymbol = text(node, "deviceSymbol");
        variant->FDeviceIcon = text(node, "deviceIcon");
        variant->FName = childTextId(node, "Name");
        variant->FDescription = childTextId(node, "Description");
        target.DeviceVariant_List.push_back(std::move(variant));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_Features(pugi::xml_node DevFun)
{
    const pugi::xml_node features = child(DevFun, "Features");
    if (!features)
        return;
    TFeatures& target = *m_iodd.ProfileBody->DeviceFunction->Features;
    target.FBlockParameter = isTrue(features, "blockParameter");
    target.FDataStorage = isTrue(features, "dataStorage");
    const pugi::xml_node locks = child(features, "SupportedAccessLocks");
    target.FSAL_LocalUserInterface = isTrue(locks, "localUserInterface");
    target.FSAL_DataStorage = isTrue(locks, "dataStorage");
    target.FSAL_Parameter = isTrue(locks, "parameter");
    target.FSAL_LocalParameterization = isTrue(locks, "localParameterization");
}

void IoddReader::Read_ProfileBody_DeviceFunction_DataTypeCollection(pugi::xml_node DevFun)
{
    auto& list = m_iodd.ProfileBody->DeviceFunction->DataTypeCollection->ListDataType;
    forEachElement(child(DevFun, "DatatypeCollection"), [&](pugi::xml_node node) {
        auto type = std::make_unique<TDataType>();
        if (Read_DataType(node, *type))
            list.push_back(std::move(type));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_VariableCollection(pugi::xml_node DevFun)
{
    TVariableCollection& variables = *m_iodd.ProfileBody->DeviceFunction->VariableCollection;
    forEachElement(child(DevFun, "VariableCollection"), [&](pugi::xml_node node) {
        std::unique_ptr<TVariable> variable;
        bool VarRef = false;
        if (!Read_Variable(node, variable, VarRef))
            return;
        (VarRef ? variables.StdVar_List : variables.Var_List).push_back(std::move(variable));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_ProcessDataCollection(pugi::xml_node DevFun)
{
    auto& list = m_iodd.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List;
    forEachElement(child(DevFun, "ProcessDataCollection"), [&](pugi::xml_node node) {
        auto processData = std::make_unique<TProcessData>();
        if (Read_ProcessData(node, *processData))
            list.push_back(std::move(processData));
    });
}

void IoddReader::Read_ProfileBody_DeviceFunction_EventCollection(pugi::xml_node DevFun)
{
    TEventCollection& events = *m_iodd.ProfileBody->DeviceFunction->EventCollection;
    forEachElement(child(DevFun, "EventCollection"), [&](pugi::xml_node node) {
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

void IoddReader::Read_ProfileBody_DeviceFunction_UserInterface(pugi::xml_node DevFun)
{
    Read_ProfileBody_DeviceFunction_UserInterface_MenuCollection(child(DevFun, "UserInterface"));
}

void IoddReader::Read_ProfileBody_DeviceFunction_UserInterface_MenuCollection(
    pugi::xml_node UserInt)
{
    auto& menus = m_iodd.ProfileBody->DeviceFunction->UserInterface->MenuCollection->Menu_List;
    forEachElement(child(UserInt, "MenuCollection"), [&](pugi::xml_node node) {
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
    const char* type = xsiType(XmlDT).value();
    if (const std::optional<TActualSimpleDataType> simple = simpleTypeOf(type)) {
        App_DT.IsSimpleDataType = true;
        App_DT.SimpleDataType = std::make_unique<TSimpleDataType>();
        Decode_SimpleDataType(XmlDT, *simple, *App_DT.SimpleDataType);
        return true;
    }

    App_DT.IsSimpleDataType = false;
    auto complex = std::make_unique<TComplexDataType>();
    complex->Id = text(XmlDT, "id");
    if (isTrue(XmlDT, "subindexAccessSupported")) {
        complex->SubIndexAccessSupPresent = true;
        complex->SubIndexAccessSup = true;
    }
    if (trimmedEqualsAnyCase(type, "arrayt")) {
        complex->ActualComplexDataType = acdtArrayT;
        complex->Count = wholeNumberOr(XmlDT, "count", 0);
        if (XmlDT.first_child()) {
            complex->Arr_RecItem.clear();
            const pugi::xml_node element = child(XmlDT, "SimpleDatatype");
            if (const auto simple = simpleTypeOf(xsiType(element).value())) {
                TSimpleDataType elementType;
                Decode_SimpleDataType(element, *simple, elementType);
                complex->Arr_RecItem.emplace_back(std::move(elementType));
            }
        }
    } else if (trimmedEqualsAnyCase(type, "recordt")) {
        complex->ActualComplexDataType = acdtRecordT;
        complex->BitLength = wholeNumberOr(XmlDT, "bitLength", 0);
        complex->Arr_RecItem.clear();
        forEachElement(XmlDT, [&](pugi::xml_node node) {
            TRecordItem item;
            item.SubIndex = wholeNumberOr(node, "subindex", 1);
            item.BitOffset = wholeNumberOr(node, "bitOffset", 0);
            if (const pugi::xml_node simpleNode = child(node, "SimpleDatatype")) {
                const auto simple = simpleTypeOf(xsiType(simpleNode).value());
                if (!simple)
                    return;
                item.SimpleTD = std::make_unique<TSimpleDataType>();
                Decode_SimpleDataType(simpleNode, *simple, *item.SimpleTD);
            } else if (const pugi::xml_node reference = child(node, "DatatypeRef")) {
                item.SimpleTD = std::make_unique<TSimpleDataType>();
                item.SimpleTD->IsSimpleDataRef = true;
                item.SimpleTD->DataTypeId = text(reference, "datatypeId");
            } else {
                return;
            }
            item.Name = childTextId(node, "Name");
            item.Description = childTextId(node, "Description");
            complex->Arr_RecItem.emplace_back(std::move(item));
        });
    }
    App_DT.ComplexDataType = std::move(complex);
    return true;
}

void IoddReader::Decode_SimpleDataType(pugi::xml_node main_xml, TActualSimpleDataType DataType,
                                       TSimpleDataType& app_SDT)
{
    app_SDT.Id = text(main_xml, "id");
    app_SDT.ActualSimpleDataType = DataType;
    bool readValues = false;
    switch (DataType) {
    case asdtBooleanT:
    case asdtFloat32T:
        readValues = true;
        break;
    case asdtUIntegerT:
    case asdtIntegerT:
        app_SDT.BitLength = wholeNumberOr(main_xml, "bitLength", 0);
        readValues = true;
        break;
    case asdtStringT:
        app_SDT.FixedLength = fixedLengthInBits(main_xml);
        app_SDT.Encodig = text(main_xml, "encoding");
        break;
    case asdtOctetStringT:
        app_SDT.FixedLength = fixedLengthInBits(main_xml);
        break;
    case asdtTimeT:
    case asdtTimeSpanT:
    case asdtNONE:
        break;
    }
    app_SDT.SingleValueRange.clear();
    if (readValues)
        forEachElement(main_xml,
                       [&](pugi::xml_node node) { Read_SingleValueRange(node, app_SDT); });
}

void IoddReader::Read_SingleValueRange(pugi::xml_node XmlSVR, TSimpleDataType& app_SDT)
{
    const TActualSimpleDataType type = app_SDT.ActualSimpleDataType;
    const bool isInteger = type == asdtUIntegerT || type == asdtIntegerT;
    if (isNamedAnyCase(XmlSVR, "singlevalue")) {
        if (type == asdtBooleanT) {
            TBooleanValueT value;
            value.Value = isTrue(XmlSVR, "value");
            value.Name = childTextId(XmlSVR, "Name");
            app_SDT.SingleValueRange.emplace_back(std::move(value));
        } else if (isInteger) {
            TIntegerValueRangeT value;
            value.ValueType = true;
            value.Value = wholeNumberOr(XmlSVR, "value", 0);
            value.Name = childTextId(XmlSVR, "Name");
            app_SDT.SingleValueRange.emplace_back(std::move(value));
        } else if (type == asdtFloat32T) {
            TFloat32ValueRangeT value;
            value.ValueType = true;
            value.Value = floatOr(XmlSVR, "value", 0);
            value.Name = childTextId(XmlSVR, "Name");
            app_SDT.SingleValueRange.emplace_back(std::move(value));
        }
    } else if (isNamedAnyCase(XmlSVR, "valuerange")) {
        if (isInteger) {
            TIntegerValueRangeT value;
            value.LowerValue = wholeNumber64(XmlSVR, "lowerValue").value_or(0);
            value.UpperValue = wholeNumber64(XmlSVR, "upperValue").value_or(0);
            value.Name = childTextId(XmlSVR, "Name");
            app_SDT.SingleValueRange.emplace_back(std::move(value));
        } else if (type == asdtFloat32T) {
            TFloat32ValueRangeT value;
            value.LowerValue = floatOr(XmlSVR, "lowerValue", 0);
            value.UpperValue = floatOr(XmlSVR, "upperValue", 0);
            value.Name = childTextId(XmlSVR, "Name");
            app_SDT.SingleValueRange.emplace_back(std::move(value));
        }
    }
}

bool IoddReader::Read_Variable(pugi::xml_node XmlVar, std::unique_ptr<TVariable>& App_Var,
                               bool& VarRef)
{
    if (isNamedAnyCase(XmlVar, "variable")) {
        auto variable = std::make_unique<TVariable>();
        variable->VarType = vtVariable;
        variable->Id = text(XmlVar, "id");
        const char* rights = attribute(XmlVar, "accessRights").value();
        variable->AccessRights = std::strcmp(rights, "rw") == 0   ? arRW
                                 : std::strcmp(rights, "ro") == 0 ? arRO
                                                                  : arWO;
        variable->Dynamic_V = isTrue(XmlVar, "dynamic");
        variable->ModifiesOtherVariables = isTrue(XmlVar, "modifiesOtherVariables");
        variable->ExcludedFromDataStorage = isTrue(XmlVar, "excludedFromDataStorage");
        variable->Index = wholeNumberOr(XmlVar, "index", 1);
        variable->DefaultValue = text(XmlVar, "defaultValue");
        variable->Name = childTextId(XmlVar, "Name");
        variable->Description = childTextId(XmlVar, "Description");
        if (const pugi::xml_node type = child(XmlVar, "Datatype")) {
            variable->DataType = std::make_unique<TDataType>();
            Read_DataType(type, *variable->DataType);
        }
        if (const pugi::xml_node reference = child(XmlVar, "DatatypeRef")) {
            variable->DataType = std::make_unique<TDataType>();
            Read_DataType(reference, *variable->DataType);
        }
        forEachElement(XmlVar, [&](pugi::xml_node node) {
            if (!isNamed(node, "RecordItemInfo"))
                return;
            auto info = std::make_unique<TRecordItemInfo>();
            if (Read_RecordItemInfo(node, *info))
                variable->RecordItemInfoList.push_back(std::move(info));
        });
        App_Var = std::move(variable);
        VarRef = false;
        return true;
    }
    if (isNamedAnyCase(XmlVar, "stdvariableref")) {
        auto variable = std::make_unique<TVariable>();
        variable->VarType = vtStdVarRef;
        variable->Id = text(XmlVar, "id");
        variable->DefaultValue = text(XmlVar, "defaultValue");
        variable->FixedLengthRestriction = wholeNumberOr(XmlVar, "fixedLengthRestriction", 1);
        variable->ExcludedFromDataStorage = isTrue(XmlVar, "excludedFromDataStorage");
        App_Var = std::move(variable);
        VarRef = true;
        return true;
    }
    return false;
}

bool IoddReader::Read_RecordItemInfo(pugi::xml_node XmlRII, TRecordItemInfo& App_RII)
{
    App_RII.Subindex = wholeNumberOr(XmlRII, "subindex", App_RII.Subindex);
    App_RII.DefaultValue = text(XmlRII, "defaultValue");
    App_RII.ModifiesOtherVariables = isTrue(XmlRII, "modifiesOtherVariables");
    App_RII.ExcludedFromDataStorage = isTrue(XmlRII, "excludedFromDataStorage");
    return true;
}

bool IoddReader::Read_ProcessData(pugi::xml_node XmlPD, TProcessData& App_PD)
{
    App_PD.Id = text(XmlPD, "id");
    if (const pugi::xml_node condition = child(XmlPD, "Condition")) {
        App_PD.Condition = std::make_unique<TCondition>();
        App_PD.Condition->VariableId = text(condition, "variableId");
        App_PD.Condition->SubIndex = wholeNumberOr(condition, "subindex", 0);
        App_PD.Condition->Value = wholeNumberOr(condition, "value", 0);
    }
    const auto readInOut = [](pugi::xml_node node) {
        auto inOut = std::make_unique<TProcessDataInOut>();
        inOut->Id = text(node, "id");
        inOut->BitLength = wholeNumberOr(node, "bitLength", 0);
        inOut->Name = childTextId(node, "Name");
        if (const pugi::xml_node type = child(node, "Datatype"))
            Read_DataType(type, *inOut->DataType);
        if (const pugi::xml_node reference = child(node, "DatatypeRef"))
            Read_DataType(reference, *inOut->DataType);
        return inOut;
    };
    if (const pugi::xml_node in = child(XmlPD, "ProcessDataIn"))
        App_PD.ProcessDataIn = readInOut(in);
    if (const pugi::xml_node out = child(XmlPD, "ProcessDataOut"))
        App_PD.ProcessDataOut = readInOut(out);
    return true;
}

bool IoddReader::Read_Event(pugi::xml_node XmlEVE, std::unique_ptr<TEventData>& App_Event,
                            const TEventData*& StdEvent, bool& EventRef) const
{
    if (isNamedAnyCase(XmlEVE, "event")) {
        EventRef = false;
        const int code = wholeNumber(XmlEVE, "code").value_or(-1);
        if (code < 0)
            return false;
        App_Event = std::make_unique<TEventData>();
        App_Event->Code = code;
        App_Event->EventType = text(XmlEVE, "type");
        App_Event->Name = childTextId(XmlEVE, "Name");
        App_Event->Description = childTextId(XmlEVE, "Description");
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
    forEachElement(XmlMC, [&](pugi::xml_node node) {
        if (isNamed(node, "Name")) {
            App_Menu.Name = text(node, "textId");
        } else if (isNamed(node, "VariableRef")) {
            TMenuVariableRef reference;
            reference.VariableId = text(node, "variableId");
            reference.Gradient = text(node, "gradient");
            reference.Offset = text(node, "offset");
            reference.UnitCode = text(node, "unitCode");
            reference.AccessRightRestriction = text(node, "accessRightRestriction");
            reference.DisplayFormat = text(node, "displayFormat");
            App_Menu.MenuVariableRef_List.emplace_back(std::move(reference));
        } else if (isNamed(node, "RecordItemRef")) {
            TMenuRecordItemRef reference;
            reference.VariableId = text(node, "variableId");
            reference.SubIndex = text(node, "subindex");
            reference.Gradient = text(node, "gradient");
            reference.Offset = text(node, "offset");
            reference.UnitCode = text(node, "unitCode");
            reference.AccessRightRestriction = text(node, "accessRightRestriction");
            reference.DisplayFormat = text(node, "displayFormat");
            App_Menu.MenuVariableRef_List.emplace_back(std::move(reference));
        }
    });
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
        texts.List_Ids.append(IoddXml::text(text, "id"));
        texts.PriLang_Values.append(IoddXml::text(text, "value"));
    });
}

void IoddReader::Read_CommNetworkProfile()
{
    const pugi::xml_node layer =
        child(child(child(m_root, "CommNetworkProfile"), "TransportLayers"), "PhysicalLayer");
    if (!layer)
        return;
    TPhysicalLayer& target = *m_iodd.PhysicalLayer;
    target.fBitRate = textOr(layer, "bitrate", target.fBitRate);
    // IODD 1.0.1 names it baudrate; when a file has both, baudrate wins.
    target.fBitRate = textOr(layer, "baudrate", target.fBitRate);
    target.fMinCycleTime = textOr(layer, "minCycleTime", target.fMinCycleTime);
    if (const pugi::xml_attribute sio = attribute(layer, "sioSupported"))
        target.fSIOSupported = trimmedEqualsAnyCase(sio.value(), "true");
    target.fMSequenceCapability = textOr(layer, "mSequenceCapability", target.fMSequenceCapability);
}
