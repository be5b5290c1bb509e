#pragma once

#include "CliCommand.h"

// kt40512-cli broker-test CONFIG_DIR [--seconds N]: connects to the configuration's broker as a
// test client of its own, prints the client id used, what it cannot do as the converter would,
// and the outcome: the step that failed, or the time it took and the TLS agreed.
class BrokerTestCommand final : public CliCommand {
public:
    // The bound when --seconds is not given, and the longest one taken.
    static constexpr int Default_Seconds = 10;
    static constexpr int Most_Seconds = 300;

    QString name() const override { return QStringLiteral("broker-test"); }
    int summary() const override;
    QString usage() const override { return QStringLiteral("CONFIG_DIR [--seconds N]"); }
    int run(const QStringList& arguments, Context& context) const override;
};
