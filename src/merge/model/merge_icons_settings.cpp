#include "merge/model/merge_icons_settings.h"

namespace Source {

void MergeIconsSettings::Describe(Fields& fields) { fields("MergeEnergyIcon", MergeEnergyIcon); }

} // namespace Source
