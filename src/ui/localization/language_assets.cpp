/*
 * Binds the fields of the settings and text tables to their names in the data, and marks the sheet
 * titles and each entry's key and value as required.
 */
#include "ui/localization/language_assets.h"

#include "engine/data/codec.h"

namespace Localization {

void LocalizationSettings::Describe(Fields& fields) {
    fields.Required("sheetTitles", sheetTitles);
    HARTHOLD_FIELDS(fields, useSystemLanguagePerDefault, defaultLangCode, predefSheetTitle,
                    availableLanguages);
}

void LanguageData::Describe(Fields& fields) {
    fields.Required("key", key);
    fields.Required("value", value);
}

void LanguageAsset::Describe(Fields& fields) { fields("Data", Data); }

} // namespace Localization
