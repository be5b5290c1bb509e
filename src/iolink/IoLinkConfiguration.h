#pragma once

// The IO-Link step of a configuration: its channels, their devices and the window's edits.

#include "common/DeferredBytes.h"
#include "iolink/ChannelLists.h"
#include "iolink/KeptRows.h"
#include "iolink/PortLayout.h"
#include "iolink/TChannel_IOLink.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <vector>

class TextTable;

class TIODD;

// The IO-Link step of one configuration: one channel record per converter port and, beside
// each, the IODD object its items are built from. Everything the IO-Link window shows and edits
// is here; the window only passes the user's edits in. Channels are numbered from 1.
class IoLinkConfiguration final {
public:
    struct Folders {
        QString Conf_Folder;          // the configuration folder; its IODD folder holds the copies
        QString IODD_Catalog_Folder;  // where insertion takes devices from
        QString IOLink_StaDef_Folder; // standard definitions, ending with a separator
    };

    // Fresh channels: every channel without a device and with its initial values.
    IoLinkConfiguration(const PortLayout& layout, Folders folders);
    ~IoLinkConfiguration();
    Q_DISABLE_COPY_MOVE(IoLinkConfiguration)

    const PortLayout& layout() const { return m_layout; }
    const Folders& folders() const { return m_folders; }
    int Num_Channels() const { return m_layout.Num_Channels; }
    bool isChannel(int channel) const { return channel >= 1 && channel <= Num_Channels(); }

    const TChannel_IOLink& channel(int channel) const;
    // Direct access for edits the operations below do not cover; the item lists' structure must
    // stay as the builders made it.
    TChannel_IOLink& channel(int channel);
    const std::vector<TChannel_IOLink>& channels() const { return m_channels; }
    // The channel's IODD object; null when it has no device or its IODD could not be read.
    const TIODD* iodd(int channel) const;
    // The bytes of a picture file the channel's device names: those staged with a device inserted
    // since the file was read, else those beside its copy in the IODD folder, as PictureFile
    // takes a picture. Empty when there is none, it cannot be read or is no picture: a device
    // works without its pictures.
    QByteArray picture(int channel, const QString& name) const;

    // --- IOLink_SetAccess.xml ---

    struct UnreadableCopy {
        int channel = 0;
        QString fileName;
        enum class Cause { Missing, NotAFileName, Unreadable } cause = Cause::Missing;
        QString readerError; // Unreadable: the reader's message
    };
    struct LoadOutcome {
        bool fileRead = false; // false: missing or unreadable file, fresh channels kept
        QString fileError;     // why an existing file could not be read
        // Channels whose IODD copy is missing or cannot be read. They keep their name, their
        // pins and the items the file holds for them, which a save writes back unchanged.
        QList<UnreadableCopy> unreadableCopies;
    };
    // Fresh channels, then what the file holds. A missing file or one that is not well-formed
    // leaves the fresh channels.
    LoadOutcome Load_Configuration(const QString& File_IOLink_SetAccess);
    LoadOutcome loadDocument(const pugi::xml_document& document);
    // The bytes of the IODD copies read when the file was loaded, by file name: a compile of
    // the same folder takes the very copies the channels were built from.
    const QHash<QString, QByteArray>& copiesRead() const { return m_copiesRead; }
    // The channels whose IODD copy could not be read when the file was loaded and that still
    // name it (an insertion or a removal ends that).
    QList<UnreadableCopy> unreadableCopies() const;

    // Writes the IODD copies that insertions made and a channel still names, then all channels,
    // each file atomically; throws KtError when a file cannot be written (that file stays as it
    // was, and the channels are written only when every copy was). Fill the names first
    // (Add_Name_to_Configuration).
    void Save_Configuration(const QString& File_IOLink_SetAccess);
    void saveDocument(pugi::xml_document& document) const;
    // The bytes Save_Configuration writes.
    QByteArray fileBytes() const;
    // The same bytes as the configuration stands now, made only when first asked for: the
    // channels are copied now (their texts shared), the file form is written then.
    DeferredBytes deferredFileBytes() const;

    void Add_Name_to_Configuration();

    // Channels past the variant's ports whose elements hold settings, by number. They are
    // written back as they were read, never dropped unseen; the check refuses them.
    QList<int> extraChannels() const;
    // Forgets them, so that a save drops them; gives the numbers of those dropped.
    QList<int> dropExtraChannels();

    // A row of a channel's lists in the file that no item of its device takes. Like extra
    // channels, such rows are written back as they were read and refused by the check.
    using ExtraRow = KeptRows::ExtraRow;
    QList<ExtraRow> extraRows() const;
    // Forgets them, so that a save drops them; gives those dropped.
    QList<ExtraRow> dropExtraRows();

    // --- devices ---

