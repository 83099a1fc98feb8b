// The balance records of quest books, their tasks and their story lines.
#pragma once

#include "engine/data/media.h"
#include "quests/model/mentor_emotions.h"
#include "quests/model/mentor_type.h"
#include "state/model/rewards/reward_array.h"
#include "ui/model/localization_pair.h"

namespace Source {

ENGINE_ENUM(QuestType, Default, Story);

ENGINE_ENUM(QuestTaskType, HireEmployees, PurchaseBuilding, PurchaseBuildingUpgrade,
            PurchaseBuildingUpgradeMultiple, CollectStars, Landmark, CollectVIPPatronDonations,
            StartX2VIPMarketingCampaign, CompleteAllSoftCurrencyUpgradesInBuilding);

// `All` is only ever asked for.
ENGINE_ENUM(StoryQuestConditionType, Start, End, All);

struct QuestTaskData {
    void Describe(Fields& fields);
    // None for a quest type that has no sheet.
    std::optional<LocalizationPair> TitleText() const;

    Source::QuestType QuestType{};
    QuestTaskType TaskType{};
    std::string Title;
    std::string QuestID;
    int Weight = 0;
    Shared<Source::RewardArray> RewardArray;
    int RequiredCount = 1;
    List<std::string> BuildingEconomyIdOptions;
    List<std::string> PossibleUpgradeIds;
    int RequiredLevelForEach = 1;
};

// One line of the story that opens or closes a book.
struct StoryTaskAction {
    void Describe(Fields& fields);

    Source::MentorType MentorType{};
    MentorEmotions MentorEmotion{};
    StoryQuestConditionType Condition{};
    std::string Text;
    // The English line, for the designers.
    std::string Eng;
};

struct QuestBookData {
    void Describe(Fields& fields);

    std::string QuestBookId;
    std::string Title;
    std::string Description;
    std::string GuestName;
    std::string GuestIcon;
    MentorType ResponseMentor{};
    std::string ResponseDescription;
    Shared<Source::RewardArray> RewardArray;
    List<std::string> QuestIds;
    List<StoryTaskAction> Actions;
};

// What the portrait line of a guest or a mentor shows.
struct QuestGuestData {
    Sprite Icon;
    Sprite InvitationIcon;
    std::string IconBackColorHash;
    LocalizationPair NameLocPair;
    LocalizationPair SpeechLocPair;
};

} // namespace Source
