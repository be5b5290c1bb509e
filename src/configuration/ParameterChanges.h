#pragma once

#include "configuration/ConfigurationChange.h"

#include <QList>

class ParameterSet;
class TextTable;

// The communication parameters that differ, one entry per row of the parameter window: named by
// its panel and caption, an address as its dotted bytes, a check box on or off, a list by the
// text of its choice. Secrets are reported as set, changed or removed, never with their values;
// a certificate text by the certificates it holds, never as it stands.
namespace ParameterChanges {

QList<ConfigurationChange> between(const ParameterSet& before, const ParameterSet& after,
                                   const TextTable& texts);

} // namespace ParameterChanges
