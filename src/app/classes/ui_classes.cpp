#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "ui/localization/language_assets.h"

namespace Source {

void RegisterUiClasses(ClassTable& classes) {
    classes.Add<Localization::LanguageAsset>();
    classes.Add<Localization::LocalizationSettings>();
}

} // namespace Source
