#pragma once

#include "common/Message.h"

#include <optional>

class TextTable;
class TopicList;

// Publish rows with neither "on change" nor "on timer": the topic check lets them pass, yet the
// converter would never publish them. Only warned about: a row may be kept for later.
namespace PublishTriggers {

// One warning listing the list's rows that hold a topic and neither trigger; none without such
// rows.
std::optional<Message> warning(const TopicList& publish, const TextTable& texts);

// The warning appended to a topic check that passed, as the topic window's OK shows it.
void addWarning(CheckResult& topicCheck, const TopicList& publish, const TextTable& texts);

} // namespace PublishTriggers
