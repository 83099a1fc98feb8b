// The book of quests that the player is working through.
#pragma once

#include "core/observables/event_variable.h"
#include "quests/model/quest_data.h"
#include "quests/model/quest_save_records.h"

namespace Source {

class QuestBook {
public:
    explicit QuestBook(Shared<QuestBookData> data) : Data(std::move(data)) {}

    // The emblem of the current location; empty when it has none.
    Sprite LocationIcon();
    // The guest's request, and the mentor's answer to it.
    QuestGuestData GetGuestData() const;
    QuestGuestData GetResponseData() const;

    const Shared<QuestBookData> Data;
    // Every task has been claimed.
    EventVariable<bool> IsCompleted;
    EventVariable<bool> IsStartStoryWatched;

private:
    Sprite _locationIcon;
};

// What the save keeps of the current location's books. Do not keep it: the save can be replaced.
QuestBookProtoMember& SavedQuestBooks();

} // namespace Source
