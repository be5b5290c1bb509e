/*
 * Builds a new configuration's parameter set: the starting defaults, an MQTT client id filtered
 * from the configuration's name, and the variant code at the chosen position.
 */
#include "parameters/NewParameters.h"

#include "common/ProductIdentity.h"
#include "parameters/ParameterKeys.h"

namespace NewParameters {

QString clientId(const QString& configurationName)
{
    QString id;
    for (const QChar c : configurationName) {
        const char16_t u = c.unicode();
        const bool portable =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // Other characters are skipped rather than ending the id, so "Line-1 Test" gives
        // "Line1Test"; once 23 are kept, the rest of the name is still scanned but dropped.
        if (portable && id.size() < PortableClientIdLength)
            id.append(c);
    }
    return id.isEmpty() ? ProductIdentity::HW_Code : id;
}

ParameterSet of(const QString& configurationName, int variantPosition)
{
    ParameterSet parameters;
    parameters.setValue(ParameterKey::MQTT_Client_ID, clientId(configurationName));
    parameters.setValue(ParameterKey::IOLink_SelectDevice,
                        ParameterKeys::variantCodes().at(variantPosition));
    return parameters;
}

} // namespace NewParameters
