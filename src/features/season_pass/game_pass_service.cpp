/*
 * Owns the pass logics and routes events to the one whose type the event names. Every progress
 * load initializes each pass and hands it its economy. Purchase and removal events change the
 * saved records here first and then tell the pass, while show and claim requests from the view bus
 * are passed straight on.
 */
#include "features/season_pass/game_pass_service.h"

#include "core/services/get.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "features/model/game_pass_economy.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_logic.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"

namespace Source {

// Defined here, where the included header completes `IGamePassLogic`. The class header has just a
// forward declaration, and destroying the `unique_ptr` elements needs the full type.
GamePassService::GamePassService() = default;
GamePassService::~GamePassService() = default;

void GamePassService::PreInit(EventVariable<int>& lockInteger) {
    Service::PreInit(lockInteger);
    // The passes exist before any subscription, so a handler finds them whenever it is called.
    _gamePasses.push_back(std::make_unique<AllHartholdPass>());
    Subscribe<EventProgressLoaded>(&GamePassService::OnProgressLoaded);
    Subscribe(&GamePassService::OnBoughtGamePass);
    Subscribe(&GamePassService::OnRemoveGamePass);
    SubscribeOnView(&GamePassService::OnShowGamePassByType);
    SubscribeOnView(&GamePassService::OnClaimGamePassReward);
}

// A type without a registered pass is an error and throws, so callers get a valid reference and
// need no null check.
IGamePassLogic& GamePassService::PassOf(GamePassType type) const {
    for (const auto& pass : _gamePasses)
        if (pass->Type() == type) return *pass;
    throw Error("No season pass of the type " + NameOf(type));
}

const Shared<GamePassViewOrigin>& GamePassService::GetViewOrigin(GamePassType type) const {
    return PassOf(type).GetGamePassViewOrigin();
}

bool GamePassService::CanAnyClaim(GamePassType type) const {
    return GetViewOrigin(type)->CanAnyClaim;
}

void GamePassService::OnProgressLoaded() {
    for (const auto& pass : _gamePasses) {
        // `Initialize` comes first because `InitEconomy` reads the record it loads. Both run again
        // at each load, and the second then keeps the ladder it has.
        pass->Initialize(Get::Service<ProgressStorageService>(),
                         Get::Service<RewardArrayApplierService>(),
                         Get::Service<AnalyticsService>());
        // The economy is looked up by the name of the pass's type, so the two names have to match.
        pass->InitEconomy(EconomyUtils::GetEconomy<BaseGamePassEconomy>(NameOf(pass->Type())));
    }
}

void GamePassService::OnBoughtGamePass(const EventBoughtGamePass& e) {
    auto& passes = Get::Service<ProgressStorageService>()->ProgressData()->GamePassDatas;
    // `SetBought` doesn't write to the save. Without this loop the purchase would be lost at the
    // next load, when `LoadRecord` reads the flag back.
    for (const Shared<GamePassData>& data : passes)
        if (data->Type == e.Type) data->IsBought = true;
    PassOf(e.Type).SetBought(true);
}

void GamePassService::OnRemoveGamePass(const EventRemoveGamePass& e) {
    // Removal has to precede `ReInitPass`, which looks the record up again and creates an empty
    // one if none is found.
    Get::Service<ProgressStorageService>()->ProgressData()->GamePassDatas.RemoveAll(
        [&](const Shared<GamePassData>& data) { return data->Type == e.Type; });
    PassOf(e.Type).ReInitPass();
}

void GamePassService::OnShowGamePassByType(const EventShowGamePassByType& e) {
    PassOf(e.Type).ShopPopup();
}

void GamePassService::OnClaimGamePassReward(const EventClaimGamePassReward& e) {
    PassOf(e.Type).ClaimReward(e.Index);
}

} // namespace Source
