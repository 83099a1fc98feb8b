/*
 * Runs the egg's life: it appears in a regular location, is held to start warming, cracked by
 * taps, and gives its reward. The saved state moves from TapAndHold through Opening and TapToCrack
 * to Opened, each step going through EventEggStateChange, whose handler saves it and passes it to
 * the view. End of warming and next appearance are stored as Unix times, so both waits go on while
 * the game is closed. Changes of the shared egg view and state switch the minute and tick
 * listeners on and off.
 */
#include "cards/egg/egg_service.h"

#include "cards/egg/egg_view.h"
#include "cards/model/card_save_records.h"
#include "cards/model/egg_events.h"
#include "cards/model/egg_show_params.h"
#include "core/pools/object_pool_extensions.h"
#include "engine/assets/asset_library.h"
#include "engine/async/waits.h"
#include "features/gating/feature_service.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Keys of the saved ActionEventUnixTime map: a renamed key would no longer find the times in
// existing saves.
constexpr auto NextEggSpawnTime = "NextEggSpawnTime";
constexpr auto EggOpeningTime = "EggOpeningTime";
constexpr auto EggViewPath = "Other/EggView";
constexpr int TapsToCrack = 3;

// Dereferences without a check, so it may be used only once progress is loaded; SavedState and
// GetNextEggSpawnTimeAvailable do check.
PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

void Save() { Get::Service<ProgressStorageService>()->SaveProgress(false, false, ""); }

std::int64_t UnixNow() { return DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()); }

} // namespace

void EggService::Init() {
    const ViewCommonVars& vars = Get::ViewVars();
    vars.EggView.AddListener(this, &EggService::OnEggViewChanged, true);
    // Forcing the events runs the handlers once with the current values, so that the listeners for
    // minutes and ticks match the state from the start.
    vars.EggView.ForceEvent();
    vars.EggOpeningState.AddListener(this, &EggService::OnEggStateChanged, true);
    vars.EggOpeningState.ForceEvent();

    SubscribeOnView<EventEggShowPopup>(&EggService::OnShowPopup);
    SubscribeOnView<EventEggStateChange>(&EggService::OnStateChange);
    SubscribeOnView<EventEggBeginOpening>(&EggService::OnBeginOpening);
    SubscribeOnView<EventEggPopupParams>(&EggService::OnPopupParams);
    Subscribe<EventProgressLoaded>(&EggService::OnProgressLoaded);
    Subscribe<EventLocationLoaded>(&EggService::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&EggService::OnLocationUnloaded);
}

EggOpeningStates EggService::SavedState() const {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    if (!progress || !progress->EggSaveData) return EggOpeningStates::TapAndHold;
    return progress->EggSaveData->OpeningState;
}

// Without progress the time is 0, the start of 1970, which is long past and holds no egg back.
DateTime EggService::GetNextEggSpawnTimeAvailable() const {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    const std::int64_t next = progress ? progress->ActionEventUnixTime.GetOr(NextEggSpawnTime) : 0;
    return DateTimeUtils::UnixTimeToDateTime(next);
}

bool EggService::IsSpawnAvailable() const {
    const ViewCommonVars& vars = Get::ViewVars();
    return DateTime::UtcNow() > GetNextEggSpawnTimeAvailable() &&
           Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::Egg) &&
           !vars.EggView.Value() && vars.CurrentLocationType.Value() == LocationType::Regular;
}

// Minutes are watched only while no egg stands in the location. The flag keeps repeated events
// from adding the listener twice.
void EggService::OnEggViewChanged(Handle<EggView> view) {
    Signal<TimeSpan>& minute = Get::Service<GameTimeService>()->OnGameTimeMinute;
    const bool watch = !view;
    if (watch == _isWatchingMinutes) return;
    _isWatchingMinutes = watch;
    if (watch)
        minute.Add(this, &EggService::CheckSpawn);
    else
        minute.RemoveAllOf(this);
}

// Ticks are needed only while the egg warms; the flag works as for the minutes.
void EggService::OnEggStateChanged(EggOpeningStates state) {
    Signal<TimeSpan, float>& tick = Get::Service<GameTimeService>()->OnGameTimeTick;
    const bool watch = state == EggOpeningStates::Opening;
    if (watch == _isWatchingTicks) return;
    _isWatchingTicks = watch;
    if (watch)
        tick.Add(this, &EggService::WarmingStep);
    else
        tick.RemoveAllOf(this);
}

void EggService::CheckSpawn(TimeSpan) {
    if (_locationView && IsSpawnAvailable()) Spawn();
}

void EggService::Spawn() {
    const Handle<Node> point = _locationView->EggSpawnPoint();
    const Handle<EggView> original = Resources().LoadTemplate<EggView>(EggViewPath);
    if (!point || !original) {
        Log::Error("EggService: the location has no egg spot, or the egg has no template.");
        return;
    }
    const Handle<EggView> view = ObjectPoolExtensions::Spawn(original, point->Position());
    view->GetNode().SetParent(point);
    view->GetNode().SetLocalPosition({});
    ViewCommonVars& vars = Get::ViewVars();
    // Set before the state event, because OnStateChange takes the view from here. It also ends the
    // minute watch.
    vars.EggView.SetValue(view);
    Publish(EventEggSpawned{.EggView = view});

    const EggOpeningStates saved = SavedState();
    // An opened egg is used up, so the new one starts cold. The other states are kept: an egg that
    // was warming when the location unloaded goes on warming.
    PublishOnView(EventEggStateChange{
        .State = saved == EggOpeningStates::Opened ? EggOpeningStates::TapAndHold : saved});
    // OnStateChange returns early if the state equals the saved one, so a freshly spawned view has
    // to be given its stage here.
    view->UpdateStage(vars.EggOpeningState.Value());
}

