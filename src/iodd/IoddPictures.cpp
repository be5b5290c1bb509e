/*
 * Sorts the picture names a device identity gives into accepted and ignored ones. A name is
 * accepted only when it is a plain file name and ends in a picture extension. All lists the
 * accepted names once each, in the order vendor logo, then each variant's symbol and icon. Ignored
 * names carry the reason they failed. The first variant alone supplies DeviceIcon and
 * DeviceSymbol.
 */
#include "iodd/IoddPictures.h"

#include "iodd/TDeviceIdentity.h"

namespace IoddPictures {

bool isPlainFileName(const QString& name)
{
    // ".." is refused anywhere in the name, so "logo..png" is not plain although it has no folder
    // part.
    return !name.isEmpty() && name != u"." && !name.contains(u"..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(0));
}

bool isPictureName(const QString& name)
{
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif", ".bmp"}) {
        // Letter case is ignored, so "LOGO.PNG" counts as a picture.
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {
bool isPicture(const QString& name)
{
    return isPlainFileName(name) && isPictureName(name);
}
} // namespace

Names of(const TDeviceIdentity& identity)
{
    Names names;
    const auto take = [&names](const QString& name) {
        if (isPicture(name)) {
            if (!names.All.contains(name))
                names.All.append(name);
            return;
        }
        const IgnoredName ignored{name, isPlainFileName(name)
                                            ? IgnoredName::Why::NotAPicture
                                            : IgnoredName::Why::NotAPlainFileName};
        // An empty name is never listed, so an absent attribute leaves no trace; a name repeated
        // with the same reason is listed once.
        if (!name.isEmpty() && !names.Ignored.contains(ignored))
            names.Ignored.append(ignored);
    };
    take(identity.FVendorLogo);
    for (const auto& variant : identity.DeviceVariant_List) {
        take(variant->FDeviceSymbol);
        take(variant->FDeviceIcon);
    }
    const auto plain = [](const QString& name) { return isPicture(name) ? name : QString(); };
    names.VendorLogo = plain(identity.FVendorLogo);
    if (!identity.DeviceVariant_List.empty()) {
        // A picture named only by a later variant is in All but not here.
        names.DeviceIcon = plain(identity.DeviceVariant_List.front()->FDeviceIcon);
        names.DeviceSymbol = plain(identity.DeviceVariant_List.front()->FDeviceSymbol);
    }
    return names;
}

} // namespace IoddPictures
