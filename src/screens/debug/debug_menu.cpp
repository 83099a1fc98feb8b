/*
 * Connects the developer's buttons to the game's services. Describe registers each command under a
 * string name; a command reads its input field if it has one, then calls a service, edits the
 * saved progress or publishes an event. Commands that take a number go through WholeNumber and do
 * nothing when the field doesn't hold one. Those that edit saved models directly write first and
 * save or notify afterwards, and that order matters. OnShow also reports the stars progress and
 * the price of the current location.
 */
#include "screens/debug/debug_menu.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "core/time/unix_time.h"
#include "engine/base/clock.h"
#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/device.h"
#include "engine/platform/network.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/tutorial/merge_feature_unlock_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/tutorial_common_vars.h"
#include "screens/debug/debug_bars.h"
#include "screens/model/screen_events.h"
#include "services/ads/ads_service.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/offline/offline_income_system.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/layout/canvas_safe_area.h"
#include "world/boot/game_boot_service.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/building_economy.h"

#include <charconv>

namespace Source {
namespace {

// Both currency cheats send this tag and detail along, so their operations carry the same labels.
constexpr const char* CheatTag = "Default";
constexpr const char* CheatDetail = "Cheat";
// Btn_ResetMerge takes these IDs out of the completed modules, so they must match the strings
// stored there.
const char* const MergeTutorialModules[] = {"Tutor_Merge", "Tutor_MergeChest"};

// Fetched from the service at each use and never cached here, so a command run after a reset
// doesn't work on a reference from before it. The progress must already exist, as the pointer
// isn't checked.
PlayerProgressData& Progress() { return *Get::Service<ProgressSurfingService>()->Progress(); }

// The coins of the levels that can still be bought, from the start level up; gems do not count.
float UpgradeLevelsCost(const BaseBuildingEconomy& building) {
    float cost = 0;
    for (const Shared<BuildingUpgradeEconomy>& upgrade : building.Upgrades) {
        const BuildingUpgradeLevelsList& levels = upgrade->Levels;
        // A negative start counts from 0. With five levels and a start of 2, indexes 2, 3 and 4
        // are added; a start at or past the count adds nothing.
        for (int index = std::max(upgrade->StartLevel, 0); index < levels.Count(); ++index)
            if (!levels[index].HardCurrency)
                cost += static_cast<float>(levels[index].PurchasePrice);
    }
    return cost;
}

} // namespace

void DebugMenu::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, CoinsInputField, GemsInputField, MinuteInputField,
                    SpeedInputField, RedeemCodeField);
    fields("SkipTutorOnProgressReset", SkipTutorOnProgressReset);
    fields.Required("_debugLocationProgress", _debugLocationProgress);
    fields.Handler("Btn_AddCoins", &DebugMenu::Btn_AddCoins);
    fields.Handler("Btn_AddGems", &DebugMenu::Btn_AddGems);
    fields.Handler("Btn_RedeemCode", &DebugMenu::Btn_RedeemCode);
    fields.Handler("Btn_SkipTime", &DebugMenu::Btn_SkipTime);
    fields.Handler("Btn_CollectAllHartholdPass", &DebugMenu::Btn_CollectAllHartholdPass);
    fields.Handler("Btn_CleanIapHistory", &DebugMenu::Btn_CleanIapHistory);
    fields.Handler("Btn_SpeedUp", &DebugMenu::Btn_SpeedUp);
    fields.Handler("Btn_ResetProgress", &DebugMenu::Btn_ResetProgress);
    fields.Handler("Btn_SkipNight", &DebugMenu::Btn_SkipNight);
    fields.Handler("Btn_TestSafeArea", &DebugMenu::Btn_TestSafeArea);
    fields.Handler("Btn_Orientation", &DebugMenu::Btn_Orientation);
    fields.Handler("Btn_UpgradeBuildings", &DebugMenu::Btn_UpgradeBuildings);
    fields.Handler("Btn_UnlockAllLocations", &DebugMenu::Btn_UnlockAllLocations);
    fields.Handler("Btn_BuyAllBuildings", &DebugMenu::Btn_BuyAllBuildings);
    fields.Handler("Btn_HireAllEmployees", &DebugMenu::Btn_HireAllEmployees);
    fields.Handler("Btn_SwitchLanguage", &DebugMenu::Btn_SwitchLanguage);
    fields.Handler("Btn_ShowVideoBar", &DebugMenu::Btn_ShowVideoBar);
    fields.Handler("Btn_ShowTutorialBar", &DebugMenu::Btn_ShowTutorialBar);
    fields.Handler("Btn_ShowLogViewer", &DebugMenu::Btn_ShowLogViewer);
    fields.Handler("Btn_DisableManagers", &DebugMenu::Btn_DisableManagers);
    fields.Handler("Btn_ResetMerge", &DebugMenu::Btn_ResetMerge);
    fields.Handler("Btn_LogException", &DebugMenu::Btn_LogException);
}

