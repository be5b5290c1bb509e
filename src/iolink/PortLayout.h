#pragma once

#include <QString>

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
    // From the IOLink_SelectDevice of ParGen.xml; a missing or unreadable file gives the default.
    static PortLayout fromParGen(const QString& parGenPath);

    friend bool operator==(const PortLayout&, const PortLayout&) = default;
};
