/*
 * Builds a summary of a parsed TIODD as a QJsonObject and, from that same object, a plain-text
 * report. toJson walks the document info, the standard-definitions file, the device identity with
 * its variants, the physical layer, process data, variables and events, turning names into texts
 * through GetDesc_ExtTextCol. The helpers in the unnamed namespace each build one process-data
 * direction, one variable or one event. toText calls toJson and formats its keys, so a value
 * reaches the text only if the JSON carries it. toJson dereferences the profile body, its
 * identity, function and collections, the physical layer, document info, profile header and text
 * collection without checks, so all of them must be set.
 */
#include "iodd/IoddReport.h"

#include "common/ShownText.h"

#include "iodd/TIODD.h"

#include <QJsonArray>
#include <QStringList>

#include <variant>

namespace {

// Builds one direction of a process-data entry. The id, bit length, name and type name are always
// present. What follows depends on the resolved type: nothing more when it does not resolve,
// length and scaling for a simple type, count and element type for an array, and an items list for
// any other complex type. appendInOutText tells these shapes apart by which keys are present.
QJsonObject dataTypeJson(const TIODD& iodd, const TProcessDataInOut& inOut, bool in)
{
    QJsonObject json{{QStringLiteral("id"), inOut.Id},
                     {QStringLiteral("bitLength"), inOut.BitLength},
                     {QStringLiteral("name"), iodd.GetDesc_ExtTextCol(false, inOut.Name)},
                     {QStringLiteral("dataType"), inOut.Get_DataTypeStr(iodd)}};
    // A null result leaves only the four base keys, which the text report still prints.
    const TDataType* type = iodd.resolveDataType(inOut.DataType.get(), false);
    if (!type)
        return json;
    if (type->IsSimpleDataType) {
        // Length is added only when the simple type object exists, but gradient, offset and unit
        // are added either way.
        if (type->SimpleDataType)
            json.insert(QStringLiteral("length"), type->SimpleDataType->Get_Length(iodd, false));
        // Scaling is asked for the whole value here: true as the second argument and an empty
        // subindex. Record items below pass false and their own subindex instead.
        json.insert(QStringLiteral("gradient"), inOut.Get_Gradient(iodd, true, in, QString()));
        json.insert(QStringLiteral("offset"), inOut.Get_Offset(iodd, true, in, QString()));
        json.insert(QStringLiteral("unitCode"), inOut.Get_UnitCode(iodd, true, in, QString()));
        return json;
    }
    const TComplexDataType* complex = type->ComplexDataType.get();
    if (!complex)
        return json;
    if (complex->ActualComplexDataType == acdtArrayT) {
        json.insert(QStringLiteral("count"), complex->Count);
        // Each entry holding a TSimpleDataType writes the same two keys, so with several such
        // entries the last one's values remain. Entries of any other kind are ignored.
        for (const auto& entry : complex->Arr_RecItem) {
            if (const auto* element = std::get_if<TSimpleDataType>(&entry)) {
                json.insert(QStringLiteral("elementType"),
                            element->Get_ActualSimpleDataType(iodd, false));
                json.insert(QStringLiteral("elementLength"), element->Get_Length(iodd, false));
            }
        }
        return json;
    }
    QJsonArray items;
    for (const auto& entry : complex->Arr_RecItem) {
        // Entries that are not TRecordItem are skipped, so the items list may be shorter than
        // Arr_RecItem.
        const auto* item = std::get_if<TRecordItem>(&entry);
        if (!item)
            continue;
        // The subindex is handed to the scaling lookups as decimal text; for example, SubIndex 3
        // becomes "3".
        const QString subIndex = QString::number(item->SubIndex);
        // SimpleTD is dereferenced without a check, so every record item must carry one.
        items.append(QJsonObject{
            {QStringLiteral("subIndex"), item->SubIndex},
            {QStringLiteral("bitOffset"), item->BitOffset},
            {QStringLiteral("name"), iodd.GetDesc_ExtTextCol(false, item->Name)},
            {QStringLiteral("dataType"), item->SimpleTD->Get_ActualSimpleDataType(iodd, false)},
            {QStringLiteral("length"), item->SimpleTD->Get_Length(iodd, false)},
            {QStringLiteral("gradient"), inOut.Get_Gradient(iodd, false, in, subIndex)},
            {QStringLiteral("offset"), inOut.Get_Offset(iodd, false, in, subIndex)},
            {QStringLiteral("unitCode"), inOut.Get_UnitCode(iodd, false, in, subIndex)}});
    }
    // An empty items array is still inserted when no entry is a record item.
    json.insert(QStringLiteral("items"), items);
    return json;
}

// A standard variable reference takes its index, name, rights, type, length and subindex access
// from the variable it resolves to. Its id, kind and default value always come from the entry
// itself.
QJsonObject variableJson(const TIODD& iodd, const TVariable& variable)
{
    const bool reference = variable.VarType == vtStdVarRef;
    const TVariable* described = reference ? variable.Get_Index_Var_Ref(iodd) : &variable;
    QJsonObject json{{QStringLiteral("id"), variable.Id},
                     {QStringLiteral("kind"),
                      reference ? QStringLiteral("StdVariableRef") : QStringLiteral("Variable")},
                     {QStringLiteral("defaultValue"), variable.DefaultValue}};
    // An unresolved reference returns here with resolved set to false and no other descriptive
    // keys. Resolved entries carry no resolved key at all, which toText relies on.
    if (!described) {
        json.insert(QStringLiteral("resolved"), false);
        return json;
    }
    json.insert(QStringLiteral("index"), described->Index);
    // The reference flag is passed on to the text and type lookups, in the same way that eventJson
    // passes its standard flag.
    json.insert(QStringLiteral("name"), iodd.GetDesc_ExtTextCol(reference, described->Name));
    json.insert(QStringLiteral("accessRights"), described->Get_AccessRights());
    json.insert(QStringLiteral("dataType"), described->Get_DataType(iodd, reference));
    json.insert(QStringLiteral("length"), described->Get_Length(iodd, reference));
    json.insert(QStringLiteral("subIndexAccess"), described->Get_SubIndAccSup(iodd, reference));
    return json;
}

QJsonObject eventJson(const TIODD& iodd, const TEventData& event, bool standard)
{
    // The standard flag is both written out and passed to GetDesc_ExtTextCol, so standard and
    // device events look up their names with different first arguments.
    return QJsonObject{{QStringLiteral("code"), event.Code},
                       {QStringLiteral("type"), event.EventType},
                       {QStringLiteral("name"), iodd.GetDesc_ExtTextCol(standard, event.Name)},
                       {QStringLiteral("standard"), standard}};
}

QString quoted(const QJsonValue& value)
{
    // Wraps the value's text in double quotes. A value that is not a string gives "" through
    // QJsonValue::toString.
    return u'"' + value.toString() + u'"';
}

// Writes one process-data direction at a two-space indent and its record items at four. The keys
// present choose the extra parts: gradient for a simple type, count for an array, items for a
// record.
void appendInOutText(QStringList& lines, const QString& direction, const QJsonObject& json)
{
    // Each single-argument arg fills the lowest remaining placeholder, so the order of the calls
    // decides where each value goes: direction and id fill %1 and %2, the bit length %3, then type
    // and quoted name %4 and %5.
    QString line = QStringLiteral("  %1 %2: %3 bits, %4, %5")
                       .arg(direction, json[u"id"].toString())
                       .arg(json[u"bitLength"].toInt())
                       .arg(json[u"dataType"].toString(), quoted(json[u"name"]));
    if (json.contains(u"gradient")) {
        line += QStringLiteral(", length %1, gradient %2, offset %3, unit %4")
                    .arg(json[u"length"].toString(), json[u"gradient"].toString(),
                         json[u"offset"].toString(), quoted(json[u"unitCode"]));
    }
    if (json.contains(u"count")) {
        line += QStringLiteral(", %1 x %2 %3")
                    .arg(json[u"count"].toInt())
                    .arg(json[u"elementType"].toString(), json[u"elementLength"].toString());
    }
    lines.append(line);
    // A missing items key gives an empty array, so simple and array directions print no item
    // lines.
    for (const QJsonValue& value : json[u"items"].toArray()) {
        const QJsonObject item = value.toObject();
        lines.append(QStringLiteral("    subindex %1, bit offset %2: %3 %4 bits, %5, gradient %6, "
                                    "offset %7, unit %8")
                         .arg(item[u"subIndex"].toInt())
                         .arg(item[u"bitOffset"].toInt())
                         .arg(item[u"dataType"].toString(), item[u"length"].toString(),
                              quoted(item[u"name"]), item[u"gradient"].toString(),
                              item[u"offset"].toString(), quoted(item[u"unitCode"])));
    }
}

} // namespace

