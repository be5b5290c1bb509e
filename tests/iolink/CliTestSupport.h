#pragma once

// Runs kt40512-cli as a user runs it: a process of its own, whose exit status and output the
// tests read. Only for test programs that define KT_CLI_PROGRAM.

#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace IoLinkTest {

struct CliRun {
    int status = -1; // -1 when the program did not end normally
    QByteArray out;
    QByteArray err;
};

enum class Display { Inherited, None };

// In the C locale, with --app-dir appFolder; Display::None runs it as on a server without a
// display or a session (no runtime folder), no platform or font folder named, so that the
// program chooses its own. In workingFolder when one is given, else in ours; with `variables`
// added to the environment.
inline CliRun runCli(QStringList arguments, const QString& appFolder,
                     Display display = Display::Inherited, const QString& workingFolder = {},
                     const QList<std::pair<QString, QString>>& variables = {})
{
    arguments << QStringLiteral("--app-dir") << appFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    if (display == Display::None) {
        for (const char* name :
             {"QT_QPA_PLATFORM", "QT_QPA_FONTDIR", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
    }
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
    CliRun result;
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "kt40512-cli did not finish";
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = TestSupport::printedText(process.readAllStandardOutput());
    result.err = TestSupport::printedText(process.readAllStandardError());
    return result;
}

} // namespace IoLinkTest
