#pragma once

#include "CliCommand.h"

// kt40512-cli report CONFIG_DIR [--html FILE] [--pdf FILE] [--language NAME] [--watch FILE]: the
// commissioning report of a configuration as one HTML page, a PDF, or both, in the texts of a
// language file of the application's LANGUAGE folder; --watch adds what a live check saved
// (watch --save) as the section "Seen on the broker". Files that cannot be read are named in the
// report's head and the rest is reported. Exit status 0 when the report was written, 2 on bad
// usage, a missing folder or language, or a report file that could not be written.
class ReportCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("report"); }
    int summary() const override { return 3801; }
    QString usage() const override
    {
        return QStringLiteral(
            "CONFIG_DIR [--html FILE] [--pdf FILE] [--language NAME] [--watch FILE]");
    }
    int run(const QStringList& arguments, Context& context) const override;

    // Whether the command line asks for a report, which draws and so needs the graphical
    // application.
    static bool drawsPicture(const QStringList& arguments);
};
