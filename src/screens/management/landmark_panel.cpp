/*
 * Draws the landmark's construction as a stack of steps, and redraws it from the view origin at
 * each game time tick while the panel is enabled. ValidateLandmarkView leads: it first matches the
 * pooled entries to the steps, then sets the bar, the star lock, the state of each step and the
 * times of the current one. The matching has to come first, because the later calls use a step's
 * number as its place in the list of entries. The panel changes no landmark data itself: clicks
 * become events, and their outcome is read back from the origin.
 */
#include "screens/management/landmark_panel.h"

#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "engine/async/waits.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "features/model/landmark_events.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/model/ads_events.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/localization_pair.h"
#include "world/clock/game_time_service.h"

namespace Source {

namespace {

// An empty bar still shows a stub.
constexpr float BarStub = 0.036f;
// Together with the stub this makes 1, so a landmark whose shares add up to 1 fills the bar
// exactly.
constexpr float BarSpan = 0.964f;
constexpr float SecondsBetweenDebugSteps = 0.1f;

void MarkLandmarkBadgeViewed() {
    constexpr auto badge = UINotificationType::LandmarkComplete;
    if (!Get::ViewVars().UINotifications.Value().GetOr(badge)) return;
    Get::Service<UINotificationService>()->SetUINotificationViewedState(badge, true);
    UINotificationService::SetNotificationStatus(badge, false);
}

int VideoSkipsLeft() {
    int skips = 0;
    // The count comes back through the second argument. Whether the placement is capped is not
    // needed here.
    Get::Service<AdsService>()->IsRewardedPlacementCapped(
        Get::Settings().Ads->Placements.LandmarkOffer->Placement, skips);
    return skips;
}

} // namespace

void LandmarkPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _compleatePanel, _starLockPanel, _upgradePanel, _starLockText,
                    _completeRewardText, _progressFon, _landmarkUpgradeTemplate);
    fields("_debugFullUpgradeButton", _debugFullUpgradeButton);
    fields.Handler("DebugFullUpgrade", &LandmarkPanel::DebugFullUpgrade);
}

void LandmarkPanel::OnInit() {
    // Gives an entry its three requests. Ordering a step also redraws the panel at once, while the
    // two ways to skip time just publish and leave the change to a later tick.
    const auto handle = [this](const Handle<LandmarkUpgrade>& step) {
        step->OnLandmarkUpgraded.Add(this, &LandmarkPanel::OnStepOrdered);
        step->OnTryWatchRv.Add([] { ViewEventBus::Publish(EventRequestLandmarkVideoOffer{}); });
        step->OnTryPayCrystal.Add(
            [] { ViewEventBus::Publish(EventLandmarkHardCurrencyTimeSkip{}); });
    };
    _upgrades = {&_upgradePanel->GetNode(), _landmarkUpgradeTemplate, {this, handle}};
}

void LandmarkPanel::OnEnable() {
    _landmarkViewOrigin = CurrentLandmarkOrigin();
    ValidateLandmarkView();
    // The tick is what moves the remaining time and the progress of a running step while the
    // player watches.
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(this, &LandmarkPanel::ValidateLandmarkView);
    MarkLandmarkBadgeViewed();
    SetActiveSafe(_debugFullUpgradeButton, false);
}

void LandmarkPanel::OnDisable() {
    UIElement::OnDisable();
    // The service may already be gone when the panel is disabled, hence the check that OnEnable
    // does without.
    if (const auto clock = Get::Service<GameTimeService>()) clock->OnGameTimeTick.RemoveAllOf(this);
}

void LandmarkPanel::ValidateLandmarkView() {
    if (!_landmarkViewOrigin) return;
    const LandmarkBuildingViewOrigin& landmark = *_landmarkViewOrigin;
    MatchEntriesToSteps();

    // A finished landmark stays finished when the stars fall short again, as after a prestige rank.
    const bool isComplete = landmark.CurrentLevel >= landmark.Upgrades.Count();
    // A step already being built is not locked, even if the stars no longer suffice. With 4 stars
    // of 5 required, the lock shows before the build starts but not during it.
    const bool isStarLocked = !isComplete && !landmark.IsBildInProgress &&
                              Get::ViewVars().GlobalLocationStars < landmark.RequiredStars;
    // The star lock empties the bar entirely, without the stub. Otherwise built shares of 0.2 and
    // 0.3 give 0.5 * 0.964 + 0.036 = 0.518.
    _progressFon->SetFillAmount(isStarLocked ? 0 : BuiltShare() * BarSpan + BarStub);
    SetActiveSafe(_starLockPanel, isStarLocked);
    if (isStarLocked) {
        _starLockText->SetText(
            LocalizationPair("LandmarkStarRequire", ESheet::Interface, landmark.RequiredStars)
                .Localized());
    }
    ShowSteps(isStarLocked);
    ShowCurrentStep();

    SetActiveSafe(_compleatePanel, isComplete);
    // The key holds the number of the enum value: 3 gives "FeatureTypeReward_3". Renumbering the
    // enum would therefore pick other texts.
    const std::string reward =
        Format("FeatureTypeReward_{0}", static_cast<int>(landmark.RewardBonus));
    Get::LocalizationUtils().SetLocalizeText(_completeRewardText,
                                             LocalizationPair(reward, ESheet::Interface));
}

