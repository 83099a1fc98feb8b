/*
 * Lists for the codec the fields of the trigger records that have any. A field added to one of
 * these classes must be added to its Describe too, under the name the data uses, or the codec
 * never hears of it. The kinds without fields have no Describe of their own.
 */
#include "quests/model/tutorial_trigger_data.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialTriggerData_BuildingPurchase::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, BuildingId, IsTriggerWhenPurchaseAvailable);
}

void TutorialTriggerData_StarObtain::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, StarsRequirement, OnlyInLastOpenLocation);
}

void TutorialTriggerData_Prestige::Describe(Fields& fields) {
    fields("StarsRequirement", StarsRequirement);
}

void TutorialTriggerData_StampCard::Describe(Fields& fields) { fields("StarsCount", StarsCount); }

void TutorialTriggerData_CardOrdering::Describe(Fields& fields) { fields("CardType", CardType); }

void TutorialTriggerData_MergeElementSpawned::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ElementType, IsTriggerIfOnField);
}

void TutorialTriggerData_Magic::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, MagicConsumptionPercent);
}

void TutorialTriggerData_MultiUpgrades::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MinPrestigeLevel, ShowAnyPopupFromList);
}

} // namespace Source