void DebugMenu::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _debugLocationProgress->SetText(
        "Progress: " +
        ToFixed(static_cast<double>(Get::ViewVars().CurrentLocationStarsProgress.Value()), 2));
    // Without a current location economy the cost line is skipped, and the popup still opens with
    // its progress text.
    if (const Shared<LocationEconomy>& economy =
            Get::Service<LocationLoadService>()->CurrentLocationEconomy()) {
        // Rounded before the cast, which alone would cut the fraction off: 1234.6 becomes 1235,
        // not 1234.
        const std::string cost = StringUtils::GetNumberWithCommas(
            static_cast<int>(std::lround(LocationCost(*economy))), 2);
        Log::Info("Location Cost " + StringUtils::AddColorTag(cost, Color{0, 1, 0, 1}));
    }
}

float DebugMenu::LocationCost(const LocationEconomy& economy) {
    float cost = 0;
    for (const Shared<ParkingBuildingEconomy>& parking : economy.Parking)
        cost += UpgradeLevelsCost(*parking);
    // Each room has its own purchase price, while the upgrade list is shared and so is counted
    // once per room. Prices of 100 and 200 with upgrades worth 50 give 300 + 50 * 2 = 400. An
    // empty price list adds nothing, upgrades included.
    for (const Shared<RoomBuildingEconomy>& rooms : economy.Rooms) {
        const float roomCount = static_cast<float>(rooms->PurchasePrices.Count());
        for (const int price : rooms->PurchasePrices) cost += static_cast<float>(price);
        cost += UpgradeLevelsCost(*rooms) * roomCount;
    }
    for (const Shared<ServiceBuildingEconomy>& service : economy.Services)
        cost += static_cast<float>(service->PurchasePrice) + UpgradeLevelsCost(*service);
    // Energy buildings, like parking, add only their upgrades; no purchase price is counted for
    // them.
    for (const Shared<EnergyBuildingEconomy>& energy : economy.Energy)
        cost += UpgradeLevelsCost(*energy);
    return cost;
}

std::optional<int> DebugMenu::WholeNumber(const Handle<TextField>& field) {
    const std::string& text = field->GetText();
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // All three tests are needed: "12a" parses as 12 but stops before the end, and a number too
    // large for int reports an error. Spaces and a leading plus are refused too, while "-50" is
    // accepted, so callers must expect negative values.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

void DebugMenu::Btn_AddCoins() {
    // A negative entry is passed on as it is, so -50 asks for a change of minus 50 coins.
    if (const std::optional<int> coins = WholeNumber(CoinsInputField))
        Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft,
                                                       static_cast<float>(*coins), CheatTag,
                                                       {CheatDetail}, CoinsOperationType::Default);
}

void DebugMenu::Btn_AddGems() {
    if (const std::optional<int> gems = WholeNumber(GemsInputField))
        Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Hard,
                                                       static_cast<float>(*gems), CheatTag,
                                                       {CheatDetail}, CoinsOperationType::Earn);
}

void DebugMenu::Btn_RedeemCode() {
    const std::string& page = Outside<DeploymentSettings>().RedeemCodeUrl;
    if (page.empty()) return;
    // A page that already has a query gets "&": "page?x=1" becomes "page?x=1&code=AB", while
    // "page" becomes "page?code=AB". Escaping keeps a character such as "&" in the typed code from
    // starting another parameter.
    Outside<IBrowser>().Open(Format("{0}{1}code={2}", page, Contains(page, "?") ? '&' : '?',
                                    EscapeForUrl(RedeemCodeField->GetText())));
}

void DebugMenu::Btn_SkipTime() {
    const std::optional<int> minutes = WholeNumber(MinuteInputField);
    if (!minutes) return;
    PlayerProgressData& progress = Progress();
    // The clock isn't moved; the saved time is set back instead. For 30 minutes it becomes half an
    // hour ago, and only then is the income system told of the focus, so that it runs with the
    // earlier time in place.
    progress.UnixTime = UnixSecondsOf(DateTime::UtcNow().AddMinutes(-*minutes));
    Get::Service<OfflineIncomeSystem>()->OnApplicationFocus(true);
    // The time left is held in seconds, so 30 minutes take off 1800. With 1000 left the result
    // stops at 0 instead of going negative.
    progress.VipCampaignLeftTime =
        std::max(0.0f, progress.VipCampaignLeftTime - static_cast<float>(*minutes) * 60);
}

void DebugMenu::Btn_CollectAllHartholdPass() {
    const Shared<GamePassViewOrigin>& pass =
        Get::Service<GamePassService>()->GetViewOrigin(GamePassType::AllHartholdPass);
    if (!pass) return;
    // Sends a claim for each reward index without testing here whether it was reached or already
    // claimed; that is left to the receivers.
    for (int index = 0; index < pass->GamePassRewardOrigins.Count(); ++index)
        ViewEventBus::Publish(
            EventClaimGamePassReward{.Type = GamePassType::AllHartholdPass, .Index = index});
}

