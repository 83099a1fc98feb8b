// The rules of one season pass type: its ladder, what can be claimed, and the bought paid track.
#pragma once

#include "core/prelude.h"
#include "features/model/game_pass_type.h"

namespace Source {

class AnalyticsService;
class BaseGamePassEconomy;
class GamePassRewardOrigin;
class GamePassViewOrigin;
class ProgressStorageService;
class RewardArrayApplierService;
struct GamePassData;
template <class T> class EventVariable;

class IGamePassLogic {
public:
    virtual ~IGamePassLogic() = default;

    virtual GamePassType Type() const = 0;
    virtual bool IsBought() const = 0;
    virtual EventVariable<bool>& CanClaimReward() = 0;
    virtual const Shared<GamePassViewOrigin>& GetGamePassViewOrigin() const = 0;
    virtual void Initialize(Handle<ProgressStorageService> progress,
                            Handle<RewardArrayApplierService> rewardArrayApplierService,
                            Handle<AnalyticsService> analyticsService) = 0;
    virtual void InitEconomy(const Shared<BaseGamePassEconomy>& economy) = 0;
    virtual void SetBought(bool value) = 0;
    virtual void ShopPopup() = 0;
    virtual void ClaimReward(int rewardIndex) = 0;
    // After the saved record was removed: every claim and the purchase are forgotten.
    virtual void ReInitPass() = 0;
};

class AllHartholdPass final : public IGamePassLogic, public Object {
public:
    // The store id of the product that buys the paid track.
    static constexpr auto AllHartholdIapId = "all_harthold_pass";

    AllHartholdPass();
    ~AllHartholdPass() override;

    GamePassType Type() const override { return GamePassType::AllHartholdPass; }
    bool IsBought() const override { return _isBought; }
    EventVariable<bool>& CanClaimReward() override { return *_canClaimReward; }
    const Shared<GamePassViewOrigin>& GetGamePassViewOrigin() const override { return _viewOrigin; }
    void Initialize(Handle<ProgressStorageService> progress,
                    Handle<RewardArrayApplierService> rewardArrayApplierService,
                    Handle<AnalyticsService> analyticsService) override;
    void InitEconomy(const Shared<BaseGamePassEconomy>& economy) override;
    void SetBought(bool value) override;
    void ShopPopup() override;
    void ClaimReward(int rewardIndex) override;
    void ReInitPass() override;

    void UpdateCanClaimReward(int stars);

private:
    void LoadRecord();
    void UpdateIap();
    // The badge and `CanAnyClaim`, from the claim flags as they stand.
    void ShowClaimable(bool any);
    void UpdateProgress();

    Handle<ProgressStorageService> _progress;
    Handle<RewardArrayApplierService> _rewardArrayApplierService;
    Handle<AnalyticsService> _analyticsService;
    Shared<BaseGamePassEconomy> _economy;
    Shared<GamePassData> _data;
    bool _isBought = false;
    Shared<GamePassViewOrigin> _viewOrigin;
    List<Shared<GamePassRewardOrigin>> _rewards;
    Shared<EventVariable<bool>> _canClaimReward;
};

} // namespace Source
