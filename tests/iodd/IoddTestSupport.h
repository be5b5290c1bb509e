#pragma once

#include "iodd/TIODD.h"
#include "support/TestSupport.h"

#include <QString>

#include <memory>

namespace IoddTest {

// Our cut-down standard definitions (1.1 and 1.0.1), with a trailing separator as the
// application state gives it.
inline QString fixtureStandardDefinitions()
{
    return TestSupport::dataPath(QStringLiteral("iodd/stddef/"));
}

// The real standard definitions under ../shared; empty when absent.
inline QString sharedStandardDefinitions()
{
    const QString folder = TestSupport::sharedPath(QStringLiteral("iodd/std"));
    return folder.isEmpty() ? folder : folder + u'/';
}

inline std::unique_ptr<TIODD>
decodeFixture(const QString& name, bool simple = false,
              const QString& standardDefinitions = fixtureStandardDefinitions())
{
    auto iodd = std::make_unique<TIODD>();
    iodd->FStandardDef_Path = standardDefinitions;
    iodd->Decode_IODD(TestSupport::dataPath(QStringLiteral("iodd/") + name), simple);
    return iodd;
}

inline const TDeviceFunction& deviceFunction(const TIODD& iodd)
{
    return *iodd.ProfileBody->DeviceFunction;
}

} // namespace IoddTest
