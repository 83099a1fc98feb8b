/*
 * Keeps the current language, its loaded texts and the registered localizables in one global
 * `LangState`. Lookups and most accessors go through `Ready`, which picks the first language on
 * first use. Each switch ends in `DoSwitch`, which replaces the texts before it tells the
 * localizables and raises the signal. `Settings` bypasses `Ready`, because picking the first
 * language needs the settings.
 */
#include "ui/localization/lang.h"

#include "engine/assets/asset_library.h"
#include "engine/base/process.h"
#include "engine/platform/preferences.h"
#include "ui/localization/language_assets.h"
#include "ui/localization/pluralisation_forms.h"

namespace Localization {
namespace {

constexpr const char* LastLanguageKey = "last_lang";
constexpr const char* MissingMark = "#!#";

// `Language` stays `N` and `PluralForms` empty until the first `DoSwitch`.
struct LangState {
    bool IsChosen = false;
    List<Handle<ILocalizable>> Localizables;
    Shared<LocalizationSettings> Settings;
    Lang::Sheets Sheets;
    std::optional<PluralisationForms> PluralForms;
    LanguageCode Language = LanguageCode::N;
    Signal<> OnSuccessSwitch;
    Signal<> OnAbortSwitch;
};

LanguageCode DeviceLanguage() {
    const Application& application = Outside<Application>();
    const LanguageCode code = LocalizationUtils::LanguageNameToCode(application.Language());
    if (code != LanguageCode::N) return code;
    const std::string culture = application.TwoLetterLanguage();
    // "iv" is the invariant culture, which names no language. `N` makes `FirstLanguage` take the
    // default, where `GetLanguageEnum` would answer English for a name it doesn't know.
    return culture == "iv" ? LanguageCode::N : Lang::GetLanguageEnum(culture);
}

LanguageCode FirstLanguage() {
    const std::string last = Outside<IPreferences>().GetString(LastLanguageKey);
    // `GetLanguageEnum` gives English for an unknown name, so without the check for empty, having
    // no saved choice would count as having chosen English.
    if (!last.empty() && Lang::IsLanguageAvailable(Lang::GetLanguageEnum(last))) {
        return Lang::GetLanguageEnum(last);
    }
    const LocalizationSettings& settings = Lang::Settings();
    if (!settings.useSystemLanguagePerDefault) return settings.defaultLangCode;
    const LanguageCode device = DeviceLanguage();
    return Lang::IsLanguageAvailable(device) ? device : settings.defaultLangCode;
}

LangState& Ready() {
    LangState& state = Global<LangState>();
    // The flag is set before the switch because `SwitchLanguage` and the lookups inside `DoSwitch`
    // call `Ready` again, which would otherwise recurse without end.
    if (!std::exchange(state.IsChosen, true)) Lang::SwitchLanguage(FirstLanguage());
    return state;
}

Lang::Sheets LoadSheets(LanguageCode code) {
    Lang::Sheets sheets;
    for (const std::string& title : Lang::Settings().sheetTitles) {
        const auto asset =
            Resources().Load<LanguageAsset>(Format("Localization/{0}_{1}", code, title));
        // A sheet without an asset gets no entry, so its keys fall through to the predefined
        // texts.
        if (!asset) continue;
        Map<std::string, std::string>& sheet = sheets.GetOrAdd(title);
        // The first of two entries with the same key wins.
        for (const LanguageData& entry : asset->Data) sheet.TryAdd(entry.key, entry.value);
    }
    return sheets;
}

void DoSwitch(LangState& state, LanguageCode code) {
    Log::Info(Format("Language.DoSwitch: {0}", code));
    Outside<IPreferences>().SetString(LastLanguageKey, NameOf(code));
    state.Language = code;
    state.Sheets = LoadSheets(code);
    // Must follow the loading of the sheets, since the plural rules are themselves a text in the
    // new language. It must precede `Localize`, which may ask for plurals.
    state.PluralForms.emplace(Lang::Get("plural_forms", "common"));
    // Loops over a copy, so that a localizable may add or remove one while it updates.
    for (const Handle<ILocalizable>& localizable : List(state.Localizables)) {
        if (localizable) localizable->Localize();
    }
    state.OnSuccessSwitch();
}

// The pointer leads into the loaded sheets, which the next switch replaces, so callers copy the
// text at once.
const std::string* FindText(const std::string& key, const std::string& sheetTitle) {
    const auto* sheet = Ready().Sheets.Find(sheetTitle);
    return sheet ? sheet->Find(key) : nullptr;
}

} // namespace

std::string Lang::Get(const std::string& key, ESheet sheet) { return Get(key, NameOf(sheet)); }

std::string Lang::Get(const std::string& key, const std::string& sheetTitle) {
    // With `false` the lookup ends in the marked key rather than in nothing, so there is a value
    // to dereference.
    return *Get(key, sheetTitle, false);
}

std::optional<std::string> Lang::Get(const std::string& key, ESheet sheet,
                                     bool returnNullWhenNotFound) {
    return Get(key, NameOf(sheet), returnNullWhenNotFound);
}

// A key "title" found in neither sheet gives `nullopt` or "#!#title#!#", depending on the flag.
std::optional<std::string> Lang::Get(const std::string& key, const std::string& sheetTitle,
                                     bool returnNullWhenNotFound) {
    if (const std::string* text = FindText(key, sheetTitle)) return *text;
    if (const std::string* text = FindText(key, Settings().predefSheetTitle)) return *text;
    if (returnNullWhenNotFound) return std::nullopt;
    return MissingMark + key + MissingMark;
}

bool Lang::Has(const std::string& key, ESheet sheet) { return Has(key, NameOf(sheet)); }

// Checks this sheet alone, so `Get` can still find a predefined text for a key that is reported
// missing here.
bool Lang::Has(const std::string& key, const std::string& sheetTitle) {
    return FindText(key, sheetTitle) != nullptr;
}

bool Lang::Has(const std::string& key) { return Has(key, Settings().sheetTitles.First()); }

bool Lang::SwitchLanguage(LanguageCode code, bool ignoreCurrent) {
    // If this is the first use, `Ready` completes a switch to the first language before the
    // requested one is considered.
    LangState& state = Ready();
    if (code == state.Language && code != LanguageCode::N && !ignoreCurrent) return false;
    if (IsLanguageAvailable(code)) {
        DoSwitch(state, code);
        return true;
    }
    // An unavailable language leaves the current one in place. Only when there is none yet does
    // the first on offer step in, and the result is still false.
    if (state.Language == LanguageCode::N) DoSwitch(state, LanguageFilter().First());
    return false;
}

bool Lang::SwitchLanguage(const std::string& langCode) {
    return SwitchLanguage(GetLanguageEnum(langCode));
}

bool Lang::IsLanguageAvailable(LanguageCode code) { return LanguageFilter().Contains(code); }

LanguageCode Lang::GetLanguageEnum(const std::string& langCode) {
    // "pt_br" finds `PT_BR`, but "pt-BR", with a hyphen, matches no code and gives English.
    const std::string name = ToUpper(langCode);
    for (const LanguageCode code : ValuesOf<LanguageCode>()) {
        if (NameOf(code) == name) return code;
    }
    return LanguageCode::EN;
}

void Lang::AddLocalizable(Handle<ILocalizable> localizable) {
    List<Handle<ILocalizable>>& localizables = Ready().Localizables;
    if (!localizables.Contains(localizable)) localizables.Add(localizable);
    localizable->Localize();
}

void Lang::RemoveLocalizable(Handle<ILocalizable> localizable) {
    // Bypasses `Ready`, so that removing a label never picks a language or loads texts.
    Global<LangState>().Localizables.Remove(localizable);
}

const List<LanguageCode>& Lang::LanguageFilter() {
    using enum LanguageCode;
    // The order matters: the first is the last resort of `SwitchLanguage`, and stepping through
    // the languages follows it.
    static const List<LanguageCode> languages{EN, DE, FR, IT, ES, PL, PT_BR, RU, KO, JA};
    return languages;
}

LanguageCode Lang::CurrLanguage() { return Ready().Language; }
// Bypasses `Ready`, as asking would otherwise make the choice.
bool Lang::IsLanguageChosen() { return Global<LangState>().IsChosen; }
const PluralisationForms& Lang::CurrPlForm() { return Ready().PluralForms.value(); }
const Lang::Sheets& Lang::CurrEntrySheets() { return Ready().Sheets; }
Signal<>& Lang::OnSuccessSwitch() { return Ready().OnSuccessSwitch; }
Signal<>& Lang::OnAbortSwitch() { return Ready().OnAbortSwitch; }

const LocalizationSettings& Lang::Settings() {
    Shared<LocalizationSettings>& settings = Global<LangState>().Settings;
    if (!settings)
        settings = Resources().Load<LocalizationSettings>("Languages/LocalizationSettings");
    return *settings;
}

LanguageCode LocalizationUtils::LanguageNameToCode(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::English: return LanguageCode::EN;
    case SystemLanguage::French: return LanguageCode::FR;
    case SystemLanguage::German: return LanguageCode::DE;
    case SystemLanguage::Italian: return LanguageCode::IT;
    case SystemLanguage::Japanese: return LanguageCode::JA;
    case SystemLanguage::Korean: return LanguageCode::KO;
    case SystemLanguage::Polish: return LanguageCode::PL;
    // Portuguese of either kind gets the Brazilian texts.
    case SystemLanguage::Portuguese: return LanguageCode::PT_BR;
    case SystemLanguage::Russian: return LanguageCode::RU;
    case SystemLanguage::Spanish: return LanguageCode::ES;
    default: return LanguageCode::N;
    }
}

std::string LocalizationUtils::GetPluralized(const std::string& key, const std::string& sheetTitle,
                                             int numeral) {
    return Lang::Get(Lang::CurrPlForm().GetPluralizedKey(key, ToText(numeral)), sheetTitle);
}

} // namespace Localization

namespace Source {

std::string LocalizationPair::Localized() const {
    const std::string text = Lang::Get(Key, ESheet);
    // The arguments go into the text first, and the result into the pattern: "Level {0}" with "5"
    // in the pattern "[{0}]" gives "[Level 5]". Without arguments the text is not formatted, so
    // its braces stay.
    return Format(Pattern, SubArray.IsEmpty() ? text : FormatTexts(text, SubArray.Std()));
}

} // namespace Source
