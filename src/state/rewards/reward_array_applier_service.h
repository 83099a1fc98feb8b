// Turns rewards into their effects, and then asks for a save. `source` names the caller for
// analytics; with animation, currencies fly to the HUD.
#pragma once

#include "core/services/service.h"
#include "state/model/rewards/reward_array.h"

namespace Source {

class RewardArrayApplierService : public Service {
public:
    void ApplyReward(const Shared<RewardDataEntity>& data, const std::string& source);
    void ApplyRewardWithoutAnimation(const Shared<RewardDataEntity>& data,
                                     const std::string& source);
    void ApplyReward(const List<Shared<RewardDataEntity>>& data, const std::string& source);
    void ApplyReward(bool animation, const List<Shared<RewardDataEntity>>& data,
                     const std::string& source);

    // The coins that `amount` times `type` minutes of the current income are worth.
    static int GetHourlyBonusesValue(int type, int amount);

private:
    static void Apply(const Shared<RewardDataEntity>& reward, bool animation,
                      const std::string& source);
    static void AddCurrency(CurrencyType currencyType, const Shared<RewardDataEntity>& reward,
                            bool animation, const std::string& source);
    static void AddComputedCoins(int amount);
    static void Announce(const Shared<RewardDataEntity>& reward);
    static void GiveShards(const PetRewardEntity& reward);
    static void GiveManager(const Shared<ManagerRewardEntity>& reward);
    static void UseToken(const TokenRewardEntity& reward);
};

} // namespace Source
