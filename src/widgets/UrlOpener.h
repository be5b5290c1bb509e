#pragma once

#include <QUrl>

// Opens a web page in the user's browser. Tests read back the last address asked for; on the
// offscreen platform nothing is opened, so no test can reach the network.
class UrlOpener final {
public:
    static void open(const QUrl& url);

    // For tests.
    static QUrl lastUrl();
};
