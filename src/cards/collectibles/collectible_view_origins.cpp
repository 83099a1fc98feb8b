/*
 * Turns the balance data and stored state of a collectible into what players read: its current
 * drop chance and a tooltip. The tooltip takes the chance from DropChance, and the availability
 * and countdown from the values that the collectible service keeps up to date.
 */
#include "cards/collectibles/collectible_view_origins.h"

#include "core/text/time_span_utils.h"
#include "engine/platform/application.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/paid_offer_service.h"
#include "ui/localization/lang.h"

namespace Source {

namespace {

std::string CollectiblesText(const std::string& key) {
    return Lang::Get(key, ESheet::Collectibles);
}

} // namespace

float CollectibleItemViewOrigin::DropChance() const {
    const auto offers = Get::Service<PaidOfferService>();
    const bool isDoubled =
        offers && offers->IsManagerOfferActive(ManagerOfferBonusType::FishPoolManager,
                                               Get::ViewVars().CurrentLocationType.Value());
    // The offer is looked up at each call, so the chance changes as soon as the offer starts or
    // ends: 0.05 becomes 0.1 and back.
    return isDoubled ? _data->DropChance * 2 : _data->DropChance;
}

// The text depends on how the item is bound: a day comes first, then no binding at all, then a
// week. needUpdate turns true only if the text holds a running countdown, which tells the caller
// to ask again.
std::string CollectibleItemViewOrigin::GetTooltipMessage(bool& needUpdate) const {
    needUpdate = false;
    // One decimal, written as the device's culture writes a percentage ("12,5 %" in French).
    const std::string chance =
        Outside<Application>().LocalPercent(ToFixed(static_cast<double>(DropChance()) * 100.0, 1));
    const std::string place = CollectiblesText("Tooltip_" + PlaceId());
    if (AvailableDay() != -1)
        return Format(CollectiblesText(Format("Tooltip_Catch_Day{0}", AvailableDay())), chance,
                      place);
    if (AvailableWeek() == -1) return Format(CollectiblesText("Tooltip_Catch_Always"), chance);

    const std::string week = CollectiblesText(Format("Tooltip_week{0}", AvailableWeek()));
    std::string when;
    if (IsAvailable.Value()) {
        when = CollectiblesText("Tooltip_GoingNow");
    } else {
        needUpdate = true;
        // TimerSeconds is lowered frame by frame and can dip below zero before it is set anew,
        // hence the floor at 0.
        const std::string time = TimeSpanUtils::TimeSpanToHhMmLocalized(
            TimeSpan::FromSeconds(static_cast<double>(std::max(0.0f, TimerSeconds.Value()))));
        when = Format(CollectiblesText("Tooltip_StartsIn"), time);
    }
    return Format(CollectiblesText("Tooltip_Catch_Seasonal"), chance, place, week, when);
}

bool CollectibleChallengeViewOrigin::IsAvailable() const {
    return CollectibleItems.All([](const auto& item) { return item->IsAvailable.Value(); });
}

float CollectibleChallengeViewOrigin::TimerSeconds() const {
    float sum = 0;
    for (const auto& item : CollectibleItems) sum += item->TimerSeconds.Value();
    return sum;
}

} // namespace Source
