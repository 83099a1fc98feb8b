// The record of each kind of tutorial trigger.
#pragma once

#include "cards/model/card_type.h"
#include "merge/model/merge_element_type.h"
#include "quests/model/tutorial_module_data.h"
#include "ui/model/popup_type.h"

namespace Source {

// LocationId is a list here, so one record can name several locations, while the star and magic
// records hold a single string.
class TutorialTriggerData_BuildingPurchase : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    List<std::string> LocationId;
    std::string BuildingId;
    bool IsTriggerWhenPurchaseAvailable = false;
};

// Without a location, the stars of all count.
class TutorialTriggerData_StarObtain : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    std::string LocationId;
    int StarsRequirement = 0;
    bool OnlyInLastOpenLocation = false;
};

// Has no fields: the kind of the record is all it says, as with the other empty classes below.
class TutorialTriggerData_AllHartholdPass : public TutorialTriggerData {};

class TutorialTriggerData_Inventory : public TutorialTriggerData {};

class TutorialTriggerData_CollectibleItem : public TutorialTriggerData {};

// The trigger works the requirement out for itself.
class TutorialTriggerData_Prestige : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    int StarsRequirement = 0;
};

class TutorialTriggerData_StampCard : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    int StarsCount = 0;
};

class TutorialTriggerData_CardOrdering : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    // The type is qualified because the member has the same name; unqualified, the name would
    // change its meaning inside the class, which C++ does not allow.
    Source::CardType CardType{};
};

class TutorialTriggerData_Merge : public TutorialTriggerData {};

class TutorialTriggerData_MergeElementSpawned : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    MergeElementType ElementType{};
    bool IsTriggerIfOnField = false;
};

class TutorialTriggerData_Magic : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    std::string LocationId;
    // A share of one rather than a number out of 100: the default 0.8 is 80 percent.
    float MagicConsumptionPercent = 0.8f;
};

class TutorialTriggerData_MultiUpgrades : public TutorialTriggerData {
public:
    void Describe(Fields& fields) override;

    // A record that is made without setting this starts at level 1, not 0.
    int MinPrestigeLevel = 1;
    List<PopupType> ShowAnyPopupFromList;
};

} // namespace Source
