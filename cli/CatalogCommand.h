#pragma once

#include "CliCommand.h"

// kt40512-cli catalog list [--json] | add FILE... [--overwrite] | remove NAME...: the IODD
// catalog of the application folder, as the catalog window keeps it.
class CatalogCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("catalog"); }
    int summary() const override { return 3789; }
    QString usage() const override
    {
        return QStringLiteral("list [--json] | add FILE... [--overwrite] | remove NAME...");
    }
    int run(const QStringList& arguments, Context& context) const override;

private:
    int list(const QStringList& arguments, Context& context) const;
    int add(const QStringList& arguments, Context& context) const;
    int remove(const QStringList& arguments, Context& context) const;
    int badUsage(Context& context, const QString& argument = {}) const;
};
