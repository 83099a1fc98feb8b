/*
 * Maps each label to the text pair it shows and writes the labels again when `SetLanguage` runs.
 * `LocalizedText` labels are not in this map: `Lang` updates them itself during the switch.
 */
#include "ui/localization/localization_utils.h"

#include "core/settings/settings_linker.h"
#include "engine/widgets/text.h"
#include "engine/widgets/text/fonts.h"
#include "ui/localization/localized_text.h"

namespace Source {

LocalizationUtils& Get::LocalizationUtils() { return Global<Source::LocalizationUtils>(); }

void LocalizationUtils::SetLocalizeText(const Handle<Text>& label, LocalizationPair pair,
                                        bool forceUpdate) {
    // A label that the template localizes would otherwise take its own key back when it first
    // wakes, over the text asked for here.
    if (label) {
        if (const auto own = label->GetNode().GetComponent<LocalizedText>();
            own && own->Text == label)
            own->Release();
    }
    // Comes before the pair is moved into the map.
    if (forceUpdate) label->SetText(pair.Localized());
    _data.Set(label, std::move(pair));
}

void LocalizationUtils::SetLanguage(LanguageCode code) {
    // The switch goes first, since both the texts and the fallback font are chosen by the current
    // language.
    Lang::SwitchLanguage(code);
    ApplyAll();
    UpdateFontJP_KR();
}

void LocalizationUtils::SwitchLanguage(int step) {
    const List<LanguageCode>& languages = Lang::LanguageFilter();
    const int index = languages.IndexOf(Lang::CurrLanguage()) + step;
    if (languages.HasIndex(index)) return SetLanguage(languages[index]);
    // From the last of ten languages, index 9, a step of 1 gives 10 and wraps to the first. A
    // larger step past the end also lands on the first.
    SetLanguage(index < 0 ? languages.Last() : languages.First());
}

void LocalizationUtils::UpdateFontJP_KR() {
    const VisualSettings& visuals = *Get::Settings().VisualSettings;
    switch (Lang::CurrLanguage()) {
    case LanguageCode::KO: return Fonts::SetFallbackFamily(visuals.KO_main_fallback);
    case LanguageCode::JA: return Fonts::SetFallbackFamily(visuals.JP_main_fallback);
    default: return Fonts::SetFallbackFamily(visuals.General_fallback);
    }
}

void LocalizationUtils::ApplyAll() {
    for (const Handle<Text>& label : _data.Keys()) {
        // Entries whose label is gone are dropped here.
        label ? label->SetText(_data.At(label).Localized()) : RemoveLocalizeText(label);
    }
}

} // namespace Source
