#pragma once

#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "shell/Configurations.h"
#include "support/WindowTestFixture.h"
#include "update/EchoClient.h"

#include <functional>

#include <gtest/gtest.h>

// An echo client that must never be asked: no key or button of these tests starts an update.
class UnaskedEchoClient final : public EchoClient {
public:
    int ping(const QString& host, const QByteArray&, int, const std::function<void()>&) override
    {
        ADD_FAILURE() << "a device test was started for " << host.toStdString();
        return 0;
    }
};

// The ground of the tests that open every window: an open configuration whose parameters pass
// their check, so that OK closes the editors, and a loopback device address.
class ConfiguredWindowsFixture : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        // Loopback only, should the update window ever test its address here.
        state.Last_IP_Address = QStringLiteral("127.0.0.1");
        ASSERT_TRUE(Configurations::createConfiguration(state, QStringLiteral("Line 4")).passed);
        ParameterSet parameters;
        parameters.setValue(ParameterKey::NTP_Poll_Time, QStringLiteral("60"));
        ParGenFile::write(parameters, state.File_ParGen);
    }
};
