#include "quests/model/tutorial_trigger_data.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialTriggerData_BuildingPurchase::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("BuildingId", BuildingId);
    fields("IsTriggerWhenPurchaseAvailable", IsTriggerWhenPurchaseAvailable);
}

void TutorialTriggerData_StarObtain::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("StarsRequirement", StarsRequirement);
    fields("OnlyInLastOpenLocation", OnlyInLastOpenLocation);
}

void TutorialTriggerData_Prestige::Describe(Fields& fields) {
    fields("StarsRequirement", StarsRequirement);
}

void TutorialTriggerData_StampCard::Describe(Fields& fields) { fields("StarsCount", StarsCount); }

void TutorialTriggerData_CardOrdering::Describe(Fields& fields) { fields("CardType", CardType); }

void TutorialTriggerData_MergeElementSpawned::Describe(Fields& fields) {
    fields("ElementType", ElementType);
    fields("IsTriggerIfOnField", IsTriggerIfOnField);
}

void TutorialTriggerData_Magic::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("MagicConsumptionPercent", MagicConsumptionPercent);
}

void TutorialTriggerData_MultiUpgrades::Describe(Fields& fields) {
    fields("MinPrestigeLevel", MinPrestigeLevel);
    fields("ShowAnyPopupFromList", ShowAnyPopupFromList);
}

} // namespace Source
