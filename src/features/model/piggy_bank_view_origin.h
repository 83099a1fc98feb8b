// What the piggy bank's window and buttons show.
#pragma once

#include "presentation/model/view_origin.h"

namespace Source {

struct IAPItemInfo;
class PiggyBankEconomyData;

class PiggyBankViewOrigin : public ViewOrigin {
public:
    // Not finite while the bank has no capacity.
    float FillAmount() const { return CurrentAmount / MaxAmount; }

    EventVariable<float> CurrentAmount;
    EventVariable<float> MaxAmount;
    EventVariable<bool> IsPurchaseAvailable;
    // The bank has been revealed to the player.
    EventVariable<bool> IsUnlocked;
    std::string TitleKey;
    // Empty when the catalogue has no product for the bank.
    Shared<IAPItemInfo> IapInfo;
    Shared<PiggyBankEconomyData> EconomyData;
    std::string PurchaseMessage;
};

} // namespace Source
