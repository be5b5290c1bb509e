#pragma once

#include "common/GridRows.h"
#include "compiler/BankLayout.h"
#include "mqtt/TopicColumns.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class TopicList;

// What bank 3 would take for the topic lists as they stand, by the compiler's own parts: the
// broker part from ParGen.xml and one part per row up to each list's first blank topic. Each
// row's part is kept, so that an edit encodes that row only.
class ParameterSet;

class Bank3Room final {
public:
    static constexpr qint64 Region = BankLayout::Bank3_Region;

    Bank3Room();

    // The broker part as the compiler reads it from ParGen.xml (its texts, which alone decide
    // the length); a missing file gives the part of an empty broker record. Throws KtError when
    // the file exists but is not well-formed.
    void readParameters(const QString& parGenPath);
    // The same from the parameters of a ParGen.xml already read (origin names it); null: no
    // file.
    void readParameters(const ParameterSet* parameters, const QString& origin);

    void setList(const TopicList& list);
    // Rows first to last of `rows` (the list's rows, every column) may have changed.
    void setRows(TopicListKind kind, const TextRows& rows, int first, int last);
    // The rows moved as GridRows moves them; the moved rows keep their parts.
    void insertRow(TopicListKind kind, int row);
    void deleteRow(TopicListKind kind, int row);

    qint64 length() const;
    bool fits() const { return length() <= Region; }

private:
    struct Row {
        QString topic;
        QString templateText;
        QString mnemonic;
        qint64 length = 0;
        bool endsList = true;
    };
    struct List {
        std::vector<Row> rows;
        int used = 0;          // rows before the first that ends the list
        qint64 usedLength = 0; // their parts
    };

    List& list(TopicListKind kind) { return m_lists[kind == TopicListKind::Publish ? 0 : 1]; }
    static qint64 rowLength(TopicListKind kind, const Row& row);
    static void recount(List& list);

    qint64 m_broker = 0;
    std::array<List, 2> m_lists;
};
