#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

// The payload templates of the topics, on the UTF-8 bytes the bank stores.
namespace TopicTemplate {

// The publication's payload: every "$VALUE$", "$DESC$" and "$TIME$" replaced; an empty template
// gives the value alone.
QByteArray fill(QByteArrayView pattern, QByteArrayView value, QByteArrayView description,
                QByteArrayView time);

// The value a subscription takes from a payload: what stands where the template's first
// "$VALUE$" is, with the text before and after it matching the payload exactly. A template
// without "$VALUE$" (or empty) takes the whole payload. Nothing when the payload does not match.
std::optional<QByteArray> match(QByteArrayView pattern, QByteArrayView payload);

// The value a publication's payload carries, read back as `fill` wrote it: "$DESC$" stands for
// the description, "$TIME$" for a time text (one or more digits and "-:.+TZ", whatever form a
// clock writes), every "$VALUE$" for one and the same value. Of the ways the payload matches,
// the first whose value `accepts` takes; an empty template takes the whole payload, one without
// "$VALUE$" gives an empty value. Nothing when no way matches.
std::optional<QByteArray> unfill(QByteArrayView pattern, QByteArrayView payload,
                                 QByteArrayView description,
                                 const std::function<bool(QByteArrayView value)>& accepts);

// How many bytes of a payload that matches are the template's own text, around its first
// "$VALUE$"; 0 without it.
qsizetype ownLength(QByteArrayView pattern);

} // namespace TopicTemplate
