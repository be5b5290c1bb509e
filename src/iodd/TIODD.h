#pragma once

#include "iodd/TDataTypeCollection.h"
#include "iodd/TDocumentInfo.h"
#include "iodd/TEventCollection.h"
#include "iodd/TExtTextCol.h"
#include "iodd/TPhysicalLayer.h"
#include "iodd/TProfileBody.h"
#include "iodd/TProfileHeader.h"
#include "iodd/TVariableCollection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

// One IODD with what it takes from the standard definitions. The TIODD owns its whole tree;
// the objects below the root are created empty with it and never null.
class TIODD final {
public:
    TIODD() = default;
    Q_DISABLE_COPY_MOVE(TIODD)

    QString FIODD_FileName;
    // Folder of the standard-definitions files, ending with a separator; set before reading.
    QString FStandardDef_Path;

    std::unique_ptr<TDocumentInfo> DocumentInfo = std::make_unique<TDocumentInfo>();
    std::unique_ptr<TProfileHeader> ProfileHeader = std::make_unique<TProfileHeader>();
    std::unique_ptr<TProfileBody> ProfileBody = std::make_unique<TProfileBody>();
    std::unique_ptr<TExtTextCol> ExtTextCol = std::make_unique<TExtTextCol>();
    std::unique_ptr<TPhysicalLayer> PhysicalLayer = std::make_unique<TPhysicalLayer>();

    // The texts are the device's own copy: a copy shares the strings and costs one object.
    std::unique_ptr<TExtTextCol> SD_ExtTextCol = std::make_unique<TExtTextCol>();
    // Read once per process and never modified afterwards, these are shared by every TIODD read
    // with the same standard-definitions file instead of copied: a deep copy per device cost
    // more than reading a small device. Shared ownership keeps a collection alive as long as
    // one TIODD holds it, which the standard events in StdEventRef_List rely on: they point
    // into SD_EventCollection. Before any read they are empty.
    std::shared_ptr<const TDataTypeCollection> SD_DataTypeCollection = noDataTypes();
    std::shared_ptr<const TVariableCollection> SD_VariableCollection = noVariables();
    std::shared_ptr<const TEventCollection> SD_EventCollection = noEvents();

    // Reads the file; with Simple_Decode only the device identity and the texts. A missing file
    // leaves the object as it is. A file that is not well-formed XML, or whose root is not
    // IODevice, raises a KtError naming the file, and the object keeps what it held before:
    // a caller never sees half a device.
    void Decode_IODD(const QString& IODD_FileName, bool Simple_Decode);
    // The same on bytes already in memory; origin names them in messages.
    void decodeBytes(QByteArray bytes, const QString& origin, bool Simple_Decode);

    int Find_DataType(const QString& ID_DataType, const TDataTypeCollection& DTC) const;
    int Find_Var_SD(const QString& ID) const;
    const TEventData* Get_Event_SD(int Code) const;
    // The text of a text id, or the id itself when no text has it.
    QString GetDesc_ExtTextCol(bool StdDef, const QString& Text) const;

    // The data type a reference names: looked up in the standard definitions when VarRef, else
    // in the device's own collection. Null when absent.
    const TDataType* resolveDataTypeId(const QString& id, bool VarRef) const;
    // A data type as it stands, or the one it refers to.
    const TDataType* resolveDataType(const TDataType* dataType, bool VarRef) const;

    // The standard-definitions file the IODD relies on (by its profile revision), known after
    // any decode, and whether it was missing from FStandardDef_Path. Standard variables and
    // events cannot be shown without it.
    const QString& standardDefinitionsFile() const { return m_standardDefinitionsFile; }
    bool standardDefinitionsMissing() const { return m_standardDefinitionsMissing; }

    static inline const QString StandardDefinitions11 =
        QStringLiteral("IODD-StandardDefinitions1.1.xml");
    static inline const QString StandardDefinitions101 =
        QStringLiteral("IODD-StandardDefinitions1.0.1.xml");

private:
    friend class IoddReader;

    void takeTreeFrom(TIODD& other);

    // One empty collection of each kind for all objects not (yet) read.
    static std::shared_ptr<const TDataTypeCollection> noDataTypes();
    static std::shared_ptr<const TVariableCollection> noVariables();
    static std::shared_ptr<const TEventCollection> noEvents();

    QString m_standardDefinitionsFile;
    bool m_standardDefinitionsMissing = false;
};
