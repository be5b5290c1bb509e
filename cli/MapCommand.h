#pragma once

#include "CliCommand.h"

// kt40512-cli map CONFIG_DIR [--json] [--svg FILE]: the items placed in the input and output
// areas, one line per overlapping pair and the bytes used; with --svg also the picture of the
// map. Exit status 1 when two items the converter is sent share a bit.
class MapCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("map"); }
    int summary() const override { return 3797; }
    QString usage() const override { return QStringLiteral("CONFIG_DIR [--json] [--svg FILE]"); }
    int run(const QStringList& arguments, Context& context) const override;

    // Whether the arguments ask for a picture, which needs a graphical application object.
    static bool drawsPicture(const QStringList& arguments);
};
