// The scroll that shows the active quest book with its tasks and its reward, or, once the inn has
// no book left, an invitation to travel on. Its argument is a `Shared<LocationInvitationData>`.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/async/task.h"
#include "quests/windows/quest_task_widget.h"
#include "ui/widgets/tutorial_refresh_element.h"
#include "ui/windows/base_scroll_window.h"

namespace Source {

class QuestBook;
struct LocationInvitationData;

// Whether `_questBook` is null decides which face the scroll shows, and the methods that fill or
// claim rely on it.
class QuestLogWindow : public BaseScrollWindow {
public:
    // `{0}` takes the amount. The sprite tag draws the currency inside the label, so these texts
    // go without `_bookRewardIcon`.
    static constexpr auto GoldRewardFormat = "<size=50><sprite=1></size> {0}";
    static constexpr auto GemRewardFormat = "<size=50><sprite=3></size> {0}";

    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::QuestLogWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // Also the listener for the book's IsCompleted; it updates the mentor's widget along with the
    // button.
    void SetClaimRewardInteractable(bool isInteractable);
    // These press a button of the first line.
    void Tutor_CallQuestRedirect();
    void Tutor_CallQuestClaim();

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void OnQuestBook(const Shared<QuestBook>& book);
    void OnTasks(const List<Shared<QuestViewOrigin>>& tasks);
    // Takes the handle by value, because the routine goes on after its caller has returned and a
    // reference could dangle.
    Routine CloseClaimedLine(Handle<QuestTaskWidget> line);
    void CheckMentorWidget();
    void FillQuestBook();
    void FillQuestBookReward(const Shared<RewardDataEntity>& reward);
    void FillInvitationData();
    // Runs before OnShow adds its listeners as well as in OnHide, so showing an open window again
    // does not leave two sets.
    void StopListening();
    void Claim();
    void Travel();

    Handle<Node> _questTasksRoot;
    Handle<QuestTaskWidget> _questTaskTemplate;
    Handle<Button> _claimRewardButton;
    Handle<Button> _travelButton;
    Handle<Image> _locationIconImage;
    Handle<Image> _locationInviteImage;
    Handle<Text> _bookNameText;
    Handle<Text> _bookRewardAmount;
    Handle<Text> _travelText;
    Handle<Image> _bookRewardIcon;
    Handle<QuestTaskGuestWidget> _guestWidget;
    Handle<QuestTaskGuestWidget> _mentorWidget;
    Handle<Node> _rewardHolder;
    Handle<Node> _travelHolder;
    Handle<Node> _inviteLocImageHolder;
    List<Handle<TutorialRefreshElement>> _tutorialElements;

    // Built in OnAwake from the root and the template, and refilled by OnTasks.
    UIPool<QuestTaskWidget> _lines;
    Shared<QuestBook> _questBook;
    // Null when the show argument holds no invitation; FillInvitationData then shows the texts for
    // an inn without books.
    Shared<LocationInvitationData> _invitation;
};

} // namespace Source
