/*
 * Inserts the named IODD catalog file into the channel for the shared edit command. It returns a
 * refusal text only when the catalog holds no such file, and an empty text otherwise.
 */
#include "InsertCommand.h"

#include "common/ShownText.h"
#include "iolink/IoLinkConfiguration.h"

QString InsertCommand::apply(IoLinkConfiguration& configuration, int channel,
                             const QStringList& arguments) const
{
    if (configuration.Insert_IODD_File(channel, arguments[0]) ==
        IoLinkConfiguration::InsertResult::NotInCatalog) {
        return QStringLiteral("the IODD catalog \"%1\" holds no file \"%2\"")
            .arg(ShownText::path(configuration.folders().IODD_Catalog_Folder), arguments[0]);
    }
    return {};
}
