/*
 * Fills in the condition command's two IoLinkEditCommand hooks. apply sets the chosen process-data
 * condition index, and unchanged reports when that index is already set.
 */
#include "ConditionCommand.h"

#include "common/TextRules.h"
#include "iolink/IoLinkConfiguration.h"

// Returns an empty text on success, otherwise the error. For a channel with three condition texts,
// a bad index reads "from 0 to 2".
QString ConditionCommand::apply(IoLinkConfiguration& configuration, int channel,
                                const QStringList& arguments) const
{
    const std::optional<int> index = TextRules::readWholeNumber(arguments[0]);
    if (!index || !configuration.changeProcessDataCondition(channel, *index)) {
        const qsizetype count = configuration.conditionTexts(channel).size();
        if (count == 0)
            return QStringLiteral("channel %1 has no device with process data").arg(channel);
        return QStringLiteral("INDEX must be a number from 0 to %1, not \"%2\"")
            .arg(count - 1)
            .arg(arguments[0]);
    }
    return {};
}

// Gives a text only when the index reads as a whole number, equals the channel's ProcDataCondition
// and the channel has condition texts; otherwise it is empty.
QString ConditionCommand::unchanged(const IoLinkConfiguration& configuration, int channel,
                                    const QStringList& arguments, const TextTable& texts) const
{
    const std::optional<int> index = TextRules::readWholeNumber(arguments[0]);
    if (!index || *index != configuration.channel(channel).ProcDataCondition ||
        configuration.conditionTexts(channel).isEmpty())
        return {};
    return QStringLiteral("%1 already has the condition %2")
        .arg(IoLinkConfiguration::channelLabel(texts, channel))
        .arg(*index);
}
