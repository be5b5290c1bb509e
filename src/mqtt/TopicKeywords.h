#pragma once

#include <QList>
#include <QString>

// The keywords a template may hold, each with the text-table entry that describes it: the
// legend of the template window.
namespace TopicKeywords {

struct Keyword {
    QString keyword;
    int descriptionEntry;
    friend bool operator==(const Keyword&, const Keyword&) = default;
};

// pubSub: 0 for a publish cell, 1 for a subscribe cell.
QList<Keyword> keywords(int workingMode, bool topicTemplate, int pubSub);

} // namespace TopicKeywords
