/*
 * Fills the reward lines of a bundle and runs its countdown. A reward line picks the first reward
 * of its configured kind and writes either an amount or, for rewards of time, a localized phrase.
 * The timer listens to the game time tick between Init and Deinit, rewrites its text when that
 * changes, and raises TimeIsOver once no time is left.
 */
#include "shop/widgets/bundle_reward_view.h"

#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "state/model/rewards/reward_entities.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "world/clock/game_time_service.h"

namespace Source {
namespace {

// The minutes of income that a reward of time is worth.
std::optional<int> MinutesOf(const RewardDataEntity& reward) {
    // In both of these rewards the field Type holds the number of minutes.
    if (const auto* soft = dynamic_cast<const SoftCurrencyInHRewardEntity*>(&reward))
        return soft->Type;
    if (const auto* resource = dynamic_cast<const ResourceInHRewardEntity*>(&reward))
        return resource->Type;
    return std::nullopt;
}

// What the time is worth, and not the time alone: "Income for 2h", "30 min of beer".
std::string TimeRewardText(const RewardDataEntity& reward) {
    const int minutes = MinutesOf(reward).value_or(0);
    if (const auto* resource = dynamic_cast<const ResourceInHRewardEntity*>(&reward)) {
        // A resource without a title of its own falls back to the general one. Both receive the
        // bare number of minutes, while income below gets a formatted time span.
        const std::string key = NameOf(resource->ResourceType) + "InH.Title";
        return Format(Lang::Get(Lang::Has(key, ESheet::InventoryItems) ? key : "ResourceInH.Title",
                                ESheet::InventoryItems),
                      minutes);
    }
    return Format(
        Lang::Get("SoftCurrencyInH.Title", ESheet::InventoryItems),
        TimeSpanUtils::TimeSpanToShortFormatLocalized(TimeSpan::FromMinutes(minutes), false));
}

} // namespace

void BundleRewardView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _text, _rewardType);
    HARTHOLD_FIELDS(fields, _resourceType, _pattern);
}

void BundleRewardView::Set(const RewardArray& rewards) {
    const Shared<RewardDataEntity> reward =
        rewards.GetArray().FirstOrDefault([this](const Shared<RewardDataEntity>& each) {
            if (each->GetRewardType() != _rewardType) return false;
            // Resource rewards share one type, so the line must also match which resource it is.
            if (_rewardType != RewardType::Resource) return true;
            const auto* resource = dynamic_cast<const ResourceRewardEntity*>(&*each);
            return resource && resource->ResourceType == _resourceType;
        });
    // A line for a kind that the bundle does not give stays out of the way.
    GetNode().SetActive(static_cast<bool>(reward));
    if (!reward) {
        _text->SetText("");
        return;
    }
    if (_rewardType == RewardType::ResourceInH || _rewardType == RewardType::SoftCurrencyInH) {
        _text->SetText(TimeRewardText(*reward));
        return;
    }
    _text->SetText(Format(_pattern, StringUtils::GetNumberWithCommas(reward->Amount(), 0)));
}

void BundleTimer::Describe(Fields& fields) { fields.Required("_timerText", _timerText); }

// Can be called again to restart with another offer. A start of 1000 and a condition time of 600
// end at 1600.
void BundleTimer::Init(int startUnixTime, int conditionTime) {
    _timerText->GetNode().SetActive(true);
    _startUnixTime = startUnixTime;
    _conditionTime = conditionTime;
    // Forgets the last shown time, so the first tick writes the text even if the new countdown has
    // the same time left.
    _shown.Forget();
    Signal<TimeSpan, float>& tick = Get::Service<GameTimeService>()->OnGameTimeTick;
    // Removing first keeps a repeated Init from leaving two subscriptions.
    tick.Remove(this, &BundleTimer::OnTick);
    tick.Add(this, &BundleTimer::OnTick);
    // Shows the time at once instead of on the next tick. If the offer is already over, TimeIsOver
    // is raised inside Init, so listeners must be attached before.
    OnTick();
}

void BundleTimer::Deinit() {
    // Also runs from OnDestroy, when the time service may no longer exist.
    if (const Handle<GameTimeService> time = Get::Service<GameTimeService>())
        time->OnGameTimeTick.Remove(this, &BundleTimer::OnTick);
}

void BundleTimer::Hide() { _timerText->GetNode().SetActive(false); }

void BundleTimer::OnTick(TimeSpan, float) {
    // Widened before the addition, so that a large sum does not overflow an int.
    const DateTime end = DateTimeUtils::UnixTimeToDateTime(
        static_cast<std::int64_t>(_startUnixTime) + _conditionTime);
    const TimeSpan remaining = end - DateTimeUtils::GetCurrentDateTime();
    if (remaining > TimeSpan()) {
        if (_shown.Changes(remaining))
            _timerText->SetText(_timerSpriteKey +
                                TimeSpanUtils::TimeSpanToHhMmLocalized(remaining));
        return;
    }
    // Reached with exactly zero left too. The timer does not unsubscribe itself, so this repeats
    // until Deinit is called.
    TimeIsOver();
}

} // namespace Source
