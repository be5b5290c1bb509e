#pragma once

#include "iodd/IoddXml.h"
#include "iodd/TDataType.h"
#include "iodd/TSimpleDataType.h"

#include <pugixml.hpp>

// Reads the data types of an IODD (Datatype and DatatypeRef elements, their simple types with
// single values and value ranges, arrays and records) with the texts and namespace scopes of
// the document being read.
class DataTypeReader final {
public:
    DataTypeReader(IoddXml::TextPool& texts, IoddXml::InstanceScopes& scopes)
        : m_texts(texts)
        , m_scopes(scopes)
    {}

    // True only for a Datatype; a DatatypeRef only marks App_DT as a reference.
    bool Read_DataType(pugi::xml_node XmlDT, TDataType& App_DT);

private:
    void Decode_SimpleDataType(pugi::xml_node main_xml, TActualSimpleDataType DataType,
                               TSimpleDataType& app_SDT);
    void Read_SingleValueRange(pugi::xml_node XmlSVR, TSimpleDataType& app_SDT);

    IoddXml::TextPool& m_texts;
    IoddXml::InstanceScopes& m_scopes;
};
