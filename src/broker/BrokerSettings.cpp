#include "broker/BrokerSettings.h"

#include "broker/BrokerTexts.h"
#include "common/KtError.h"
#include "common/TextFormat.h"
#include "compiler/MqttBank.h"
#include "compiler/ParGenFields.h"
#include "compiler/TMQTT.h"
#include "texts/TextTable.h"

BrokerSettings BrokerSettings::fromRecord(const TMQTT& record, const TextTable& texts)
{
    BrokerSettings settings;
    const TMQTTPacket_ConnectData& connect = record.Connect_Data;
    settings.converterClientId = connect.ClientID.CString;

    // The plan of the converter's own connection, then the rules of a commissioning client: its
    // own id, a clean session, no Will and no connection message.
    TMQTT own = record;
    own.Connect_Data.CleanSession = 1;
    own.Connect_Data.WillFlag = 0;
    own.onconnectFlag = 0;
    settings.plan = ConnectPlan::make(own, {}, texts);
    ConnectPlan& plan = settings.plan;
    // Its messages speak of the simulator; this client says the same in its own words.
    plan.warnings.clear();
    plan.refusal.reset();
    plan.keepAlive = connect.KeepAliveInterval;
    if (plan.keepAlive > 0 && plan.keepAlive < ConnectPlan::Shortest_Keep_Alive) {
        settings.notes.append(
            Message::warning(TextFormat::printf(texts.text(BrokerTexts::Keep_Alive_Raised),
                                                plan.keepAlive, ConnectPlan::Shortest_Keep_Alive)));
        plan.keepAlive = ConnectPlan::Shortest_Keep_Alive;
    }
    // Without an id of the converter's the library makes one, which a clean session allows.
    if (!settings.converterClientId.isEmpty())
        plan.clientId = settings.converterClientId + Client_Id_Suffix.toByteArray();
    else
        plan.clientId.clear();
    if (plan.clientId.size() > Portable_Client_Id_Bytes)
        settings.notes.append(Message::warning(
            TextFormat::printf(texts.text(BrokerTexts::Long_Client_Id),
                               QString::fromUtf8(plan.clientId), plan.clientId.size())));

    const auto refuse = [&](int entry) {
        if (!settings.refusal)
            settings.refusal = Message::error(texts.text(entry));
    };
    if (plan.host.isEmpty())
        refuse(BrokerTexts::No_Server);
    // Without server authentication the converter connects whatever the broker's certificate,
    // so this client lets it pass too and needs no CA (ConnectPlan refuses it for the simulator).
    if (plan.tls && plan.verifyServer && plan.caCertificate.isEmpty())
        refuse(BrokerTexts::Tls_Without_Ca);
    if (plan.tls && record.TLS_Client_Authentication != 0 &&
        (plan.clientCertificate.isEmpty() || plan.clientKey.isEmpty()))
        refuse(BrokerTexts::Tls_Client_Incomplete);
    return settings;
}

BrokerSettings BrokerSettings::fromParameters(const ParameterSet& parameters, const QString& origin,
                                              const TextTable& texts)
{
    try {
        const ParGenFields values(parameters, origin);
        MqttBank bank;
        bank.Reset_Broker_Record();
        bank.Read_Parameters(values);
        return fromRecord(bank.record(), texts);
    } catch (const KtError& error) {
        BrokerSettings settings;
        settings.refusal = Message::error(error.text());
        return settings;
    }
}
