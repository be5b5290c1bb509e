/*
 * Opens an address with the desktop's browser unless running offscreen, and remembers the last
 * address asked for.
 */
#include "widgets/UrlOpener.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace {
QUrl last;
}

void UrlOpener::open(const QUrl& url)
{
    last = url;
    if (QGuiApplication::platformName() != u"offscreen")
        QDesktopServices::openUrl(url);
}

QUrl UrlOpener::lastUrl()
{
    return last;
}
