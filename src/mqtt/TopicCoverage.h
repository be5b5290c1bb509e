#pragma once

#include "common/Message.h"
#include "mqtt/TopicColumns.h"

#include <QtGlobal>

#include <optional>
#include <vector>

class DataMap;
class TextTable;
class TopicList;

// Topics that do not meet the data the IO-Link configuration sends: a publish row whose bytes
// hold no active input item, a subscribe row whose bytes hold no active output item or only part
// of one (the converter would write a datum half). Only warned about: a position may be meant
// for data placed later.
namespace TopicCoverage {

struct Finding {
    enum class Kind { Nothing, PartOfItem };

    TopicListKind list = TopicListKind::Publish;
    int row = 0; // 0-based
    qint64 firstByte = 0;
    qint64 lastByte = 0;
    Kind kind = Kind::Nothing;
    int item = -1; // PartOfItem: index into the output area's items
};

// The used rows of both lists, publish first; rows whose place is no number are left out.
std::vector<Finding> findings(const TopicList& publish, const TopicList& subscribe,
                              const DataMap& map);

// One warning listing the first ten findings and how many more there are; none without
// findings.
std::optional<Message> warning(const std::vector<Finding>& findings, const DataMap& map,
                               const TextTable& texts);

} // namespace TopicCoverage
