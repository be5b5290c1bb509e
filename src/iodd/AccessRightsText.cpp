/*
 * Gives each of the three access rights its display text; any other value gives an empty string.
 */
#include "iodd/AccessRightsText.h"

QString accessRightsText(TAccessRights rights)
{
    switch (rights) {
    case arRO:
        return QStringLiteral("Read Only");
    case arRW:
        return QStringLiteral("Read Write");
    case arWO:
        return QStringLiteral("Write Only");
    }
    return QString();
}
