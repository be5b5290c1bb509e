#pragma once

#include "iodd/DataTypeReader.h"
#include "iodd/IoddXml.h"
#include "iodd/TEventData.h"
#include "iodd/TMenu.h"
#include "iodd/TProcessData.h"
#include "iodd/TRecordItemInfo.h"
#include "iodd/TVariable.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>

class TIODD;
class TDeviceFunction;
class TUserInterface;

// Fills a fresh TIODD from an IODD and the standard definitions it relies on. One parse of each
// file; every value is read on its own with its default, and what the tool does not use is
// passed over. The data types are read by a DataTypeReader; the catalog's listing is
// IoddListing.
class IoddReader final {
public:
    explicit IoddReader(TIODD& target)
        : m_iodd(target)
        , m_dataTypes(m_texts, m_scopes)
    {}
    // Its data-type reader refers to its own pool and scopes.
    IoddReader(const IoddReader&) = delete;
    IoddReader& operator=(const IoddReader&) = delete;

    // No IODD comes near this size; a bigger file is refused before it is read, so that a wrong
    // pick or a hostile file cannot make the tool take all the memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    // The bytes of an IODD file; throws KtError naming the file when it is larger than
    // MaxFileSize (judged by its size, before reading) or cannot be read.
    static QByteArray readFile(const QString& path);
    // The message for an IODD (or a picture) refused for its size.
    static QString tooLargeText(const QString& origin);

    // Throws KtError naming the file when it is not well-formed XML or not a device description
    // (root other than IODevice), or when the standard-definitions file is not well-formed.
    void decode(QByteArray bytes, const QString& origin, bool Simple_Decode);

private:
    void Read_DocumentInfo();
    void Read_ProfileHeader();
    void Read_StandardDef();
    void Read_ProfileBody(bool Simple_Decode);
    void Read_ExternalTextCollection();
    void Read_CommNetworkProfile();

    void Read_ProfileBody_DeviceIdentity(pugi::xml_node ProBody);
    // Each given its own element of DeviceFunction (null when absent): the children are found
    // in one walk.
    void Read_ProfileBody_DeviceFunction_Features(pugi::xml_node features);
    void Read_ProfileBody_DeviceFunction_DataTypeCollection(pugi::xml_node collection);
    void Read_ProfileBody_DeviceFunction_VariableCollection(pugi::xml_node collection);
    void Read_ProfileBody_DeviceFunction_ProcessDataCollection(pugi::xml_node collection);
    void Read_ProfileBody_DeviceFunction_EventCollection(pugi::xml_node collection);
    void Read_ProfileBody_DeviceFunction_UserInterface(pugi::xml_node UserInt);
    void Read_ProfileBody_DeviceFunction_UserInterface_MenuCollection(pugi::xml_node UserInt);

    static std::unique_ptr<TIODD> readStandardDefinitions(const QString& path);
    void Read_SD_ExternalTextCollection(pugi::xml_node root);
    void Read_SD_DatatypeCollection(pugi::xml_node root);
    void Read_SD_VariableCollection(pugi::xml_node root);
    void Read_SD_EventCollection(pugi::xml_node root);

    bool Read_Variable(pugi::xml_node XmlVar, std::unique_ptr<TVariable>& App_Var, bool& VarRef);
    bool Read_RecordItemInfo(pugi::xml_node XmlRII, TRecordItemInfo& App_RII);
    bool Read_ProcessData(pugi::xml_node XmlPD, TProcessData& App_PD);
    // An Event gives App_Event; a StdEventRef the standard event it names, in StdEvent.
    bool Read_Event(pugi::xml_node XmlEVE, std::unique_ptr<TEventData>& App_Event,
                    const TEventData*& StdEvent, bool& EventRef) const;
    bool Read_Menu(pugi::xml_node XmlMC, TMenu& App_Menu);

    // Through the pool: the values of the document being read.
    QString valueText(const char* value) const { return m_texts.text(value); }
    QString valueTextOr(const char* value, const QString& fallback) const
    {
        return value ? m_texts.text(value) : fallback;
    }
    QString text(pugi::xml_node node, const char* attribute) const
    {
        return m_texts.text(node, attribute);
    }

    TIODD& m_iodd;
    pugi::xml_node m_root;
    mutable IoddXml::TextPool m_texts;
    IoddXml::InstanceScopes m_scopes;
    DataTypeReader m_dataTypes; // over the two above
};
