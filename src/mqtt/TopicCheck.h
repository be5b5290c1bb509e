#pragma once

#include "common/Message.h"

#include <QString>

class TextTable;
class TopicList;

// A template is faulty when its "$" signs do not pair up. The text is the trimmed cell text.
bool Error_In_Topic_Template(const QString& text);

// The check before MQTT_Set_Topic.xml is saved: each list row by row up to its first blank topic,
// publish before subscribe, stopping at the first fault with "Error row " + number + the fault.
// The message names the cell: Where::list is the TopicListKind, row 0-based, field the column.
CheckResult Controllo_dati(const TopicList& publish, const TopicList& subscribe, int byteIn,
                           int byteOut, const TextTable& texts);