    enum class InsertResult { Inserted, NotInCatalog };
    // Reads the catalog file (a plain file name) and rebuilds the channel's lists at the first
    // free places after the channels before it. A name Windows cannot hold, or one another
    // channel uses in other letter case, is refused (KtError). The configuration's copy of the file
    // is replaced only by Save_Configuration: other channels may use that copy, and discarding the
    // edits must leave it as it was. Throws KtError when the file is not a readable IODD; the
    // channel then stays as it was.
    InsertResult Insert_IODD_File(int channel, const QString& catalogFileName);
    // False when the channel has no device. Pins, time-out and condition are kept, and so is the
    // copy in the IODD folder.
    bool removeDevice(int channel);
    // Rebuilds both process-data lists for entry j at position 0 of both areas; false (nothing
    // changed) when the channel's device has no entry j or j is already its condition: choosing
    // the current entry again must not move the places or reset the scaling the user gave.
    bool changeProcessDataCondition(int channel, int j);
    // One line per process-data entry of the device, as the condition list shows them.
    QStringList conditionTexts(int channel) const;
    // The line of the channel's condition; its number when the device has no such line.
    QString conditionText(int channel) const;

    ChannelLists::FreePlaces Find_First_Address_Data_Free(int channelsBefore) const;

    // --- edits of the window, stored at once and unchecked ---

    enum class VariableText { Value, Position, Bit, Time, ReadPos, ReadBit, ReadTime };
    enum class VariableFlag { Enable, On_CMD, On_Change, On_Timer };
    enum class ProcessDataText { Gradient, Offset, Position, Bit };
    enum class EventText { TimeOut, Position, Bit, Mnemonic };
    enum class PinText {
        Pin2_Pos,
        Pin2_Bit,
        Pin2_Inv,
        Pin2_In_Type,
        Pin2_Mne,
        Pin4_Pos,
        Pin4_Bit,
        Pin4_Inv,
        Pin4_Mne
    };

    // By the item's Index and SubIndex; false when no item has them. Enable cannot be set on
    // the head row of a record or array (its items are chosen instead): false, and it stays off.
    bool setVariableText(int channel, const QString& Index, const QString& SubIndex,
                         VariableText field, const QString& text);
    bool setVariableFlag(int channel, const QString& Index, const QString& SubIndex,
                         VariableFlag flag, bool on);
    // By variableId and SubIndex in the in (In) or out list.
    bool setProcessDataText(int channel, bool In, const QString& variableId,
                            const QString& SubIndex, ProcessDataText field, const QString& text);
    // By the event's row in Event_List.
    bool setEventText(int channel, int row, EventText field, const QString& text);
    bool setEventEnable(int channel, int row, bool on);
    // Pin 2 fields can be edited on class A channels only.
    bool setPinText(int channel, PinText field, const QString& text);
    void setPin4Mode(int channel, const QString& mode);
    // Class A channels only; stored as "Y"/"N".
    bool setReadPin2(int channel, bool on);
    void setTimeOut(int channel, const QString& text);

    // A catalog file inserted since the file was read, with the pictures it names that the
    // catalog holds.
    struct InsertedCopy {
        QByteArray Bytes;
        QHash<QString, QByteArray> Pictures;
    };

    // --- channel states, to set a channel back as it was ---

    // Everything the configuration holds for one channel: its record, its device object and what
    // the file held for it beyond them. Taking a state copies the record once; copies of a state
    // share it.
    struct ChannelState {
        int channel = 0;
        std::shared_ptr<const TChannel_IOLink> record;
        std::shared_ptr<const TIODD> device;
        pugi::xml_node keptItems;
        QList<std::pair<ExtraRow, pugi::xml_node>> extraRows;
        QList<UnreadableCopy> unreadableCopies;
        std::optional<InsertedCopy> staged; // the copy a save would write for its device
    };
    ChannelState channelState(int channel) const;
    // The channel as it was when the state was taken. A copy staged by an insertion is written
    // by a save only while a channel names it: one the state did not stage is let go unless
    // another channel names it too.
    void setChannelState(const ChannelState& state);

    // --- what the channel list shows ---

    // Entry 3761 ("Channel #0") + number.
    static QString channelLabel(const TextTable& texts, int channel);
    QString vendorName(int channel) const;
    QString deviceName(int channel) const;

private:
    void resetChannels();
    std::size_t slot(int channel) const;
    QString ioddFolder() const;
    // The channel's IODD copy, or null when it cannot be read (then `unreadable` says why).
    std::unique_ptr<TIODD> readCopy(int channel, const QString& fileName,
                                    QList<UnreadableCopy>& unreadable);
    std::unique_ptr<TIODD> decode(const QByteArray& bytes, const QString& origin) const;
    // Removes a file of the IODD folder whose name differs from copy's only in letter case.
    void removeOtherSpelling(const QString& copy) const;
    // The pictures the device names that the catalog holds, by name.
    QHash<QString, QByteArray> cataloguedPictures(const TIODD& device) const;
    // Forgets what the file held for the channel's previous device: its kept items, its extra
    // rows and the note that its copy was unreadable.
    void forgetKeptItems(int channel);
    // Lists of the channel's device at the free places after the channels before it; the pins
    // are placed only when `placePins`.
    void buildLists(int channel, bool placePins);
    void readChannel(int channel, pugi::xml_node element, LoadOutcome& outcome);

    PortLayout m_layout;
    Folders m_folders;
    std::vector<TChannel_IOLink> m_channels;
    // Shared with the channel states taken for undo, which set a device object back as it was.
    std::vector<std::shared_ptr<const TIODD>> m_IODD_List;
    KeptRows m_kept;
    QList<UnreadableCopy> m_unreadableCopies;
    QHash<QString, QByteArray> m_copiesRead;
    // Catalog files inserted since the file was read, by name: the copies a save writes.
    QHash<QString, InsertedCopy> m_insertedCopies;
};
