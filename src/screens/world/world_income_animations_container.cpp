/*
 * Turns two view events into short-lived effects at a world position. Plain income borrows a text
 * line from this container's own pool, while a catch spawns an effect from the shared object pool
 * and may reveal a collectible on it. Both are handed back by a delayed callback whose time comes
 * from the event.
 */
#include "screens/world/world_income_animations_container.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/float_extensions.h"
#include "engine/data/codec.h"
#include "presentation/props/fishing_places.h"
#include "screens/model/screen_events.h"

namespace Source {
namespace {

constexpr float CollectibleRevealSeconds = 0.5f;

// A lone plus sign for an amount that rounds to nothing.
std::string WorldIncomeText(float amount) {
    // The text has no decimals: 12.3 becomes "+12", while 0.01 gives "0" and so a bare "+".
    const std::string digits =
        ToFixed(static_cast<double>(FloatExtensions::RoundTo(amount, 0.05f)), 0);
    return digits == "0" ? "+" : "+" + digits;
}

} // namespace

void WorldIncomeAnimationsContainer::Describe(Fields& fields) {
    fields.Required("Root", Root);
    fields.Required("IncomeAnimationTemplate", IncomeAnimationTemplate);
    fields.Required("FishCatchEffect", FishCatchEffect);
}

void WorldIncomeAnimationsContainer::OnEnable() {
    SubscribeOnView(&WorldIncomeAnimationsContainer::OnIncome, true);
    SubscribeOnView(&WorldIncomeAnimationsContainer::OnCatch, true);
}

void WorldIncomeAnimationsContainer::OnIncome(const EventRequestIncomeWorldAnimation& e) {
    const Handle<InfoLineWidget> line = _pool.Get();
    line->SetText(WorldIncomeText(e.Amount));
    line->GetNode().SetPosition(e.Position);
    // The line goes back to the pool it came from once the event's duration has passed; until then
    // it stays out of the pool.
    CoroutineExtensions::After(line, e.Duration, {this, [this, line] { _pool.Put(line, false); }});
}

void WorldIncomeAnimationsContainer::OnCatch(const EventRequestFishCatchIncomeWorldAnimation& e) {
    const auto effect = ObjectPoolExtensions::Spawn(FishCatchEffect, e.Position);
    effect->SetFishWeight(WorldIncomeText(e.Amount));
    float seconds = e.Duration;
    if (!e.CollectibleId.empty()) {
        // The icon is looked up now and captured, so the delayed reveal needs neither the event
        // nor the settings.
        const Sprite icon =
            IconOf(Get::Settings().IconSettings->CollectiblesIcons, e.CollectibleId);
        CoroutineExtensions::After(effect, CollectibleRevealSeconds,
                                   {effect, [effect, icon, rarity = e.RarityType] {
                                        effect->EnableCollectibleEffect(rarity, icon, true);
                                    }});
        // The release moves back by the same delay, so the collectible stays for the full
        // duration: with 2 seconds it appears at 0.5 and the effect is released at 2.5.
        seconds += CollectibleRevealSeconds;
    }
    CoroutineExtensions::After(effect, seconds,
                               {effect, [effect] { ObjectPoolExtensions::Release(effect); }});
}

} // namespace Source
