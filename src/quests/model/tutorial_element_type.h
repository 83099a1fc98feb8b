// The anchors in the interface that a tutorial step can point at.
#pragma once

#include "core/prelude.h"

namespace Source {

// None comes first and is therefore 0, which is what an action record holds when its element is
// never set. The other values are numbered by position, so a new one in the middle shifts all that
// follow; wherever the number is kept and not the name, adding at the end keeps old values valid.
ENGINE_ENUM(TutorialElementType, None, AskClickUpgrade1, AskClickUpgrade4, AskClickPurchaseUpgrade,
            AskClickClose, AskClickEmployeeTab, AskClickHire, AskClickAds, AskClickStartAds,
            AskClickQuests, AskClickInventory, AskClickPurchaseBuilding,
            AskClickPurchaseDoubleBedroom, AskClickHartholdsButton, AskClickTravelLocation2,
            AskClickCollectibles, AskClickCollectiblesPoolTab, PointToEventProgress,
            PointToResourceProduction, PointToResourceAmount, AskClickTravelPrestige,
            AskClickShopButton, AskClickShopRewardsTab, AskClickStampCard, AskClickClaimStampCard,
            AskClickInventoryItem, AskClickCard, AskClickOrder, AskClickMergeOrder,
            AskClickMergeOrderComplete, AskClickMergeOpenChest, AskClickQuestRedirect,
            AskClickEnergyWidget, AskClickShopSubscriptionTab, AskClickWizardryPoints,
            AskClickWizardryEventRewards, AskClickGoToEvent, AskClickAllHartholdPass,
            AskClickQuestClaim);

} // namespace Source
