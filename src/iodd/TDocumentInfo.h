#pragma once

#include <QString>

class TDocumentInfo final {
public:
    QString FVersion;
    QString FReleaseDate;
    QString FCopyright;
};
