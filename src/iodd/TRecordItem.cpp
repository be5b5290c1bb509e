/*
 * Gives a record item's access-right restriction as text, through the shared access-rights
 * wording.
 */
#include "iodd/TRecordItem.h"

#include "iodd/AccessRightsText.h"

QString TRecordItem::GetAccessRightRestrictionStr() const
{
    return accessRightsText(AccessRightRestriction);
}
