#pragma once

#include "sim/AreaValue.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The longest payload a subscription can use. A longer one is refused before it is matched or
// converted, so that a huge message costs no more than its one copy.
namespace PayloadLimit {

// Room beyond the value's longest text: numbers written with more digits or leading zeros still
// convert, and a value a little too long is told as one that does not convert.
inline constexpr qint64 Slack = 64;

// The template's own text, the longest value text of the type for `length` bytes (at most the
// area's size, as no more is ever written; none for a type the row does not know, as it writes
// nothing), and Slack.
qint64 longest(QByteArrayView pattern, std::optional<AreaValue::DataType> type, qint64 length);

} // namespace PayloadLimit
