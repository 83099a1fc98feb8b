/*
 * Carries a rank-up from the request to the paid reward. A loaded progress fills the shared origin
 * that views read; a request for the prestige window loads the scene, plays the story once and
 * shows the window, whose answer arrives as EventTryUpPrestige. A confirmed answer leaves the
 * scene, raises the rank, resets the locations, saves and loads progress and start location again.
 * The reward is not paid there: OnProgressLoaded finds it owed and the next OnLocationLoaded pays
 * it, so a game ended in between still pays on its next start.
 */
#include "features/prestige/prestige_service.h"

#include "cards/supervisors/supervisor_service.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "core/utilities/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "features/inventory/inventory_service.h"
#include "features/landmarks/landmark_service.h"
#include "features/model/game_pass_events.h"
#include "features/model/prestige_events.h"
#include "features/piggy_bank/piggy_bank_service.h"
#include "features/prestige/prestige_button.h"
#include "features/prestige/prestige_scene_view.h"
#include "features/season_pass/game_pass_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/mentor/mentor_window.h"
#include "screens/hud/ingame_hud.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/prestige_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

Map<std::string, bool>& Flags() {
    return Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData;
}

// Saves at once, so a flag outlasts a game that ends right after.
void SetFlag(const char* key, bool value) {
    Flags().Set(key, value);
    Get::Service<Data::GameStatisticService>()->Save();
}

PopupManager& Popups() { return *PopupManager::Instance(); }

void HideLoadingScreen() { Popups().HidePopupByType(PopupType::LoadingScreenWindow); }

void SetGameplaySceneEnabled(bool isEnabled) {
    ServiceEventBus::Publish(EventModifyGameplayScene{.EnableGameCamera = isEnabled,
                                                      .EnableGlobalLight = isEnabled,
                                                      .EnableLocationPostProcess = isEnabled});
}

} // namespace

void PrestigeService::Init() {
    Subscribe<EventGlobalStarsChanged>(&PrestigeService::UpdateViewOrigin);
    Subscribe<EventProgressLoaded>(&PrestigeService::OnProgressLoaded);
    Subscribe<EventLocationLoaded>(&PrestigeService::OnLocationLoaded);
    // The handler hears of any save and ignores its arguments; the check of write numbers inside
    // decides whether the payment is on disk.
    Utils::OnSaveWritten().Add(
        this, [this](const std::string&, bool) { ClearMarkOnceThePaymentIsWritten(); });
    SubscribeOnView<EventRequestShowPopup>(
        [this](const EventRequestShowPopup& e) { OnRequestShowPopup(e.PopupType); });
    SubscribeOnView(&PrestigeService::OnTryUpPrestige);
    SubscribeOnView<EventRegisterPrestigeButton>([this](const EventRegisterPrestigeButton& e) {
        // A button that registers before the first progress load gets nothing here, since
        // OnProgressLoaded makes the origin.
        if (e.PrestigeButton && _origin) e.PrestigeButton->SetOrigin(_origin);
    });
    SubscribeOnView<EventRegisterPrestigeSceneView>(
        [this](const EventRegisterPrestigeSceneView& e) {
            if (e.IsRegistering) {
                // Only the view held now may clear the handle. If a new scene's view registers
                // before the old one withdraws, the late withdrawal must not drop the new one.
                _sceneView = e.SceneView;
            } else if (_sceneView == e.SceneView) {
                _sceneView = nullptr;
            }
        });
}

int PrestigeService::Rank() const { return Progress().PrestigeLevel; }

const Shared<PrestigeData>& PrestigeService::NextRank() const {
    return _economy->GetPrestigeData(Rank() + 1);
}

// Changes the one shared origin in place, so those who already hold it see the new values. At rank
// 2 the requirement is that of rank 3; if it is 120 stars, 119 leave the rank out of reach and 120
// suffice. Does nothing until the economy is loaded and has ranks.
void PrestigeService::UpdateViewOrigin() {
    if (!_origin || !_economy || _economy->PrestigeData.IsEmpty()) return;
    ViewCommonVars& vars = Get::ViewVars();
    _origin->PrestigeLevel = Rank();
    _origin->RequireStars =
        _economy->GetRequireStars(Rank() + 1, vars.AllLocations.Value().Count());
    _origin->IsAvailable = vars.GlobalLocationStars.Value() >= _origin->RequireStars;
    vars.PrestigeOrigin = _origin;
    UINotificationService::SetNotificationStatus(UINotificationType::Prestige,
                                                 _origin->IsAvailable);
}

