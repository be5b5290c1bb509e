#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TExtTextCol final {
public:
    QString FLang_Code_Primary;
    QStringList List_Ids;
    QStringList PriLang_Values; // parallel to List_Ids
    // Kept empty: texts are always those of the primary language.
    std::vector<std::unique_ptr<TExtTextCol>> OtherLang;

    // Letter case ignored; the first of two equal ids is found. -1 when absent.
    int Find_ID(const QString& ID) const;
    bool Get_Value_From_ID(const QString& ID, QString& Value) const;
    void Erase_All();
};
