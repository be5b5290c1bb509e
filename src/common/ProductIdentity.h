#pragma once

#include <QString>

// The fixed identity of the product: every folder may read it, so it lives on the ground floor.
namespace ProductIdentity {

inline const QString SW_Code = QStringLiteral("KT40512");
inline const QString SW_Desc = QStringLiteral("IO-Link / MQTT - Converter");
inline const QString SW_Title = QStringLiteral("Velmar - Configurator KT40512 - IO-Link / MQTT ");
inline const QString SW_Version = QStringLiteral("1.004");
// Prefixes the converter variant codes.
inline const QString HW_Code = QStringLiteral("GW40512");

} // namespace ProductIdentity
