/*
 * Runs the configuration folder's checks and reports them. ConfigurationFolder::check returns one
 * result each for parameters, IO-Link, topics, bank 3 and compile. The first three print their
 * messages to standard error and a passed or refused verdict to standard output; bank 3 and
 * compile print messages only.
 */
#include "CheckCommand.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "mqtt/Bank3Room.h"
#include "texts/TextTable.h"

#include <QFileInfo>

int CheckCommand::run(const QStringList& arguments, Context& context) const
{
    if (arguments.size() != 1) {
        context.err << "usage: kt40512-cli check " << usage() << '\n';
        return BadUsageOrInput;
    }
    if (!QFileInfo(arguments[0]).isDir()) {
        context.err << "kt40512-cli check: the configuration folder \""
                    << ShownText::path(arguments[0]) << "\" does not exist\n";
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    try {
        const ConfigurationFolder::Check check =
            ConfigurationFolder(arguments[0], context.appDir)
                .check(texts, IoLinkNumbers::systemDecimalSeparator());
        // The table fixes the order of output and lets one loop print the title, messages and
        // verdict of each check.
        const std::pair<const char*, const CheckResult*> parts[] = {
            {"Parameters", &check.parameters},
            {"IO-Link", &check.ioLink},
            {"Topics", &check.topics}};
        for (const auto& [title, result] : parts) {
            for (const Message& message : result->messages)
                context.err << message.text << '\n';
            context.out << title << ": " << (result->passed ? "passed" : "refused") << '\n';
        }
        // The bank 3 line appears only when the check gives a byte count.
        if (check.bank3Bytes) {
            context.out << TextFormat::printf(texts.text(3530), *check.bank3Bytes,
                                              Bank3Room::Region)
                        << '\n';
        }
        for (const CheckResult* result : {&check.bank3, &check.compile}) {
            for (const Message& message : result->messages)
                context.err << message.text << '\n';
        }
        // The exit status follows check.passed(), not just the three verdict lines printed above.
        return check.passed() ? Success : Refused;
    } catch (const KtError& error) {
        context.err << "kt40512-cli check: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}
