/*
 * Turns broker settings into the broker and client-id lines a commissioning window shows, with all
 * wording taken from the text table.
 */
#include "broker/BrokerSettingsText.h"

#include "broker/BrokerSettings.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

namespace BrokerSettingsText {

QString broker(const BrokerSettings& settings, const TextTable& texts)
{
    // A plan without a host gives an empty string, so the label shows nothing.
    if (settings.plan.host.isEmpty())
        return {};
    const QString shown = settings.plan.brokerText();
    // With TLS on, the host-and-port text is placed into a table entry's format instead of being
    // shown bare.
    return settings.plan.tls ? TextFormat::printf(texts.text(2028), shown) : shown;
}

QString clientIdReason(const BrokerSettings& settings, const TextTable& texts)
{
    // Without an id of the converter's the broker names this client.
    if (settings.converterClientId.isEmpty())
        return texts.text(2027);
    return TextFormat::printf(texts.text(2026), QString::fromUtf8(settings.converterClientId),
                              QString::fromUtf8(BrokerSettings::Client_Id_Suffix));
}

} // namespace BrokerSettingsText
