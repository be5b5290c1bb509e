#include "broker/BrokerSettingsText.h"

#include "broker/BrokerSettings.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

namespace BrokerSettingsText {

QString broker(const BrokerSettings& settings, const TextTable& texts)
{
    const QString shown = settings.plan.brokerText();
    return settings.plan.tls ? TextFormat::printf(texts.text(2028), shown) : shown;
}

QString clientIdReason(const BrokerSettings& settings, const TextTable& texts)
{
    const QString used = QString::fromUtf8(settings.plan.clientId);
    if (settings.converterClientId.isEmpty())
        return TextFormat::printf(texts.text(2027), used);
    return TextFormat::printf(texts.text(2026), QString::fromUtf8(settings.converterClientId),
                              QString::fromUtf8(BrokerSettings::Client_Id_Suffix));
}

} // namespace BrokerSettingsText
