#pragma once

#include <QString>

struct BrokerSettings;
class TextTable;

// What the commissioning windows say about the client they connect as, so that the user sees
// which broker is asked and that the converter's own session is left alone.
namespace BrokerSettingsText {

// "host:port", with TLS said when the connection uses it; empty without a server.
QString broker(const BrokerSettings& settings, const TextTable& texts);
// The client id used and why it is not the converter's own.
QString clientIdReason(const BrokerSettings& settings, const TextTable& texts);

} // namespace BrokerSettingsText
