#include "iodd/IoddPictures.h"

#include "iodd/TDeviceIdentity.h"

namespace IoddPictures {

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && !name.contains(u"..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(0));
}

Names of(const TDeviceIdentity& identity)
{
    Names names;
    const auto take = [&names](const QString& name) {
        if (isPlainFileName(name) && !names.All.contains(name))
            names.All.append(name);
    };
    take(identity.FVendorLogo);
    for (const auto& variant : identity.DeviceVariant_List) {
        take(variant->FDeviceSymbol);
        take(variant->FDeviceIcon);
    }
    const auto plain = [](const QString& name) { return isPlainFileName(name) ? name : QString(); };
    names.VendorLogo = plain(identity.FVendorLogo);
    if (!identity.DeviceVariant_List.empty()) {
        names.DeviceIcon = plain(identity.DeviceVariant_List.front()->FDeviceIcon);
        names.DeviceSymbol = plain(identity.DeviceVariant_List.front()->FDeviceSymbol);
    }
    return names;
}

} // namespace IoddPictures
