#include "quests/model/quest_data.h"

#include "engine/data/codec.h"

namespace Source {

void QuestTaskData::Describe(Fields& fields) {
    fields("QuestType", QuestType);
    fields("TaskType", TaskType);
    fields("Title", Title);
    fields("QuestID", QuestID);
    fields("Weight", Weight);
    fields("RewardArray", RewardArray);
    fields("RequiredCount", RequiredCount);
    fields("BuildingEconomyIdOptions", BuildingEconomyIdOptions);
    fields("PossibleUpgradeIds", PossibleUpgradeIds);
    fields("RequiredLevelForEach", RequiredLevelForEach);
}

std::optional<LocalizationPair> QuestTaskData::TitleText() const {
    switch (QuestType) {
    case Source::QuestType::Default: return LocalizationPair(Title, ESheet::Questsv2);
    case Source::QuestType::Story: return LocalizationPair(Title, ESheet::StoryQuests);
    }
    return {};
}

void StoryTaskAction::Describe(Fields& fields) {
    fields("MentorType", MentorType);
    fields("MentorEmotion", MentorEmotion);
    fields("Condition", Condition);
    fields("Text", Text);
    fields("Eng", Eng);
}

void QuestBookData::Describe(Fields& fields) {
    fields("QuestBookId", QuestBookId);
    fields("Title", Title);
    fields("Description", Description);
    fields("GuestName", GuestName);
    fields("GuestIcon", GuestIcon);
    fields("ResponseMentor", ResponseMentor);
    fields("ResponseDescription", ResponseDescription);
    fields("RewardArray", RewardArray);
    fields("QuestIds", QuestIds);
    fields("Actions", Actions);
}

} // namespace Source
