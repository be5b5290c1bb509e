#pragma once

#include <QString>
#include <QUrl>

// The maker's web site. The address is a reserved example domain until the real one is known;
// it is never contacted by tests.
namespace MakerSite {

inline const QString WebAddress = QStringLiteral("velmar.example");

// The product page opened from the main window and the About window.
inline QUrl productPage()
{
    return QUrl(QStringLiteral("https://%1/HOME/default.asp?frompg=KT40512").arg(WebAddress));
}

// The download page a notice of a newer version leads to.
inline QUrl downloadPage()
{
    return QUrl(QStringLiteral("https://%1/Home/download/download.asp#GW40512").arg(WebAddress));
}

} // namespace MakerSite
