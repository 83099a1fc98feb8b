// What the collectibles window, its widgets and the fishing location know of the collectibles and
// their challenges. The collectible service writes them.
#pragma once

#include "cards/model/collectible_economy_data.h"
#include "core/observables/event_variable.h"
#include "engine/data/media.h"

namespace Source {

class CardViewOrigin;

class CollectibleItemViewOrigin : public Object {
public:
    explicit CollectibleItemViewOrigin(Shared<CollectibleItemEconomyData> data)
        : _data(std::move(data)) {}

    EventVariable<int> ItemsCount;
    EventVariable<bool> IsAvailable;
    // Until the availability changes.
    EventVariable<float> TimerSeconds;
    Sprite IconSprite;

    const std::string& CollectibleId() const { return _data->CollectibleId; }
    Source::RarityType RarityType() const { return _data->RarityType; }
    int AvailableDay() const { return _data->AvailableDay; }
    int AvailableWeek() const { return _data->AvailableWeek; }
    const std::string& PlaceId() const { return _data->PlaceId; }
    // Doubled while the fishing manager's offer is active where the player is.
    float DropChance() const;
    std::string GetTooltipMessage(bool& needUpdate) const;

private:
    Shared<CollectibleItemEconomyData> _data;
};

class CollectibleChallengeViewOrigin : public Object {
public:
    std::string ChallengeId;
    Shared<CollectibleChallengeLevelEconomy> EconomyData;
    // Those of the current level's requirements, in their order.
    List<Shared<CollectibleItemViewOrigin>> CollectibleItems;
    EventVariable<int> CardShardCount;
    EventVariable<int> ChallengeLevel;
    EventVariable<bool> IsRewardAvailable;
    EventVariable<Shared<Source::CardViewOrigin>> CardViewOrigin;

    // Every collectible it asks for can be caught now.
    bool IsAvailable() const;
    float TimerSeconds() const;
};

struct CollectiblesWindowArgs {
    List<Shared<CollectibleItemViewOrigin>> ItemViewOrigins;
    List<Shared<CollectibleChallengeViewOrigin>> CollectibleChallengeViewOrigins;
};

} // namespace Source
