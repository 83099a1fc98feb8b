// The data that `Lang` reads: its settings, and one table of texts for each language and sheet. The
// content build makes the tables from assets/texts/.
#pragma once

#include "ui/model/sheets.h"

namespace Localization {

class LocalizationSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    List<std::string> sheetTitles;
    bool useSystemLanguagePerDefault = true;
    LanguageCode defaultLangCode = LanguageCode::EN;
    // The sheet that every lookup falls back to.
    std::string predefSheetTitle = "Predef";
    List<LanguageCode> availableLanguages;
};

struct LanguageData {
    void Describe(Fields& fields);

    std::string key;
    std::string value;
};

class LanguageAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    List<LanguageData> Data;
};

} // namespace Localization