// Every list keeps the document's order. Variables put the standard list before Var_List, and
// events put the standard references before the device's own events.
QJsonObject IoddReport::toJson(const TIODD& iodd)
{
    const TDeviceIdentity& identity = *iodd.ProfileBody->DeviceIdentity;
    const TDeviceFunction& function = *iodd.ProfileBody->DeviceFunction;

    QJsonArray variants;
    for (const std::unique_ptr<TDeviceVariant>& variant : identity.DeviceVariant_List) {
        variants.append(
            QJsonObject{{QStringLiteral("productId"), variant->FProductId},
                        {QStringLiteral("name"), iodd.GetDesc_ExtTextCol(false, variant->FName)},
                        {QStringLiteral("description"),
                         iodd.GetDesc_ExtTextCol(false, variant->FDescription)}});
    }

    QJsonArray processData;
    for (const std::unique_ptr<TProcessData>& data :
         function.ProcessDataCollection->ProcessData_List) {
        QJsonObject json{{QStringLiteral("id"), data->Id}};
        // The condition object is added only when the process data has one; toText prints it as
        // "when variable subindex n = value".
        if (data->Condition) {
            json.insert(QStringLiteral("condition"),
                        QJsonObject{{QStringLiteral("variableId"), data->Condition->VariableId},
                                    {QStringLiteral("subIndex"), data->Condition->SubIndex},
                                    {QStringLiteral("value"), data->Condition->Value}});
        }
        // In and out are each optional. The boolean passed with each tells the scaling lookups
        // which direction is being asked.
        if (data->ProcessDataIn)
            json.insert(QStringLiteral("in"), dataTypeJson(iodd, *data->ProcessDataIn, true));
        if (data->ProcessDataOut)
            json.insert(QStringLiteral("out"), dataTypeJson(iodd, *data->ProcessDataOut, false));
        processData.append(json);
    }

    QJsonArray variables;
    // Iterates over pointers to both lists so that one body serves both, with standard variables
    // first.
    for (const auto* list :
         {&function.VariableCollection->StdVar_List, &function.VariableCollection->Var_List}) {
        for (const std::unique_ptr<TVariable>& variable : *list)
            variables.append(variableJson(iodd, *variable));
    }

    QJsonArray events;
    // StdEventRef_List holds pointers to events, each marked standard, while Event_List owns its
    // events, each marked not standard.
    for (const TEventData* event : function.EventCollection->StdEventRef_List)
        events.append(eventJson(iodd, *event, true));
    for (const std::unique_ptr<TEventData>& event : function.EventCollection->Event_List)
        events.append(eventJson(iodd, *event, false));

    const TPhysicalLayer& layer = *iodd.PhysicalLayer;
    // Profile revision prPR11 is shown as "1.1" and any other value as "1.0". textCount is the
    // number of ids in the external text collection, converted to int for JSON.
    return QJsonObject{
        {QStringLiteral("file"), ShownText::path(iodd.FIODD_FileName)},
        {QStringLiteral("document"),
         QJsonObject{{QStringLiteral("version"), iodd.DocumentInfo->FVersion},
                     {QStringLiteral("releaseDate"), iodd.DocumentInfo->FReleaseDate},
                     {QStringLiteral("copyright"), iodd.DocumentInfo->FCopyright},
                     {QStringLiteral("profileRevision"),
                      iodd.ProfileHeader->FProfileRevision == prPR11 ? QStringLiteral("1.1")
                                                                     : QStringLiteral("1.0")}}},
        {QStringLiteral("standardDefinitions"),
         QJsonObject{{QStringLiteral("file"), ShownText::path(iodd.standardDefinitionsFile())},
                     {QStringLiteral("missing"), iodd.standardDefinitionsMissing()}}},
        {QStringLiteral("identity"),
         QJsonObject{
             {QStringLiteral("vendorId"), identity.FVendorId},
             {QStringLiteral("vendorName"), iodd.GetDesc_ExtTextCol(false, identity.FVendorName)},
             {QStringLiteral("deviceId"), identity.FDeviceId},
             {QStringLiteral("deviceName"), iodd.GetDesc_ExtTextCol(false, identity.FDeviceName)},
             {QStringLiteral("deviceFamily"),
              iodd.GetDesc_ExtTextCol(false, identity.FDeviceFamily)},
             {QStringLiteral("variants"), variants}}},
        {QStringLiteral("physicalLayer"),
         QJsonObject{{QStringLiteral("bitRate"), layer.fBitRate},
                     {QStringLiteral("bitRateCode"), layer.Get_BitRate()},
                     {QStringLiteral("minCycleTime"), layer.fMinCycleTime},
                     {QStringLiteral("minCycleTimeValue"), layer.Get_MinCycleTime()},
                     {QStringLiteral("sioSupported"), layer.fSIOSupported},
                     {QStringLiteral("mSequenceCapability"), layer.fMSequenceCapability}}},
        {QStringLiteral("processData"), processData},
        {QStringLiteral("variables"), variables},
        {QStringLiteral("events"), events},
        {QStringLiteral("textCount"), int(iodd.ExtTextCol->List_Ids.size())}};
}

