/*
 * Runs every IO-Link edit command the same way. It strips --drop-extra, checks the argument count
 * against the subclass's argumentNames, opens the configuration folder and validates the channel,
 * then hands the edit to the subclass's unchanged and apply. The configuration is written only
 * through checkAndSave. When that check refuses, its messages and hints about --drop-extra go to
 * standard error with status Refused. Notes on unreadable copies and removed rows also go to
 * standard error, while reportSaved writes the saved summary to standard output.
 */
#include "IoLinkEditCommand.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextRules.h"
#include "iolink/ChannelElements.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QFileInfo>

void IoLinkEditCommand::reportSaved(const IoLinkConfiguration& configuration, int channel,
                                    const TextTable& texts, const QString& savedFile,
                                    QTextStream& out) const
{
    // The vendor, device and IODD file are added only when the channel has a device; otherwise the
    // line holds just the label and the Pin 4 mode.
    out << IoLinkConfiguration::channelLabel(texts, channel) << ": "
        << configuration.channel(channel).Pin4Mode;
    if (configuration.channel(channel).hasDevice()) {
        out << ", " << configuration.vendorName(channel) << ", "
            << configuration.deviceName(channel) << ", "
            << configuration.channel(channel).IODD_File;
    }
    out << "\nsaved " << ShownText::path(savedFile) << '\n';
}

QString IoLinkEditCommand::editUsage() const
{
    // With a channel and argumentNames {"NAME"}, the result is "CONFIG_DIR CHANNEL NAME
    // [--drop-extra]".
    QStringList words{QStringLiteral("CONFIG_DIR")};
    if (namesChannel())
        words.append(QStringLiteral("CHANNEL"));
    return (words + argumentNames() + QStringList{QStringLiteral("[--drop-extra]")}).join(u' ');
}

