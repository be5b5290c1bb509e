#pragma once

#include "CliCommand.h"

// kt40512-cli fleet make FLEET_DIR [--overwrite-edits]: one configuration folder per row of the
// fleet's sheet, made or refreshed from its template, each checked as a hand-made one is.
// Exit status 0 when every unit was made and passed its check, 1 when the sheet was refused or
// a unit was refused (hand edits kept, not made, or refused by its check), 2 on bad usage or
// a fleet folder without its template or sheet.
// kt40512-cli fleet check FLEET_DIR: every unit's own check, then the units across each other.
// Exit status 0 when all passed (notes aside), 1 when a unit or a cross-unit rule failed, 2 on
// bad usage or a fleet without units.
// kt40512-cli fleet compile FLEET_DIR: every unit checked, compiled and saved as kt40512-cli
// compile does, side by side, with a progress line; 0 when every unit was compiled, 1 when one
// was refused, 2 on bad usage or a fleet without units.
// kt40512-cli fleet report FLEET_DIR --html FILE [--pdf FILE]: the fleet checked, then its
// report written as one HTML page and, when asked, a PDF. Exit status 0 when written, 1 when
// written but the check failed, 2 on bad usage, an unreadable fleet or a file not written.
class FleetCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("fleet"); }
    int summary() const override { return 2100; }
    QString usage() const override
    {
        return QStringLiteral("make FLEET_DIR [--overwrite-edits] | check FLEET_DIR | compile "
                              "FLEET_DIR | report FLEET_DIR --html FILE [--pdf FILE]");
    }
    int run(const QStringList& arguments, Context& context) const override;

private:
    int make(const QStringList& arguments, Context& context) const;
    int check(const QStringList& arguments, Context& context) const;
    int compile(const QStringList& arguments, Context& context) const;
    int report(const QStringList& arguments, Context& context) const;
    bool isFleetFolder(const QString& folder, Context& context) const;
    int badUsage(Context& context, const QString& argument = {}) const;
};
