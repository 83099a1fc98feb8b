// The real game, with short ways to what its windows show and ask for.
#pragma once

#include "core/text/string_utils.h"
#include "engine/platform/application.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/localization_utils.h"
#include "world/world_test.h"

namespace Testing {

template <class T> Handle<T> WindowOf(PopupType type) {
    return PopupManager::Instance()->GetPopupByType<T>(type);
}

class ScreenTest : public WorldTest {
protected:
    // `path` is looked for below the window.
    static Handle<Node> PartOf(PopupType window, std::string_view path) {
        return PopupManager::Instance()->GetPopupByType(window)->Root().Find(path);
    }
    static bool IsVisible(PopupType window, std::string_view path) {
        return PartOf(window, path)->IsActiveInHierarchy();
    }
    static Handle<Node> WorldWidgets() {
        const List<Canvas*> canvases = Canvas::AllInOrder();
        return &canvases
                    .FirstOrDefault([](const Canvas* canvas) {
                        return canvas->GetNode().Name() == "WorldWidgets";
                    })
                    ->GetNode();
    }
    // The visible texts on and below a node, without their tags.
    static List<std::string> TextsIn(const Handle<Node>& node) {
        if (!node->IsActiveInHierarchy()) return {};
        return node->GetComponentsBelow<Text>().Select(
            [](const auto& text) { return text->PlainText(); });
    }
    static std::string Reading(PopupType window, std::string_view path) {
        return Join(TextsIn(PartOf(window, path)), "|");
    }
    // Each language with the culture of a device that speaks it.
    struct DeviceLanguage {
        LanguageCode Language;
        const char* Locale;
    };
    static constexpr DeviceLanguage DeviceLanguages[] = {
        {LanguageCode::EN, "en-US"}, {LanguageCode::DE, "de-DE"}, {LanguageCode::ES, "es-ES"},
        {LanguageCode::FR, "fr-FR"}, {LanguageCode::IT, "it-IT"}, {LanguageCode::JA, "ja-JP"},
        {LanguageCode::KO, "ko-KR"}, {LanguageCode::PL, "pl-PL"}, {LanguageCode::PT_BR, "pt-BR"},
        {LanguageCode::RU, "ru-RU"}};
    // The game in that language, writing its figures in that culture's way.
    static void PlayOnDeviceOf(LanguageCode language, const char* locale) {
        Outside<Application>().Locale = locale;
        Get::LocalizationUtils().SetLanguage(language);
    }
    // The smallest size that the label's characters are drawn at, in the canvas's units: the
    // shrinking of the text and the scale of the nodes above it together.
    static float DrawnSize(const Text& label) {
        const float scale =
            label.GetRect().ToScreen().Up.Length() / Canvas::RootOf(label.GetNode())->ScaleFactor();
        float drawn = std::numeric_limits<float>::max();
        for (const PlacedCharacter& placed : label.Block().Characters)
            drawn = std::min(drawn, placed.Size * scale);
        return drawn;
    }

    // The strip's counters hold what a player comes to own at the small size or above, in every
    // language and in full: gems up to six digits, energy up to three on either side of its
    // slash, coins up to ten. The gems' counter drew "9,999" at 30 and "123,456" at 23.
    void ExpectTheCountersHoldLargeAmounts() {
        const float smallest =
            static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
        const auto labelOf = [](std::string_view counter) {
            return PartOf(PopupType::IngameHud, counter)->GetComponentsBelow<Text>().First();
        };
        const Handle<Text> coins = labelOf("Coins"), gems = labelOf("Gems"),
                           energy = labelOf("Energy");
        for (const auto& [language, locale] : DeviceLanguages) {
            PlayOnDeviceOf(language, locale);
            for (const auto& [held, energyHeld] : {std::pair{9999, 138}, {123456, 999}}) {
                GameState::Hold(CurrencyType::Soft, 1234560000);
                GameState::Hold(CurrencyType::Hard, static_cast<float>(held));
                Get::ViewVars().TotalEnergy.SetValue(energyHeld);
                Get::ViewVars().TotalConsumption.SetValue(energyHeld);
                RunFor(1.5f);
                for (const Handle<Text>& label : {coins, gems, energy}) {
                    const std::string what = Format("{0} {1}: {2}", NameOf(language),
                                                    label->GetNode().Path(), label->PlainText());
                    EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
                    EXPECT_TRUE(label->Fits()) << what;
                }
                EXPECT_EQ(gems->PlainText(), StringUtils::GetNumberWithCommas(held))
                    << NameOf(language);
            }
        }
        PlayOnDeviceOf(LanguageCode::EN, "en-US");
    }

    // Fills with the events of that class on the view bus from now on.
    template <class E> Shared<List<E>> RecordOnView() {
        const auto events = Make<List<E>>();
        ViewEventBus::Subscribe<E>({this, [events](const E& e) { events->Add(e); }});
        return events;
    }

    void Open(PopupType window, PopupArgument args = {}) {
        PopupManager::Instance()->ShowPopup(window, std::move(args));
        RunFor(0.5f);
    }
};

} // namespace Testing
