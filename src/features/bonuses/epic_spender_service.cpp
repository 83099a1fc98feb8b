/*
 * Rolls a chance for guests and, for a winner, raises the multiplier on its `ViewOrigin` until the
 * guest is destroyed. A check-in rolls one guest, while the end of a landmark build rolls every
 * guest the guest system lists. Both paths depend on the active flag and on the limit that is read
 * when a location loads.
 */
#include "features/bonuses/epic_spender_service.h"

#include "characters/guests/guest_character.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/model/character_events.h"
#include "features/gating/feature_service.h"
#include "features/model/landmark_events.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "world/model/events/location_events.h"

namespace Source::Landmarks::Bonuses::EpicSpender {

namespace {

constexpr auto MaxEpicSpendersCountKey = "MaxEpicSpendersCount";

} // namespace

void EpicSpenderService::Init() {
    Get::Service<FeatureService>()->SubscribeOnFeature(FeatureType::EpicSpender,
                                                       {this, [this] { CheckAvailability(); }});
    CheckAvailability();
    Subscribe(&EpicSpenderService::OnGuestCheckin);
    Subscribe(&EpicSpenderService::OnLocationLoaded);
    Subscribe<EventLandmarkBuildEnded>(&EpicSpenderService::OnLandmarkBuildEnded);
}

void EpicSpenderService::CheckAvailability() {
    // A snapshot, taken again on a feature notice, a location load and the end of a build. `Roll`
    // reads only this flag.
    _isActive = Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::EpicSpender) &&
                Get::ViewVars().CurrentLocationType == LocationType::Regular;
}

void EpicSpenderService::OnLocationLoaded(const EventLocationLoaded& e) {
    _data = Get::GlobalEconomy().EpicSpenderData;
    CheckAvailability();
    const std::optional<std::string> constant =
        e.Economy ? e.Economy->GetLocationConstantValue(MaxEpicSpendersCountKey) : std::nullopt;
    // No economy, no constant or unreadable text all lead to the default. A constant of "0" does
    // parse, so it gives a limit of 0 and nobody can win.
    const std::optional<int> count = constant ? ParseInt(Trim(*constant)) : std::nullopt;
    _maxEpicSpendersCount = count.value_or(_data.DefaultMaxEpicSpendersCount);
}

void EpicSpenderService::OnGuestCheckin(const EventGuestCharacterCheckin& e) {
    if (e.Character) Roll(e.Character);
}

void EpicSpenderService::OnLandmarkBuildEnded() {
    CheckAvailability();
    // A copy: a roll adds to no list of guests, but a guest may leave in between.
    const List<Shared<GuestCharacter>> guests =
        Get::Service<GuestCharactersSystem>()->GuestCharacters();
    for (const Shared<GuestCharacter>& guest : guests) Roll(guest);
}

void EpicSpenderService::Roll(const Shared<GuestCharacter>& guest) {
    if (!_isActive || _epicSpenderCharacters.Count() >= _maxEpicSpendersCount) return;
    // `SpawnPercent` is compared as a fraction: at 0.25, a value of 0.1 wins and 0.25 loses.
    if (Random::Value() >= _data.SpawnPercent) return;
    // Set rather than multiplied, so a second win does not compound the bonus.
    guest->ViewOrigin->EpicMultiplayer.SetValue(_data.BonusMultiplier);
    _epicSpenderCharacters.Add(guest);
    // The origin is captured by itself, so the reset reads nothing from the departing guest.
    // `gone` serves only for comparison, and `RemoveAll` clears both entries of a guest listed
    // twice.
    guest->OnNextDestroy.Add(this, [this, gone = guest.Get(), origin = guest->ViewOrigin] {
        _epicSpenderCharacters.RemoveAll(
            [gone](const Shared<GuestCharacter>& listed) { return listed == gone; });
        origin->EpicMultiplayer.SetValue(1);
    });
}

} // namespace Source::Landmarks::Bonuses::EpicSpender