// Renders toJson's result line by line and ends with a newline after the last line. The
// process-data, variable and event sections each start with their count.
QString IoddReport::toText(const TIODD& iodd)
{
    const QJsonObject json = toJson(iodd);
    const QJsonObject document = json[u"document"].toObject();
    const QJsonObject standard = json[u"standardDefinitions"].toObject();
    const QJsonObject identity = json[u"identity"].toObject();
    const QJsonObject layer = json[u"physicalLayer"].toObject();

    QStringList lines;
    lines.append(QStringLiteral("File: %1").arg(json[u"file"].toString()));
    lines.append(QStringLiteral("IODD profile revision %1, document %2 of %3")
                     .arg(document[u"profileRevision"].toString(), document[u"version"].toString(),
                          document[u"releaseDate"].toString()));
    // " (missing)" is appended only when the standard-definitions file is flagged missing;
    // otherwise %2 is empty.
    lines.append(QStringLiteral("Standard definitions: %1%2")
                     .arg(standard[u"file"].toString(), standard[u"missing"].toBool()
                                                            ? QStringLiteral(" (missing)")
                                                            : QString()));
    lines.append(QStringLiteral("Vendor: %1 (vendor id %2)")
                     .arg(identity[u"vendorName"].toString(), identity[u"vendorId"].toString()));
    lines.append(QStringLiteral("Device: %1 (device id %2), family %3")
                     .arg(identity[u"deviceName"].toString(), identity[u"deviceId"].toString(),
                          quoted(identity[u"deviceFamily"])));
    for (const QJsonValue& value : identity[u"variants"].toArray()) {
        const QJsonObject variant = value.toObject();
        lines.append(QStringLiteral("  variant %1: %2")
                         .arg(variant[u"productId"].toString(), quoted(variant[u"name"])));
    }
    // Placeholders %1 to %4 are filled one by one, then %5 and %6 together. The bit rate and cycle
    // time are shown quoted, with their numeric codes beside them.
    lines.append(
        QStringLiteral("Physical layer: bit rate %1 (code %2), minimum cycle time %3 "
                       "(%4), SIO %5, M-sequence capability %6")
            .arg(quoted(layer[u"bitRate"]))
            .arg(layer[u"bitRateCode"].toInt())
            .arg(quoted(layer[u"minCycleTime"]))
            .arg(layer[u"minCycleTimeValue"].toInt())
            .arg(layer[u"sioSupported"].toBool() ? QStringLiteral("yes") : QStringLiteral("no"),
                 quoted(layer[u"mSequenceCapability"])));

    const QJsonArray processData = json[u"processData"].toArray();
    lines.append(QStringLiteral("Process data: %1").arg(processData.size()));
    for (const QJsonValue& value : processData) {
        const QJsonObject data = value.toObject();
        // One space indents each process-data id; its in and out lines follow at two spaces.
        QString line = QStringLiteral(" %1").arg(data[u"id"].toString());
        if (data.contains(u"condition")) {
            const QJsonObject condition = data[u"condition"].toObject();
            line += QStringLiteral(" when %1 subindex %2 = %3")
                        .arg(condition[u"variableId"].toString())
                        .arg(condition[u"subIndex"].toInt())
                        .arg(condition[u"value"].toInt());
        }
        lines.append(line);
        if (data.contains(u"in"))
            appendInOutText(lines, QStringLiteral("in"), data[u"in"].toObject());
        if (data.contains(u"out"))
            appendInOutText(lines, QStringLiteral("out"), data[u"out"].toObject());
    }

    const QJsonArray variables = json[u"variables"].toArray();
    lines.append(QStringLiteral("Variables: %1").arg(variables.size()));
    for (const QJsonValue& value : variables) {
        const QJsonObject variable = value.toObject();
        // The default of true matters here: resolved variables carry no resolved key, so only an
        // explicit false from an unresolved reference takes this branch.
        if (!variable[u"resolved"].toBool(true)) {
            lines.append(QStringLiteral(" %1 (%2): not in the standard definitions")
                             .arg(variable[u"id"].toString(), variable[u"kind"].toString()));
            continue;
        }
        lines.append(QStringLiteral(" index %1 %2 (%3): %4, %5, %6 bits, subindex access %7")
                         .arg(variable[u"index"].toInt())
                         .arg(variable[u"id"].toString(), quoted(variable[u"name"]),
                              variable[u"accessRights"].toString(),
                              variable[u"dataType"].toString(), variable[u"length"].toString(),
                              variable[u"subIndexAccess"].toString()));
    }

    const QJsonArray events = json[u"events"].toArray();
    lines.append(QStringLiteral("Events: %1").arg(events.size()));
    for (const QJsonValue& value : events) {
        const QJsonObject event = value.toObject();
        // Standard events get " (standard)" after their quoted name; device events get nothing
        // there.
        lines.append(
            QStringLiteral(" code %1 %2: %3%4")
                .arg(event[u"code"].toInt())
                .arg(event[u"type"].toString(), quoted(event[u"name"]),
                     event[u"standard"].toBool() ? QStringLiteral(" (standard)") : QString()));
    }
    lines.append(QStringLiteral("Texts: %1").arg(json[u"textCount"].toInt()));
    return lines.join(u'\n') + u'\n';
}