// A running step counts in full.
float LandmarkPanel::BuiltShare() const {
    const LandmarkBuildingViewOrigin& landmark = *_landmarkViewOrigin;
    // At level 2 with a build running, steps 0, 1 and 2 are summed; without one, just 0 and 1.
    // Percent is used as a fraction of the whole, here as in the height of an entry.
    const int steps = landmark.CurrentLevel + (landmark.IsBildInProgress ? 1 : 0);
    float share = 0;
    for (int i = 0; i < steps; ++i) share += landmark.Upgrades.GetOr(i).Percent;
    return share;
}

void LandmarkPanel::MatchEntriesToSteps() {
    const int steps = _landmarkViewOrigin->Upgrades.Count();
    // Entries are respawned just when the number of steps differs, so an ordinary tick reuses
    // them.
    if (_upgrades.SpawnedList().Count() == steps) return;
    _upgrades.PutAll();
    // Each new entry goes before its siblings, so three steps end up as children 2, 1, 0, while
    // the spawned list still starts with step 0.
    for (int i = 0; i < steps; ++i) _upgrades.Get()->GetNode().SetAsFirstSibling();
}

LandmarkUpgradeState LandmarkPanel::StateOfStep(int index) const {
    // At level 2, steps 0 and 1 are purchased, step 2 is next or in progress, and those from 3 on
    // are locked.
    const int level = _landmarkViewOrigin->CurrentLevel;
    if (index < level) return LandmarkUpgradeState::Purchased;
    if (index > level) return LandmarkUpgradeState::Locked;
    return _landmarkViewOrigin->IsBildInProgress ? LandmarkUpgradeState::InProgress
                                                 : LandmarkUpgradeState::NextStep;
}

void LandmarkPanel::ShowSteps(bool isStarLocked) const {
    const auto& entries = _upgrades.SpawnedList();
    for (int i = 0; i < entries.Count(); ++i) {
        // Relies on the steps being keyed from 0 without gaps.
        const LandmarkUpgradeEconomy step = _landmarkViewOrigin->Upgrades.At(i);
        const bool isLast = i == entries.Count() - 1;
        entries[i]->CostCurrency = step.HardCurrency ? CurrencyType::Hard : CurrencyType::Soft;
        // Under the star lock even purchased steps are shown as locked. The reward's icon goes to
        // the last step alone, the others get an empty sprite.
        entries[i]->SetupState(step.PurchasePrice,
                               isStarLocked ? LandmarkUpgradeState::Locked : StateOfStep(i),
                               isLast ? _landmarkViewOrigin->RewardIcon : Sprite());
        entries[i]->SetHeight(_upgradePanel->Height() * step.Percent);
        entries[i]->GetNode().SetLocalScale(Vec3::One());
    }
}

void LandmarkPanel::ShowCurrentStep() const {
    const LandmarkBuildingViewOrigin& landmark = *_landmarkViewOrigin;
    const int level = landmark.CurrentLevel;
    // A finished landmark's level equals the number of steps, so there is no current step to fill
    // in.
    if (!landmark.Upgrades.ContainsKey(level)) return;
    LandmarkUpgrade& entry = *_upgrades.SpawnedList()[level];
    const TimeSpan total =
        TimeSpan::FromMinutes(static_cast<double>(landmark.Upgrades.At(level).Minutes));
    // Stays zero, like the progress, for a step that has not been started.
    TimeSpan remaining;
    float progress = 0;
    if (landmark.IsBildInProgress) {
        remaining = landmark.EndUpgradeTime - DateTime::UtcNow();
        // With 15 of 60 minutes left this is 1 - 0.25 = 0.75.
        progress =
            1 - static_cast<float>(remaining.TotalMilliseconds() / total.TotalMilliseconds());
        entry.SetupSkipValues(VideoSkipsLeft(), static_cast<float>(landmark.SkipPrice));
    }
    entry.SetupTimeValues(TimeSpanUtils::TimeSpanToHhMmLocalized(total),
                          TimeSpanUtils::TimeSpanToHhMmLocalized(remaining), progress);
}

void LandmarkPanel::OnStepOrdered() {
    ViewEventBus::Publish(EventUpgradeLandmark{});
    // Shows whatever has changed by the time Publish returns; a later change appears at the next
    // tick.
    ValidateLandmarkView();
}

Routine LandmarkPanel::BuildAllSteps() {
    while (_landmarkViewOrigin->CurrentLevel < _landmarkViewOrigin->Upgrades.Count()) {
        ViewEventBus::Publish(EventLandmarkFullUpgradeDebug{});
        // The loop ends when the events have raised the level to the number of steps. Without this
        // wait, a level that does not rise at once would keep the loop from ever giving up the
        // frame.
        co_await Seconds(SecondsBetweenDebugSteps);
        ValidateLandmarkView();
    }
}

} // namespace Source
