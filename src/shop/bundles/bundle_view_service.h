// Decides when newly opened bundles are pushed to the player, and gives the shop and the HUD the
// bundles and weekly offers to show.
#pragma once

#include "core/services/service.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

class BundleViewService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    // The open bundles that the shop's bars and the HUD show, in the order of the save.
    Shared<OpenBundles> GetBundlesArray();
    // The weekly offers on sale now, by id.
    Map<std::string, Shared<WeeklyOfferData>> GetOffersArray();

private:
    void LoadEconomy();

    List<Shared<IapEconomyData>> _iapEconomy;
    bool _isEconomyLoaded = false;
};

} // namespace Source