void PrestigeService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<PrestigeEconomy>();
    if (!_origin) _origin = Make<PrestigeOrigin>();
    // The reward and the rank it paid lie in the progress, the mark that it is owed in the
    // statistics, which is cleared once the progress holding the reward is on disk: a mark that
    // a game ended before its clearing left is no debt where the progress has the rank paid. The
    // progress also names the rank owed, written with the rank, which a game ended before the
    // mark's write left without it; a save of an older version has only the mark.
    const PlayerProgressData& progress = Progress();
    // At level 4, a paid rank of 4 settles the debt, while 3 or no value does not. Being unpaid is
    // not enough to owe: the mark must be set or the owed rank must equal the level.
    const bool isPaid =
        progress.PrestigeRankPaid && *progress.PrestigeRankPaid >= progress.PrestigeLevel;
    const bool isMarked = Flags().GetOr(PrestigeRewardUnclaimedKey);
    if (isMarked && isPaid) SetFlag(PrestigeRewardUnclaimedKey, false);
    // Only noted here, because the end story and the payment wait for a location to be loaded.
    if (!isPaid && (isMarked || progress.PrestigeRankOwed == progress.PrestigeLevel))
        _isRewardOwed = true;
    UpdateViewOrigin();
}

void PrestigeService::OnLocationLoaded() {
    // The flag is lowered before paying, so later location loads do not pay again.
    if (std::exchange(_isRewardOwed, false)) FinishRankUp();
}

void PrestigeService::OnRequestShowPopup(PopupType type) {
    if (type != PopupType::PrestigeWindow || !_economy || _economy->PrestigeData.IsEmpty()) return;
    // This path leaves _isInScene false and loads no scene; after claiming, the player has to ask
    // for the window again.
    if (Get::Service<GamePassService>()->CanAnyClaim(GamePassType::AllHartholdPass)) {
        // A rank-up starts the pass over, so its rewards are claimed first.
        return Popups().ShowPopup(
            PopupType::ConfirmWindow,
            ConfirmWindowArgs{
                .Title = Lang::Get("EmployeeResignNotification.Header", ESheet::Interface),
                .Description = Lang::Get("AllHartholdPass.PrestigeAttention", ESheet::Interface),
                .YesButtonText = Lang::Get("Info_Ok", ESheet::Interface),
                .ConfirmAction =
                    [] {
                        ViewEventBus::Publish(
                            EventShowGamePassByType{.Type = GamePassType::AllHartholdPass});
                    },
                .CanCanceled = false,
                .IsForceTop = true,
                .CatType = CatType::StarCat});
    }
    // A second tap while the scene loads or shows opens nothing more.
    if (std::exchange(_isInScene, true)) return;
    Popups().CloseAllEscapables();
    // From here _isInScene stays set until the leave action in OnTryUpPrestige lowers it, which is
    // why each way out of the window must publish that event.
    SceneLoader::LoadAdditiveSceneAsync(SceneName, {this, [this] { OnSceneLoaded(); }});
}

void PrestigeService::OnSceneLoaded() {
    SetGameplaySceneEnabled(false);
    Hud()->Hide();
    // The flag is set before the story plays, so a story cut short is not repeated and the next
    // visit goes straight to the window. FinishRankUp lowers it, so the following rank gets its
    // own story.
    if (Flags().GetOr(PrestigeCutSceneViewedKey)) return ShowPrestigeWindow();
    SetFlag(PrestigeCutSceneViewedKey, true);
    SwitchCamera(false);
    ShowPrestigeStory(NextRank()->Actions, StoryQuestConditionType::Start,
                      {this, [this] { ShowPrestigeWindow(); }});
}

void PrestigeService::ShowPrestigeStory(const List<StoryTaskAction>& actions,
                                        StoryQuestConditionType condition, Action<> callback) {
    const Handle<MentorWindow> window = StoryWindow();
    window->Show();
    // The listener is in place before the story starts, so even a story that closed the window at
    // once would run the callback.
    OnceClosed(*window, _onStoryClosed, std::move(callback));
    window->ShowStory(actions, condition, ESheet::Prestige);
}

void PrestigeService::ShowPrestigeWindow() {
    const PrestigeWindowArgs args{.PrestigeData = NextRank(), .PrestigeOrigin = _origin};
    const Handle<IPopup> window = Popups().GetPopupByType(PopupType::PrestigeWindow);
    // Closing the window brings back the view from above, whichever button closed it.
    OnceClosed(*window, _onWindowClosed, {this, [this] { SwitchCamera(false); }});
    window->Show(args);
    SwitchCamera(true);
}

void PrestigeService::SwitchCamera(bool isFrontCamera) const {
    if (_sceneView) _sceneView->SwitchToFrontCamera(isFrontCamera);
}

void PrestigeService::OnTryUpPrestige(const EventTryUpPrestige& e) {
    // The loading screen covers both answers. A refusal hides it once the scene is left; a rank-up
    // keeps it until the start location has loaded.
    Popups().ShowPopup(PopupType::LoadingScreenWindow);
    if (e.IsCheatUsed) return UpPrestigeLevel();
    // The answer is copied out of the event because this action may run after the unloading, when
    // the event is gone.
    const Action<> leave{this, [this, isConfirmed = e.IsPrestigeUpConfirmed] {
                             _isInScene = false;
                             SetGameplaySceneEnabled(true);
                             Hud()->Show();
                             isConfirmed ? UpPrestigeLevel() : HideLoadingScreen();
                         }};
    // Nothing would tell of the unloading of a scene that is not there.
    if (!World::Current().IsSceneLoaded(SceneName)) return leave();
    SceneLoader::UnloadAdditiveSceneAsync(SceneName, leave);
}

