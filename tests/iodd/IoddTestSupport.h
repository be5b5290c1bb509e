#pragma once

#include "iodd/IoddReport.h"
#include "iodd/TIODD.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// The names of the device and its variants as the report of `kt40512-cli iodd` shows them (the
// catalog and the channel grid take the same text ids).
struct ShownNames {
    QString device;
    QStringList variants;
    QStringList descriptions;
};

inline ShownNames shownNames(const TIODD& iodd)
{
    const QJsonObject identity =
        IoddReport::toJson(iodd).value(QStringLiteral("identity")).toObject();
    ShownNames names{identity.value(QStringLiteral("deviceName")).toString(), {}, {}};
    for (const QJsonValue variant : identity.value(QStringLiteral("variants")).toArray()) {
        names.variants.append(variant[QStringLiteral("name")].toString());
        names.descriptions.append(variant[QStringLiteral("description")].toString());
    }
    return names;
}

} // namespace IoddTest
