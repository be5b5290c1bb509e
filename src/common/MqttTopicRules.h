#pragma once

#include <QStringView>

// MQTT's own rules on topics, shared by the topic check and the parameter check. A broker closes
// the connection of a client that breaks them, so the converter would go offline. Line breaks
// do not count: the compiler removes them from every topic. Empty levels ("a//b") are allowed.
namespace MqttTopicRules {

// A topic the converter publishes to (a publication, the Will, the connection message): no
// wildcard "+" or "#", and not starting with "$", which brokers keep for their own topics.
bool isTopicName(QStringView topic);

// A topic filter the converter subscribes to: "+" and "#" only as a whole level, "#" only as the
// last level.
bool isTopicFilter(QStringView filter);

// Whether a subscription to the filter receives what is published to the topic: "+" stands for
// one level, "#" for any number of levels, the parent's included ("a/#" receives "a"); neither
// stands for a first level starting with "$".
bool matches(QStringView filter, QStringView topic);

} // namespace MqttTopicRules
