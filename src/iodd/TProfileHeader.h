/*
 * The IODD's profile header, kept as text, except the revision, which is an enumeration that
 * starts at prPR10 until read.
 */
#pragma once

#include "iodd/IoddEnumerations.h"

#include <QString>

class TProfileHeader final {
public:
    QString FProfileIdentification;
    TProfileRevision FProfileRevision = prPR10;
    QString FProfileName;
    QString FProfileSource;
    QString FProfileClassID;
    QString FISO15745Part;
    QString FISO15745Edition;
    QString FProfileTechnology;
};
