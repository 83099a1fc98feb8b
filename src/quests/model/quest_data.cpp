/*
 * Lists the fields of the quest records for the codec, and ties a task's title to its localization
 * sheet.
 */
#include "quests/model/quest_data.h"

#include "engine/data/codec.h"

namespace Source {

void QuestTaskData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, QuestType, TaskType, Title, QuestID, Weight, RewardArray, RequiredCount,
                    BuildingEconomyIdOptions, PossibleUpgradeIds, RequiredLevelForEach);
}

std::optional<LocalizationPair> QuestTaskData::TitleText() const {
    switch (QuestType) {
    // The field QuestType hides the enum of the same name inside this class, so the cases need the
    // Source:: prefix.
    case Source::QuestType::Default: return LocalizationPair(Title, ESheet::Questsv2);
    case Source::QuestType::Story: return LocalizationPair(Title, ESheet::StoryQuests);
    }
    // Reached by any value other than the two above; a new quest type gets no title until it has a
    // case.
    return {};
}

void StoryTaskAction::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MentorType, MentorEmotion, Condition, Text, Eng);
}

void QuestBookData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, QuestBookId, Title, Description, GuestName, GuestIcon, ResponseMentor,
                    ResponseDescription, RewardArray, QuestIds, Actions);
}

} // namespace Source
