#pragma once

#include "common/Message.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoLinkNumbers.h"

#include <QChar>
#include <QList>
#include <QString>

class TSimpleDataType;
class TextTable;

// The check before IOLink_SetAccess.xml is saved. It walks the channels in order, keeps every
// warning and stops at the first error; texts are the text table's entries with their formats
// filled. The decimal separator is the user's regional one ("." or ","), passed in so that the
// check is the same wherever it is asked for it.
namespace IoLinkCheck {

// The last byte position the converter's areas accept, for every place the check reads.
constexpr qint64 MaxPosition = 1438;

// Where an error lies (Message::Where): the channel, the grid (list), the row and the column
// (field) as the IO-Link window's grids show them (ChannelGridRows, VariableGridRows); the
// channel list's row is the channel's. In the I/O options the row is the pin number (2 or 4),
// since which rows are shown depends on the pin 4 mode.
enum class Grid { Channels, Variables, ProcessDataIn, ProcessDataOut, IoOptions, Events };

CheckResult Check_Configuration(const IoLinkConfiguration& configuration, const TextTable& texts,
                                QChar decimalSeparator = IoLinkNumbers::systemDecimalSeparator());

// Whether value suits the IODD variable of the item at itemPosition of the channel's Var_List
// (channel from 1); on refusal its error is appended to messages.
bool VarInRange(const IoLinkConfiguration& configuration, const QString& value, int channel,
                int itemPosition, const TextTable& texts, QChar decimalSeparator,
                QList<Message>& messages);

// Whether value suits the simple type (by its own ActualSimpleDataType).
bool Check_SimpleDataType(const TSimpleDataType& type, const QString& value,
                          QChar decimalSeparator);

// The warning shown when a channel's IODD copy could not be read as the configuration loaded.
Message unreadableCopyMessage(const IoLinkConfiguration::UnreadableCopy& copy,
                              const TextTable& texts);

// The grid title of a list and the key of a row, as the messages about extra rows name them.
QString listTitle(IoLinkConfiguration::ExtraRow::List list, const TextTable& texts);
QString rowKeyText(const IoLinkConfiguration::ExtraRow& row, const TextTable& texts);
// One warning per channel with rows its IODD does not define, shown when the file is read.
QList<Message> extraRowNotices(const IoLinkConfiguration& configuration, const TextTable& texts);
// The question before such rows are dropped.
QString extraRowsQuestion(const QList<IoLinkConfiguration::ExtraRow>& rows, const TextTable& texts);

} // namespace IoLinkCheck
