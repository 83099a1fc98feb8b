// Sells merge energy: a full refill for gems, priced by how many were bought on the same UTC day,
// or a smaller amount for a rewarded video.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_energy_window_args.h"

namespace Source {

class MergeEnergyPurchaseService : public Service {
public:
    void Init() override;

    void InitService(Shared<MergeEconomy> economy);
    // The price of the next full refill. A purchase on an earlier UTC day no longer counts.
    int GetFullEnergyCost();
    MergeEnergyWindowArgs MakeWindowArgs();

    // The window's buttons.
    void BuyFullEnergy();
    void WatchAdForEnergy();

private:
    void OpenEnergyWindow();
    void OnFullEnergyBought(int cost, const std::string& analyticKey);
    static void CloseEnergyWindow();

    bool _isWindowConnected = false;
    Shared<MergeEconomy> _economy;
    List<int> _purchaseCosts;
    int _energyPerAd = 0;
};

} // namespace Source
