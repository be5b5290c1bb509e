#pragma once

#include <QString>

#include <pugixml.hpp>

// The converter's ports as the chosen variant gives them: NChannelsB class B ports first, then
// the class A ports. Unknown variants give eight class A ports.
struct PortLayout final {
    int NChannelsA = 8;
    int NChannelsB = 0;
    int Num_Channels = 8;

    // Channel numbers start at 1.
    bool isTypeA(int channel) const { return channel - 1 >= NChannelsB; }

    // By the position of the code in the variant list.
    static PortLayout fromVariantCode(const QString& IOLink_SelectDevice);
    // From the text of IOLink_SelectDevice in ParGen.xml exactly as it stands (a code in other
    // letter case is unknown); a missing element, file or unreadable file gives the default.
    static PortLayout fromParGen(const QString& parGenPath);
    // The same from the root element of a ParGen.xml already read; a null root gives the default.
    static PortLayout fromParGenRoot(pugi::xml_node root);

    friend bool operator==(const PortLayout&, const PortLayout&) = default;
};
