/*
 * Builds the list of parameter changes by walking every parameter key in enum order and giving a
 * ChangeList of the Parameters section the before and after form of each row. The order of the
 * result therefore follows the order of the keys, and each row is labelled by its panel text and
 * caption.
 */
#include "configuration/ParameterChanges.h"

#include "configuration/ChangeList.h"
#include "configuration/DiffTexts.h"
#include "parameters/CertificateInfo.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterLabels.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

namespace ParameterChanges {

QList<ConfigurationChange> between(const ParameterSet& before, const ParameterSet& after,
                                   const TextTable& texts)
{
    ChangeList list(ConfigurationChange::Section::Parameters, texts);
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const ParameterLabels::Label& label = ParameterLabels::of(key);
        // A positive octet marks a later byte of an address, so skipping those keys leaves one
        // comparison per address, made at the key of its first byte.
        if (label.octet > 0)
            continue; // shown with the address's first byte
        const QString panel = texts.text(label.panelEntry);
        const QString caption = ParameterLabels::caption(key, texts);
        // Secrets are handed over raw to be judged without showing them. Certificate fields are
        // passed both raw and as certificate summaries. Every other key is compared by its shown
        // text, so two stored values that show the same report no change.
        if (ParameterKeys::holdsSecret(key))
            list.compareSecret(panel, caption, before.value(key), after.value(key));
        else if (CertificateReader::isCertificateField(key))
            list.compareSummaries(panel, caption, before.value(key), after.value(key),
                                  DiffTexts::certificatesText(before.value(key), caption, texts),
                                  DiffTexts::certificatesText(after.value(key), caption, texts));
        else
            list.compare(panel, caption, ParameterLabels::shownValue(before, key, texts),
                         ParameterLabels::shownValue(after, key, texts));
    }
    return list.changes();
}

} // namespace ParameterChanges
