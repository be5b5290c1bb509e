#pragma once

#include "iodd/TIODD.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>

// The fleet of a test: the example configuration as its template, and beside it the standard
// definitions that each unit's check reads.
namespace FleetTemplate {

inline void prepare(const QString& standardDefinitionsFolder, const QString& fleetFolder)
{
    QDir().mkpath(standardDefinitionsFolder);
    for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
        QFile::copy(TestSupport::dataPath(QStringLiteral("iodd/stddef/") + name),
                    QDir(standardDefinitionsFolder).filePath(name));
    TestConfigurations::copyFolder(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo"),
                                   fleetFolder + QStringLiteral("/template"));
}

} // namespace FleetTemplate
