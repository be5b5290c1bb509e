#include "iodd/TExtTextCol.h"

#include "common/TextRules.h"

int TExtTextCol::Find_ID(const QString& ID) const
{
    for (qsizetype i = 0; i < List_Ids.size(); ++i) {
        if (TextRules::sameTextIgnoringCase(List_Ids[i], ID))
            return int(i);
    }
    return -1;
}

bool TExtTextCol::Get_Value_From_ID(const QString& ID, QString& Value) const
{
    const int index = Find_ID(ID);
    // The lists are filled together, but a caller may have edited one of them.
    if (index < 0 || index >= PriLang_Values.size()) {
        Value.clear();
        return false;
    }
    Value = PriLang_Values[index];
    return true;
}

void TExtTextCol::Erase_All()
{
    List_Ids.clear();
    PriLang_Values.clear();
    OtherLang.clear();
}
