// Opens and closes the quest log, and has the mentor tell the stories that begin and end a book.
#pragma once

#include "core/services/service.h"
#include "quests/model/quest_data.h"

namespace Source {

struct LocationInvitationData;

class QuestBookStorySystem : public Service {
public:
    void Init() override;

    void ShowQuestsPopup();
    // Only an animated closing calls back.
    void HideQuestsPopup(bool animated, Action<> callback = {});
    void ShowBookEndStory();
    // Where the log sends a player who has no book left here; none when nobody invites there.
    Shared<LocationInvitationData> GetLocationInvitation() const;

private:
    void ShowQuestsPopupWithStory();
    void OnStartStoryClosed();
    void OnEndStoryClosed();
    void OnQuestLogClosed();

    Action<> _afterQuestLogClosed;
};

} // namespace Source
