#pragma once

#include "iolink/ItemPlace.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class IoLinkConfiguration;

// Where the channels' process data, pin levels and event flags lie in the converter's input and
// output areas, which of them the converter is sent, and where they overlap. Built once from a
// configuration; edits need a new map.
class DataMap final {
public:
    enum class Area { Input, Output };
    enum class Kind { ProcessData, Pin2, Pin4, Event };

    // Positions 0 to AreaBytes - 1 of each area are mapped.
    static constexpr qint64 AreaBytes = 1440;
    static constexpr qint64 AreaBits = AreaBytes * 8;

    struct Item {
        int channel = 0; // from 1
        Kind kind = Kind::ProcessData;
        QString id;       // variableId, "Pin2"/"Pin4", or the event code
        QString subIndex; // "" for pins and events
        QString name;     // the datum's or event's name, the pin's mnemonic
        qint64 position = 0;
        int bit = 0;
        qint64 bitLength = 1; // as the allocation reads it: a text that is no number is 1
        bool active = false;  // the compiler sends it
        int row = -1;         // in the channel's list of its kind; -1 for the pins
        // The bits its place covers, counted from bit 0 of position 0.
        qint64 firstBit = 0;
        qint64 endBit = 0; // one past the last

        ItemPlace place() const { return {position, bit, bitLength}; }
    };

    struct Overlap {
        Area area = Area::Input;
        qint64 position = 0; // the first bit both items cover
        int bit = 0;
        qint64 bits = 0;     // how many bits they share
        bool active = false; // both items are active
        int first = 0;       // indexes into the area's items, first < second
        int second = 0;
    };

    // How many items cover one bit, and the one shown there (an active one before a pale one).
    struct Cover {
        int shown = -1; // index into the area's items; -1 for a free bit
        quint8 items = 0;
        quint8 activeItems = 0; // both saturate at 255
    };

    struct AreaMap {
        std::vector<Item> items;  // by channel, then process data, pin 2, pin 4, events
        qint64 used = 0;          // 1 + the highest byte an active item covers; 0 when none
        std::vector<Cover> cover; // AreaBits entries
    };

    DataMap();
    explicit DataMap(const IoLinkConfiguration& configuration);

    const AreaMap& area(Area area) const { return m_areas[area == Area::Input ? 0 : 1]; }
    // Input area first, then by the first shared bit, then by the items' indexes.
    const std::vector<Overlap>& overlaps() const { return m_overlaps; }
    // Pairs of overlapping items that are both active.
    int activeOverlapCount() const;

    // The items of the area that cover the bit (position * 8 + bit), in list order.
    std::vector<int> itemsAt(Area area, qint64 bitIndex) const;

    static QString kindName(Kind kind); // processData, pin2, pin4, event

private:
    AreaMap& editableArea(Area area) { return m_areas[area == Area::Input ? 0 : 1]; }
    // The item at the place the texts give; texts that give no place leave it off the map.
    void add(Area area, const QString& position, const QString& bit, Item item);
    void finish(Area area);

    std::array<AreaMap, 2> m_areas;
    std::vector<Overlap> m_overlaps;
};
