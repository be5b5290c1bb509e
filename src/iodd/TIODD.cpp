/*
 * Reads an IODD into a scratch TIODD and swaps the finished tree in, so a failed read keeps the
 * current one. Decode_IODD checks the path, decodeBytes runs IoddReader on the scratch object, and
 * takeTreeFrom then exchanges the parts. The rest are lookups over the loaded tree: standard
 * variables and events, texts by id, and data types, with a reference resolved by one step.
 */
#include "iodd/TIODD.h"

#include "iodd/IoddReader.h"

#include <QFileInfo>

#include <utility>

void TIODD::Decode_IODD(const QString& IODD_FileName, bool Simple_Decode)
{
    // A path that is not a regular file just returns, unlike a malformed file, which throws.
    if (!QFileInfo(IODD_FileName).isFile())
        return;
    decodeBytes(IoddReader::readFile(IODD_FileName), IODD_FileName, Simple_Decode);
}

void TIODD::decodeBytes(QByteArray bytes, const QString& origin, bool Simple_Decode)
{
    // Read into a tree of its own and take it over only when the whole file was read.
    TIODD fresh;
    fresh.FIODD_FileName = origin;
    // The reader looks for the standard-definitions file under this folder, so the scratch object
    // needs it too.
    fresh.FStandardDef_Path = FStandardDef_Path;
    IoddReader(fresh).decode(std::move(bytes), origin, Simple_Decode);
    // This is reached only if decode returned; on an exception, fresh is discarded and this object
    // is untouched.
    takeTreeFrom(fresh);
}

void TIODD::takeTreeFrom(TIODD& other)
{
    // The standard-definitions path is not swapped, and the old tree leaves with other.
    std::swap(FIODD_FileName, other.FIODD_FileName);
    std::swap(DocumentInfo, other.DocumentInfo);
    std::swap(ProfileHeader, other.ProfileHeader);
    std::swap(ProfileBody, other.ProfileBody);
    std::swap(ExtTextCol, other.ExtTextCol);
    std::swap(PhysicalLayer, other.PhysicalLayer);
    // The standard event references point into SD_EventCollection, which goes along.
    std::swap(SD_ExtTextCol, other.SD_ExtTextCol);
    std::swap(SD_DataTypeCollection, other.SD_DataTypeCollection);
    std::swap(SD_VariableCollection, other.SD_VariableCollection);
    std::swap(SD_EventCollection, other.SD_EventCollection);
    std::swap(m_standardDefinitionsFile, other.m_standardDefinitionsFile);
    std::swap(m_standardDefinitionsMissing, other.m_standardDefinitionsMissing);
}

std::shared_ptr<const TDataTypeCollection> TIODD::noDataTypes()
{
    // It is created once, on the first call, and every unread TIODD shares it.
    static const auto none = std::make_shared<const TDataTypeCollection>();
    return none;
}

std::shared_ptr<const TVariableCollection> TIODD::noVariables()
{
    static const auto none = std::make_shared<const TVariableCollection>();
    return none;
}

std::shared_ptr<const TEventCollection> TIODD::noEvents()
{
    static const auto none = std::make_shared<const TEventCollection>();
    return none;
}

int TIODD::Find_DataType(const QString& ID_DataType, const TDataTypeCollection& DTC) const
{
    return DTC.GetDTIndex(ID_DataType);
}

int TIODD::Find_Var_SD(const QString& ID) const
{
    const auto& variables = SD_VariableCollection->Var_List;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        // The match is case-sensitive and the first one wins; the result is -1 when there is none.
        if (variables[i]->Id == ID)
            return int(i);
    }
    return -1;
}

const TEventData* TIODD::Get_Event_SD(int Code) const
{
    for (const std::unique_ptr<TEventData>& event : SD_EventCollection->Event_List) {
        if (event->Code == Code)
            return event.get();
    }
    return nullptr;
}

QString TIODD::GetDesc_ExtTextCol(bool StdDef, const QString& Text) const
{
    QString value;
    // Unlike the exact data type and variable searches, text ids match ignoring letter case.
    if ((StdDef ? SD_ExtTextCol : ExtTextCol)->Get_Value_From_ID(Text, value))
        return value;
    return Text;
}

const TDataType* TIODD::resolveDataTypeId(const QString& id, bool VarRef) const
{
    // Both collections are dereferenced without a check, relying on their being set at
    // construction.
    const TDataTypeCollection& collection =
        VarRef ? *SD_DataTypeCollection : *ProfileBody->DeviceFunction->DataTypeCollection;
    const int index = collection.GetDTIndex(id);
    return index < 0 ? nullptr : collection.ListDataType[std::size_t(index)].get();
}

const TDataType* TIODD::resolveDataType(const TDataType* dataType, bool VarRef) const
{
    if (!dataType)
        return nullptr;
    // Only one step is followed: a reference to another reference comes back unresolved.
    return dataType->IsDataTypeRef ? resolveDataTypeId(dataType->Ref_DataTypeId, VarRef) : dataType;
}
