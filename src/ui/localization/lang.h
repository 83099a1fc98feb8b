// The source of every text that the player reads. Its first use picks the language: the player's
// last choice, else the device's, else the default. A missing key shows between two "#!#" marks.
#pragma once

#include "engine/platform/application.h"
#include "ui/model/localization_pair.h"

namespace Localization {

class LocalizationSettings;
class PluralisationForms;

// Something that shows texts, and is told to fetch them again after a switch.
class ILocalizable {
public:
    virtual ~ILocalizable() = default;
    virtual void Localize() = 0;
};

class Lang {
public:
    using Sheets = Map<std::string, Map<std::string, std::string>>;

    // Looks in the sheet, then in the sheet of predefined texts.
    static std::string Get(const std::string& key, ESheet sheet);
    static std::string Get(const std::string& key, const std::string& sheetTitle);
    static std::optional<std::string> Get(const std::string& key, ESheet sheet,
                                          bool returnNullWhenNotFound);
    static std::optional<std::string> Get(const std::string& key, const std::string& sheetTitle,
                                          bool returnNullWhenNotFound);

    static bool Has(const std::string& key, ESheet sheet);
    static bool Has(const std::string& key, const std::string& sheetTitle);
    // Looks in the first sheet of the settings.
    static bool Has(const std::string& key);

    // True when a switch to that language ran.
    static bool SwitchLanguage(LanguageCode code, bool ignoreCurrent = false);
    static bool SwitchLanguage(const std::string& langCode);
    static bool IsLanguageAvailable(LanguageCode code);
    // English for a name that is no code.
    static LanguageCode GetLanguageEnum(const std::string& langCode);

    // Localises it at once.
    static void AddLocalizable(Handle<ILocalizable> localizable);
    static void RemoveLocalizable(Handle<ILocalizable> localizable);

    // The languages on offer, in the order in which the settings list them.
    static const List<LanguageCode>& LanguageFilter();
    static LanguageCode CurrLanguage();
    // Whether a text has been looked up yet, which picks the language.
    static bool IsLanguageChosen();
    static const PluralisationForms& CurrPlForm();
    static const Sheets& CurrEntrySheets();
    static const LocalizationSettings& Settings();

    static Signal<>& OnSuccessSwitch();
    // A switch is instant, so this is never raised.
    static Signal<>& OnAbortSwitch();
};

namespace LocalizationUtils {

// `N` for a language that the game has no texts in.
LanguageCode LanguageNameToCode(SystemLanguage language);
// The plural form of `key` that suits `numeral`.
std::string GetPluralized(const std::string& key, const std::string& sheetTitle, int numeral);

} // namespace LocalizationUtils

} // namespace Localization

namespace Source {
using Localization::ILocalizable;
using Localization::Lang;
} // namespace Source
