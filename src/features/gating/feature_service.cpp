/*
 * Keeps two observable values per feature, a status and a progress flag, and combines them into
 * one answer. `Unlocked` turns the feature on by itself, `LockedByProgress` leaves the decision to
 * the flag, and any other status keeps it off. A change of either value reaches subscribers as a
 * status notice, so they should ask `IsFeatureEnable` rather than go by the status they receive.
 */
#include "features/gating/feature_service.h"

#include "core/text/string_utils.h"
#include "state/model/events/progress_events.h"

namespace Source::FeatureChecker {
namespace {

constexpr std::array LandmarkFeatures{
    FeatureType::LandmarkChest, FeatureType::Pinata,
    FeatureType::ExtraCoins,    FeatureType::EpicService,
    FeatureType::IncomeBoost,   FeatureType::Egg,
    FeatureType::EpicSpender,   FeatureType::AdditionalExtraChestIncome};

} // namespace

void FeatureService::Init() {
    Load();
    Subscribe<EventProgressLoaded>(&FeatureService::ClearProgress);
}

void FeatureService::Load() {
    Log::Info(StringUtils::AddColorTag("FeatureService: Load", "00FF00"));
    for (const FeatureType feature : LandmarkFeatures) {
        EventVariable<FeatureStatusType>& status = StatusOf(feature);
        status.SetValue(FeatureStatusType::LockedByProgress);
        // Reaches listeners even where the status was `LockedByProgress` already.
        status.ForceEvent();
    }
}

void FeatureService::ClearProgress() {
    // The flags are reset rather than removed, so the relays attached to them stay in place.
    for (const auto& flag : _progress.Values()) flag->SetValue(false);
}

bool FeatureService::IsFeatureEnable(FeatureType featureType) const {
    const auto status = _statuses.GetOr(featureType);
    if (!status) return false;
    if (status->Value() == FeatureStatusType::Unlocked) return true;
    const auto flag = _progress.GetOr(featureType);
    return status->Value() == FeatureStatusType::LockedByProgress && flag && flag->Value();
}

void FeatureService::SubscribeOnFeature(FeatureType featureType,
                                        const Action<FeatureStatusType>& action) {
    EventVariable<bool>& flag = ProgressOf(featureType);
    StatusOf(featureType).AddListener(action, true);
    // The flag carries a bool but subscribers take a status, so the relay repeats the current
    // status when only the flag has changed. It is stored with `action` so that unsubscribing can
    // find the matching listener.
    const Action<bool> relay{this, [this, featureType] { StatusOf(featureType).ForceEvent(); }};
    _relays.Add({featureType, action, relay});
    flag.AddListener(relay, true);
}

void FeatureService::UnSubscribeOnFeature(FeatureType featureType,
                                          const Action<FeatureStatusType>& action) {
    const int index = _relays.FindIndex([&](const Relay& relay) {
        return relay.Feature == featureType && relay.Subscriber == action;
    });
    if (index < 0) return;
    StatusOf(featureType).RemoveListener(action);
    ProgressOf(featureType).RemoveListener(_relays.TakeAt(index).Listener);
}

void FeatureService::SetFeatureStatusByProgress(FeatureType featureType, FeatureStatusType status) {
    // Any status but `Unlocked` clears the flag; the stored status is not touched.
    ProgressOf(featureType).SetValue(status == FeatureStatusType::Unlocked);
}

void FeatureService::SetFeatureStatusByCdn(const FeatureStatus& status) {
    for (const FeatureStatusItem& item : status.Items) StatusOf(item.Type).SetValue(item.Status);
}

EventVariable<FeatureStatusType>& FeatureService::StatusOf(FeatureType featureType) {
    auto& status = _statuses.GetOrAdd(featureType);
    // Created on first use, so a caller may subscribe before any status is set. The value lives
    // behind a pointer, which keeps the returned reference valid when the map grows.
    if (!status)
        status = Make<EventVariable<FeatureStatusType>>(FeatureStatusType::LockedByProgress);
    return *status;
}

EventVariable<bool>& FeatureService::ProgressOf(FeatureType featureType) {
    auto& flag = _progress.GetOrAdd(featureType);
    if (!flag) flag = Make<EventVariable<bool>>();
    return *flag;
}

} // namespace Source::FeatureChecker
