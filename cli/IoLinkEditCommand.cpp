#include "IoLinkEditCommand.h"

#include "common/KtError.h"
#include "common/TextRules.h"
#include "iolink/ChannelElements.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QFileInfo>

QString IoLinkEditCommand::editUsage() const
{
    return QStringLiteral("CONFIG_DIR CHANNEL ") + argumentNames().join(u' ') +
           QStringLiteral(" [--drop-extra]");
}

int IoLinkEditCommand::run(const QStringList& given, Context& context) const
{
    const QString prefix = QStringLiteral("kt40512-cli ") + name() + QStringLiteral(": ");
    QStringList arguments = given;
    const bool dropExtra = arguments.removeAll(QStringLiteral("--drop-extra")) > 0;
    if (arguments.size() != 2 + argumentNames().size()) {
        context.err << "usage: kt40512-cli " << name() << ' ' << usage() << '\n';
        return BadUsageOrInput;
    }
    const QString& folder = arguments[0];
    if (!QFileInfo(folder).isDir()) {
        context.err << prefix << "the configuration folder \"" << folder << "\" does not exist\n";
        return BadUsageOrInput;
    }
    try {
        IoLinkFolder configurationFolder(folder, context.appDir);
        IoLinkConfiguration& configuration = configurationFolder.configuration();
        const std::optional<int> channel = TextRules::readWholeNumber(arguments[1]);
        if (!channel || !configuration.isChannel(*channel)) {
            context.err << prefix << "CHANNEL must be a number from 1 to "
                        << configuration.Num_Channels() << ", not \"" << arguments[1] << "\"\n";
            return BadUsageOrInput;
        }
        TextTable texts;
        texts.Fill_Default_Texts();
        for (const IoLinkConfiguration::UnreadableCopy& copy :
             configurationFolder.unreadableCopies())
            context.err << prefix
                        << "note: " << IoLinkCheck::unreadableCopyMessage(copy, texts).text << '\n';
        if (dropExtra) {
            if (const QList<int> dropped = configuration.dropExtraChannels(); !dropped.isEmpty())
                context.err << prefix << "note: removed the settings of channels "
                            << ChannelElements::numbersText(dropped)
                            << ", which the converter variant does not have\n";
        }
        const QString refusal = apply(configuration, *channel, arguments.mid(2));
        if (!refusal.isEmpty()) {
            context.err << prefix << refusal << '\n';
            return BadUsageOrInput;
        }
        const CheckResult check =
            configurationFolder.checkAndSave(texts, IoLinkNumbers::systemDecimalSeparator());
        for (const Message& message : check.messages)
            context.err << message.text << '\n';
        if (!check.passed) {
            context.err << prefix
                        << "the IO-Link check refused the configuration; nothing was "
                           "written\n";
            if (!configuration.extraChannels().isEmpty())
                context.err << prefix
                            << "give --drop-extra to remove the channels the converter "
                               "variant does not have\n";
            return Refused;
        }
        context.out << IoLinkConfiguration::channelLabel(*channel) << ": "
                    << configuration.channel(*channel).Pin4Mode;
        if (configuration.channel(*channel).hasDevice()) {
            context.out << ", " << configuration.vendorName(*channel) << ", "
                        << configuration.deviceName(*channel) << ", "
                        << configuration.channel(*channel).IODD_File;
        }
        context.out << "\nsaved " << configurationFolder.setAccessFile() << '\n';
        const TChannel_IOLink& edited = configuration.channel(*channel);
        if (edited.hasDevice() && !edited.deviceInUse()) {
            context.err << prefix << "note: the converter uses the device of channel " << *channel
                        << " only in Pin 4 Mode " << TChannel_IOLink::IOLink
                        << "; set it with: kt40512-cli pin4-mode CONFIG_DIR " << *channel << ' '
                        << TChannel_IOLink::IOLink << '\n';
        }
        return Success;
    } catch (const KtError& error) {
        context.err << prefix << error.text() << '\n';
        return BadUsageOrInput;
    }
}