void DebugMenu::Btn_CleanIapHistory() {
    const auto installation = Get::Service<Data::InstallationDataStorageService>();
    installation->Model()->IapPurchaseData.Clear();
    // The list was cleared only in the model, so the save has to follow for the change to be
    // stored.
    installation->Save();
}

void DebugMenu::Btn_SpeedUp() {
    const std::optional<int> speed = WholeNumber(SpeedInputField);
    if (!speed) return;
    const float scale = static_cast<float>(*speed);
    // Pressing again with the same number restores normal speed: 5 sets the scale to 5, a second 5
    // returns it to 1, and a 3 in between switches to 3.
    Clock::SetTimeScale(Clock::TimeScale() == scale ? 1.0f : scale);
}

void DebugMenu::Btn_ResetProgress() {
    Get::Service<ProgressStorageService>()->ResetProgress();
    // The location is reloaded in the callback given to the boot service, not straight after the
    // reset. There the old location is unloaded first, and the start location is made active in
    // the progress before it is loaded.
    Get::Service<GameBootService>()->PublishProgressLoaded(
        {this, [] {
             const auto loader = Get::Service<LocationLoadService>();
             loader->UnloadLocation();
             // A copy, so the ID stays valid through the load whatever happens to the settings'
             // own string.
             const std::string id = Get::Settings().Economy->StartLocationId;
             Progress().ActiveLocation = id;
             loader->LoadLocation(id, {},
                                  Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id));
         }});
}

void DebugMenu::Btn_SkipNight() { Get::Service<GameTimeService>()->SkipNight(); }

void DebugMenu::Btn_TestSafeArea() {
    // The reference is essential: it flips the flag held by CanvasSafeArea, where a plain bool
    // would change only a local copy.
    bool& isTesting = CanvasSafeArea::TestSafeArea();
    isTesting = !isTesting;
}

// The canvases fit their reference into the screen both ways, so turning is all there is to do.
void DebugMenu::Btn_Orientation() {
    IScreenOrientation& screen = Outside<IScreenOrientation>();
    // Any orientation other than Portrait goes back to Portrait, so both landscape directions are
    // handled by the one test.
    screen.SetOrientation(screen.Orientation() == ScreenOrientation::Portrait
                              ? ScreenOrientation::LandscapeLeft
                              : ScreenOrientation::Portrait);
}

void DebugMenu::Btn_UpgradeBuildings() {
    Get::Service<BuildingsSystem>()->FullyUpgradeAllBuildings();
}

void DebugMenu::Btn_UnlockAllLocations() {
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
}

void DebugMenu::Btn_BuyAllBuildings() { Get::Service<BuildingsSystem>()->BuyAllBuildings(); }

void DebugMenu::Btn_HireAllEmployees() { Get::Service<BuildingsSystem>()->HireAllEmployees(); }

void DebugMenu::Btn_SwitchLanguage() {
    // The bar exists only where its component has been set up, so without an instance the press
    // does nothing. The other two bars are handled alike.
    if (const auto bar = DebugLanguageBar::Instance()) bar->SwitchState();
}

void DebugMenu::Btn_ShowVideoBar() {
    if (const auto bar = DebugVideoBar::Instance()) bar->SwitchState();
}

void DebugMenu::Btn_ShowTutorialBar() {
    if (const auto bar = DebugTutorialWidget::Instance()) bar->SwitchState();
}

void DebugMenu::Btn_ShowLogViewer() { ViewEventBus::Publish(EventRequestShowLogViewer{}); }

void DebugMenu::Btn_DisableManagers() {
    // Managers are recorded both in the progress and in the installation data, so both lists are
    // cleared and saved; clearing one would leave the other's entries behind. The event goes out
    // after both saves, so listeners that read either list find it empty. The ads controller is
    // created last, when AdsOff is already false.
    SpecialOffersModel& offers = *Progress().SpecialOffers;
    offers.Managers.Clear();
    offers.AdsOff = offers.DoubleProfit = offers.ExtendedOfflineProfit = false;
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, false);
    const auto installation = Get::Service<Data::InstallationDataStorageService>();
    installation->Model()->Managers.Clear();
    installation->Save();
    ViewEventBus::Publish(EventUpdatePaidManagers{});
    Get::Service<AdsService>()->CreateAdsController(false);
}

void DebugMenu::Btn_ResetMerge() {
    Get::Service<MergeStorageService>()->ResetMerge();
    Get::Service<MergeFeatureUnlockService>()->ResetMerge();
    List<std::string>& completed = Progress().CompletedTutorModules;
    for (const char* module : MergeTutorialModules) completed.Remove(module);
    // Saved last, so that the save includes the tutorial modules removed just above.
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, false);
}

// The exception is built and logged but never thrown, so the menu carries on as normal.
void DebugMenu::Btn_LogException() { Log::Exception(std::runtime_error("TestException")); }

} // namespace Source