void EggService::WarmingStep(TimeSpan, float) {
    ViewCommonVars& vars = Get::ViewVars();
    const std::int64_t left = Progress().ActionEventUnixTime.GetOr(EggOpeningTime) - UnixNow();
    vars.EggOpeningTime.SetValue(left);
    const float delay = static_cast<float>(_eggData.EggOpeningDelay);
    // The share of the delay that has passed: with a delay of 3600 and 900 left, 1 - 0.25 = 0.75.
    // A delay of 0 counts as done. The clamp below covers a device clock set back, which makes
    // more than the full delay remain.
    const float progress = delay > 0 ? 1.0f - static_cast<float>(left) / delay : 1.0f;
    vars.EggOpeningProgress01.SetValue(std::clamp(progress, 0.0f, 1.0f));
    if (left <= 0) {
        vars.EggOpeningProgress01.SetValue(1.0f);
        // Leaving Opening also stops these ticks, through OnEggStateChanged.
        PublishOnView(EventEggStateChange{.State = EggOpeningStates::TapToCrack});
    }
}

void EggService::OnShowPopup() {
    PopupManager& popups = *PopupManager::Instance();
    if (!popups.IsPopupShowed(PopupType::EggWindow)) {
        popups.ShowPopup(PopupType::EggWindow,
                         EggShowParams{.EggHoldTime = static_cast<float>(_eggData.EggHoldTime)});
    }
    Get::ViewVars().EggOpeningState.SetValue(SavedState());
}

// Taps count only for a warmed egg and holding only for a cold one; in the other states the input
// is ignored.
void EggService::OnPopupParams(const EventEggPopupParams& e) {
    const EggOpeningStates state = SavedState();
    if (state == EggOpeningStates::TapToCrack && e.TapAmount >= TapsToCrack) {
        StartCoroutine(Open());
    } else if (state == EggOpeningStates::TapAndHold &&
               e.HoldTime >= static_cast<float>(_eggData.EggHoldTime)) {
        PublishOnView(EventEggBeginOpening{});
    }
}

void EggService::OnBeginOpening() {
    const std::int64_t now = UnixNow();
    const std::int64_t end = now + _eggData.EggOpeningDelay;
    // Written before the state event, so that the save made in OnStateChange holds the end time
    // together with the new state. A delay of 0 skips Opening and goes straight to TapToCrack.
    Progress().ActionEventUnixTime.Set(EggOpeningTime, end);
    const std::int64_t left = end - now;
    Get::ViewVars().EggOpeningTime.SetValue(left);
    PublishOnView(EventEggStateChange{.State = left <= 0 ? EggOpeningStates::TapToCrack
                                                         : EggOpeningStates::Opening});
}

// The one place that writes the saved state. A repeated state is dropped, which spares a save.
void EggService::OnStateChange(const EventEggStateChange& e) {
    if (e.State == SavedState()) return;
    Progress().EggSaveData->OpeningState = e.State;
    Save();
    ViewCommonVars& vars = Get::ViewVars();
    vars.EggOpeningState.SetValue(e.State);
    if (const Handle<EggView> view = vars.EggView.Value()) view->UpdateStage(e.State);
}

Routine EggService::Open() {
    PlayerProgressData& progress = Progress();
    // The next time must be set before RemoveEggView: without an egg the minute check starts
    // again, and with the old time it could spawn a new one at once.
    progress.ActionEventUnixTime.Set(NextEggSpawnTime, UnixNow() + _eggData.EggSpawnDelay);
    // The state leaves TapToCrack before the pause below, so further taps during it do not open
    // the egg a second time.
    PublishOnView(EventEggStateChange{.State = EggOpeningStates::Opened});
    RemoveEggView();

    const Shared<GeneralStatistic>& statistic =
        Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
    if (statistic) {
        ++statistic->EggOpenCount;
        const DateTime today = DateTime::UtcNow().Date();
        statistic->EggTotalOpenPerDay.Set(today, statistic->EggTotalOpenPerDay.GetOr(today) + 1);
    }
    Save();
    AudioHandler::Instance()->Play("sfx_egg_open");

    co_await Seconds(0.2f);
    // The card chest service opens the egg's card chest on this.
    Publish(EventEggGiveOutReward{});
}

void EggService::OnProgressLoaded() { Reinitialise(); }

void EggService::OnLocationLoaded(const EventLocationLoaded& e) {
    _locationView = e.View;
    Reinitialise();
}

void EggService::OnLocationUnloaded() {
    // Cleared first, so that the minute check, which resumes once the egg is gone, finds no
    // location to spawn in.
    _locationView = nullptr;
    RemoveEggView();
}

// Runs after a progress load and after a location load, whichever comes first. A saved Opening
// state starts the ticks again, so warming goes on even before an egg stands in the location.
void EggService::Reinitialise() {
    _eggData = Get::GlobalEconomy().EggData;
    RemoveEggView();
    ViewCommonVars& vars = Get::ViewVars();
    vars.EggOpeningState.SetValue(SavedState());
    // Runs OnEggViewChanged even if there was no egg before, so that the minute watch is on.
    vars.EggView.ForceEvent();
}

// Gives the egg back to the pool and clears the shared handle, so that nothing goes on using a
// pooled view. With no egg it only sets null again.
void EggService::RemoveEggView() {
    ViewCommonVars& vars = Get::ViewVars();
    if (const Handle<EggView> view = vars.EggView.Value()) ObjectPoolExtensions::Release(view);
    vars.EggView.SetValue(nullptr);
}

} // namespace Source
