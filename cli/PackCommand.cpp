/*
 * Pack's edit step and its report: the packer rewrites the configuration in place and never
 * refuses, and after saving the map's summary line follows the saved file's name.
 */
#include "PackCommand.h"

#include "MapReport.h"

#include "iolink/DataMap.h"
#include "iolink/PlacePacker.h"

QString PackCommand::apply(IoLinkConfiguration& configuration, int, const QStringList&) const
{
    PlacePacker::pack(configuration);
    return {};
}

void PackCommand::reportSaved(const IoLinkConfiguration& configuration, int, const TextTable& texts,
                              const QString& savedFile, QTextStream& out) const
{
    out << "saved " << savedFile << '\n'
        << MapReport::summaryLine(DataMap(configuration), texts) << '\n';
}