int IoLinkEditCommand::run(const QStringList& given, Context& context) const
{
    const QString prefix = QStringLiteral("kt40512-cli ") + name() + QStringLiteral(": ");
    QStringList arguments = given;
    // removeAll takes out every occurrence wherever it stands, so the flag may be repeated and the
    // rest stay positional.
    const bool dropExtra = arguments.removeAll(QStringLiteral("--drop-extra")) > 0;
    const qsizetype leading = namesChannel() ? 2 : 1;
    // The count must match exactly. For example, an edit naming a channel with one argument needs
    // three words once the flag is removed.
    if (arguments.size() != leading + argumentNames().size()) {
        context.err << "usage: kt40512-cli " << name() << ' ' << usage() << '\n';
        return BadUsageOrInput;
    }
    const QString& folder = arguments[0];
    if (!QFileInfo(folder).isDir()) {
        context.err << prefix << "the configuration folder \"" << ShownText::path(folder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    try {
        IoLinkFolder configurationFolder(folder, context.appDir);
        IoLinkConfiguration& configuration = configurationFolder.configuration();
        // The channel is read inside the try because its range depends on the opened
        // configuration. Edits without a channel get 0.
        const std::optional<int> channel =
            namesChannel() ? TextRules::readWholeNumber(arguments[1]) : 0;
        // A word that is not a whole number and a number out of range get the same message.
        if (namesChannel() && (!channel || !configuration.isChannel(*channel))) {
            context.err << prefix << "CHANNEL must be a number from 1 to "
                        << configuration.Num_Channels() << ", not \"" << arguments[1] << "\"\n";
            return BadUsageOrInput;
        }
        TextTable texts;
        texts.Fill_Default_Texts();
        for (const IoLinkConfiguration::UnreadableCopy& copy : configuration.unreadableCopies())
            context.err << prefix
                        << "note: " << IoLinkCheck::unreadableCopyMessage(copy, texts).text << '\n';
        const auto tellRemoved = [&](const IoLinkConfiguration::ExtraRow& row, const char* why) {
            context.err << prefix << "note: removed from "
                        << IoLinkConfiguration::channelLabel(texts, row.channel) << ", "
                        << IoLinkCheck::listTitle(row.list, texts) << ", row " << row.row << " ("
                        << IoLinkCheck::rowKeyText(row, texts) << "), " << why << '\n';
        };
        bool dropped = false;
        // Extra channels and rows are dropped before the unchanged test. Any drop counts as a
        // change, so the configuration is checked and saved even when the edit itself alters
        // nothing. Without the flag, extra rows are only reported.
        if (dropExtra) {
            if (const QList<int> channels = configuration.dropExtraChannels();
                !channels.isEmpty()) {
                context.err << prefix << "note: removed the settings of channels "
                            << ChannelElements::numbersText(channels)
                            << ", which the converter variant does not have\n";
                dropped = true;
            }
            for (const IoLinkConfiguration::ExtraRow& row : configuration.dropExtraRows()) {
                tellRemoved(row, "which its IODD file does not define");
                dropped = true;
            }
        } else {
            for (const Message& notice : IoLinkCheck::extraRowNotices(configuration, texts))
                context.err << prefix << "note: " << notice.text << '\n';
        }
        // An unchanged edit with nothing dropped ends here with Success on standard output, and
        // the file is not touched.
        if (const QString same = unchanged(configuration, *channel, arguments.mid(leading), texts);
            !dropped && !same.isEmpty()) {
            context.out << same << "; nothing was written\n";
            return Success;
        }
        // This snapshot taken before apply lets the loop below name the rows that the edit itself
        // removed.
        const QList<IoLinkConfiguration::ExtraRow> extraBefore = configuration.extraRows();
        const QString refusal = apply(configuration, *channel, arguments.mid(leading));
        // A refusal from apply stops before the check, so nothing is saved and the status is
        // BadUsageOrInput.
        if (!refusal.isEmpty()) {
            context.err << prefix << refusal << '\n';
            return BadUsageOrInput;
        }
        // A device replaced or removed takes the rows that were kept for it along.
        for (const IoLinkConfiguration::ExtraRow& row : extraBefore) {
            if (!configuration.extraRows().contains(row))
                tellRemoved(row, "with the device the channel had");
        }
        // The check's messages are printed whether it passed or not.
        const CheckResult check =
            configurationFolder.checkAndSave(texts, IoLinkNumbers::systemDecimalSeparator());
        for (const Message& message : check.messages)
            context.err << message.text << '\n';
        if (!check.passed) {
            context.err << prefix
                        << "the IO-Link check refused the configuration; nothing was "
                           "written\n";
            // Each hint is given only when its kind of extra remains, which can only be the case
            // when --drop-extra was not given.
            if (!configuration.extraChannels().isEmpty())
                context.err << prefix
                            << "give --drop-extra to remove the channels the converter "
                               "variant does not have\n";
            if (!configuration.extraRows().isEmpty())
                context.err << prefix
                            << "give --drop-extra to remove the rows the IODD files do not "
                               "define\n";
            return Refused;
        }
        // The file that reportSaved names as written is the one given by setAccessFile.
        reportSaved(configuration, *channel, texts, configurationFolder.setAccessFile(),
                    context.out);
        if (namesChannel()) {
            const TChannel_IOLink& edited = configuration.channel(*channel);
            // A device that is set but not in use triggers a note naming the pin4-mode command and
            // mode that would enable it; the status stays Success.
            if (edited.hasDevice() && !edited.deviceInUse()) {
                context.err << prefix << "note: the converter uses the device of channel "
                            << *channel << " only in Pin 4 Mode " << TChannel_IOLink::IOLink
                            << "; set it with: kt40512-cli pin4-mode CONFIG_DIR " << *channel << ' '
                            << TChannel_IOLink::IOLink << '\n';
            }
        }
        return Success;
    } catch (const KtError& error) {
        context.err << prefix << error.text() << '\n';
        return BadUsageOrInput;
    }
}
