#include "configuration/ParameterChanges.h"

#include "configuration/ChangeList.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterLabels.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

namespace ParameterChanges {

namespace {
using ParameterKeys::ReadRule;

constexpr int AddressBytes = 4;

// The value of the row that starts at key, as the window shows it.
QString shown(const ParameterSet& parameters, ParameterKey key, const ChangeList& list)
{
    const ParameterLabels::Label& label = ParameterLabels::of(key);
    if (label.octet == 0) {
        QStringList bytes;
        for (int i = 0; i < AddressBytes; ++i)
            bytes.append(parameters.value(key + i));
        return bytes.join(u'.');
    }
    const ParameterKeys::Info& info = ParameterKeys::info(key);
    switch (info.rule) {
    case ReadRule::FlagExact:
    case ReadRule::FlagInteger:
        return list.flag(parameters.isOn(key));
    case ReadRule::Index: {
        const QStringList choices = ParameterLabels::choices(key, list.texts());
        const int position = parameters.number(key);
        return position >= 0 && position < choices.size() ? choices[position]
                                                          : parameters.value(key);
    }
    default:
        return parameters.value(key);
    }
}
} // namespace

QList<ConfigurationChange> between(const ParameterSet& before, const ParameterSet& after,
                                   const TextTable& texts)
{
    ChangeList list(ConfigurationChange::Section::Parameters, texts);
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const ParameterLabels::Label& label = ParameterLabels::of(key);
        if (label.octet > 0)
            continue; // shown with the address's first byte
        const QString panel = texts.text(label.panelEntry);
        const QString caption = label.captionEntry >= 0
                                    ? texts.text(label.captionEntry)
                                    : QString::fromLatin1(ParameterKeys::info(key).name);
        if (ParameterKeys::holdsSecret(key))
            list.compareSecret(panel, caption, before.value(key), after.value(key));
        else
            list.compare(panel, caption, shown(before, key, list), shown(after, key, list));
    }
    return list.changes();
}

} // namespace ParameterChanges