// The order matters: the rank rises and the locations are reset before the system is initialized
// from the progress, and the start location is chosen before the save, so that one write holds the
// whole new state.
void PrestigeService::UpPrestigeLevel() {
    SetFlag(PrestigeRewardUnclaimedKey, true);
    Publish(EventRemoveGamePass{.Type = GamePassType::AllHartholdPass});
    PlayerProgressData& progress = Progress();
    progress.PrestigeLevel += 1;
    // Going from 3 to 4 sets the owed rank to 4 while the paid rank is still 3 at most, which
    // OnProgressLoaded reads as a reward due.
    progress.PrestigeRankOwed = progress.PrestigeLevel;
    const auto locations = Get::Service<LocationsSystem>();
    locations->ResetLocations();
    Get::Service<SupervisorService>()->UnassignAllSupervisors();
    Get::Service<LandmarkService>()->PauseAllLandmarkConstructions();
    locations->InitializeSystem(progress);
    progress.ActiveLocation = Get::Settings().Economy->StartLocationId;
    const auto storage = Get::Service<ProgressStorageService>();
    // The rank and the reward it owes lie in the progress, one write; the statistics' mark of the
    // owed reward follows, for what reads it there.
    storage->ForceSaveProgress(false, true);
    Get::Service<Data::GameStatisticService>()->SaveProgress();
    Get::Service<AnalyticsService>()->Events->PrestigeRankUp(progress.PrestigeLevel);
    // Loading the progress anew lets OnProgressLoaded note the debt before the location loads,
    // whose event then leads to FinishRankUp.
    storage->PublishProgressLoaded(
        {this, [] {
             // Reads back the start location set above.
             const std::string id = Progress().ActiveLocation.value_or("");
             const auto model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id);
             constexpr float hideDelay = 0.1f;
             // The loading screen goes 0.1 seconds after the location reports that it has loaded.
             Get::Service<LocationLoadService>()->LoadLocation(
                 id, [] { Tweens::DelayedCall(hideDelay, [] { HideLoadingScreen(); }); }, model);
         }});
}

// The rank has already risen, so the data is that of Rank() and not of NextRank(). The reward is
// added only when the end story closes; the lines after the story call do not wait for it.
void PrestigeService::FinishRankUp() {
    const Shared<PrestigeData> data = _economy->GetPrestigeData(Rank());
    ShowPrestigeStory(data->Actions, StoryQuestConditionType::End,
                      {this, [this, data] {
                           const auto storage = Get::Service<ProgressStorageService>();
                           // Taken before the reward is added, since writes up to this number
                           // cannot hold it.
                           _paidAfterWrite = storage->LastWrite();
                           for (const Shared<RewardDataEntity>& reward : data->Reward->GetArray())
                               Get::Service<InventoryService>()->AddItem(*reward, "Prestige", true);
                           // Set together with the reward and before the save, so a write holds
                           // both or neither. Without it the next load would pay again.
                           Progress().PrestigeRankPaid = Progress().PrestigeLevel;
                           storage->ForceSaveProgress(false, true);
                           // Covers a write that has landed already; otherwise the save handler
                           // from Init clears the mark later.
                           ClearMarkOnceThePaymentIsWritten();
                       }});
    SetFlag(PrestigeCutSceneViewedKey, false);
    UpdateViewOrigin();
    Get::Service<PiggyBankService>()->UpdatePiggyAmountAfterPrestige();
}

// If the last write before the payment was 7, a report that writes up to 7 have landed changes
// nothing, and one of 8 clears the mark. With no payment waiting it returns at once.
void PrestigeService::ClearMarkOnceThePaymentIsWritten() {
    // A write made after the reward was added holds it.
    if (!_paidAfterWrite ||
        Get::Service<ProgressStorageService>()->WrittenUpTo() <= *_paidAfterWrite)
        return;
    // Reset before the flag is saved, so if that save raises the handler again, it finds nothing
    // waiting.
    _paidAfterWrite.reset();
    SetFlag(PrestigeRewardUnclaimedKey, false);
}

// Each listener slot holds one callback at a time: a new call drops the one still waiting, so
// showing a window twice does not run two. The window and the slot are captured by reference and
// must outlive the listener; the callback is copied.
void PrestigeService::OnceClosed(IPopup& window, Action<PopupType>& listener, Action<> callback) {
    window.OnClosePopup.Remove(listener);
    // The listener lies with the service, so that one never raised leaves nothing behind.
    listener = window.OnClosePopup.Add(this, [&window, &listener, callback](PopupType) {
        window.OnClosePopup.Remove(std::exchange(listener, {}));
        callback();
    });
}

// Looked up at first use and kept, and looked up again if the handle has become empty. Hud works
// the same way.
Handle<MentorWindow> PrestigeService::StoryWindow() {
    if (!_storyWindow)
        _storyWindow = Popups().GetPopupByType<MentorWindow>(PopupType::MentorWindow);
    return _storyWindow;
}

Handle<IngameHud> PrestigeService::Hud() {
    if (!_hud) _hud = Popups().GetPopupByType<IngameHud>(PopupType::IngameHud);
    return _hud;
}

} // namespace Source
