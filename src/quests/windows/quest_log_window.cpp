/*
 * Fills the quest scroll from two shared view values, the current book and the current tasks, and
 * listens to both while it is open. OnQuestBook switches between the two faces of the window: a
 * book with its reward, or, when the book is null, an invitation to travel. OnTasks rebuilds the
 * lines from a pool, and a line that becomes claimed closes itself after a pause. Claiming the
 * book's reward and travelling on are only asked for here, through events and the popup manager.
 * StopListening must undo what OnShow and FillQuestBook attach, both on hiding and before a
 * repeated show.
 */
#include "quests/windows/quest_log_window.h"

#include "core/services/get.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "events/model/live_events.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/model/quest_events.h"
#include "screens/model/open_type.h"
#include "state/model/balance/global_records.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// A claimed line stays where it is, without its buttons, for as long as its reward takes to fly
// to the counters, so that the lines below do not move up under a finger about to tap again.
constexpr float ClaimedLineSeconds = 1.5f;

} // namespace

void QuestLogWindow::Describe(Fields& fields) {
    BaseScrollWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _questTasksRoot, _questTaskTemplate, _claimRewardButton,
                    _travelButton, _locationIconImage, _locationInviteImage, _bookNameText,
                    _bookRewardAmount, _travelText, _bookRewardIcon, _guestWidget, _mentorWidget,
                    _rewardHolder, _travelHolder, _inviteLocImageHolder);
    fields("_tutorialElements", _tutorialElements);
    // The quoted names are separate from the methods' own, so renaming a method does not rename
    // its handler.
    fields.Handler("Tutor_CallQuestRedirect", &QuestLogWindow::Tutor_CallQuestRedirect);
    fields.Handler("Tutor_CallQuestClaim", &QuestLogWindow::Tutor_CallQuestClaim);
}

// Called by the book's IsCompleted as well, which is why the mentor is checked here too: the
// button and the mentor's widget both depend on completion.
void QuestLogWindow::SetClaimRewardInteractable(bool isInteractable) {
    _claimRewardButton->SetInteractable(isInteractable);
    CheckMentorWidget();
}

void QuestLogWindow::Tutor_CallQuestRedirect() {
    // The first line is the first claimable task if there is one, since OnTasks puts those on top.
    // An empty list makes the call do nothing.
    if (!_lines.SpawnedList().IsEmpty()) _lines.SpawnedList().First()->TutorRedirectClicked();
}

void QuestLogWindow::Tutor_CallQuestClaim() {
    if (!_lines.SpawnedList().IsEmpty()) _lines.SpawnedList().First()->OnClaimClicked();
}

void QuestLogWindow::OnAwake() {
    const Action<Handle<QuestTaskWidget>> onCreate(
        this, [this](const Handle<QuestTaskWidget>& created) {
            // Attached when the pool creates a line, not each time a line is given a task, so a
            // reused line does not collect a second listener.
            created->RewardStateChanged.Add(
                this, [this](const Handle<QuestTaskWidget>& line, RewardItemState state) {
                    if (state != RewardItemState::IsClaimed) return;
                    // The pause only matters to a player who is looking; in a hidden window the
                    // line closes at once.
                    if (IsShowed()) return void(StartRoutine(CloseClaimedLine(line)));
                    line->Close(true);
                });
        });
    _lines = {_questTasksRoot, _questTaskTemplate, onCreate};
}

Routine QuestLogWindow::CloseClaimedLine(Handle<QuestTaskWidget> line) {
    co_await Seconds(ClaimedLineSeconds);
    // Much can happen during the wait: the line may be gone, or the pool may have given it to
    // another task. If it now shows a task in state CanClaim, the check fails and the line stays
    // open.
    if (line && line->ViewOrigin() &&
        line->ViewOrigin()->RewardState.Value() == RewardItemState::IsClaimed)
        line->Close(true);
}

void QuestLogWindow::OnShow(const PopupArgument& args) {
    BaseScrollWindow::OnShow(args);
    // The banner can ask for the log while it is open.
    StopListening();
    // Set before the listeners are added, because OnQuestBook reads it through FillInvitationData
    // when there is no book.
    _invitation = args.Or<Shared<LocationInvitationData>>(nullptr);
    // Starts locked; SetClaimRewardInteractable unlocks it once the book's IsCompleted says so.
    // Without a book it stays locked.
    _claimRewardButton->SetInteractable(false);
    _inviteLocImageHolder->SetActive(false);
    Get::ViewVars().CurrentQuestBook.AddListener(this, &QuestLogWindow::OnQuestBook, true);
    Get::ViewVars().CurrentTasks.AddListener(this, &QuestLogWindow::OnTasks, true);
    for (const auto& element : _tutorialElements) element->Refresh();
    // The list opens at its first line, whatever it showed when it closed; shown again in another
    // language, it stays where the player had scrolled.
    if (IsShownAgain()) return;
    if (const auto list = _questTasksRoot->GetComponentAbove<ScrollView>()) {
        list->StopMovement();
        list->SetVerticalPosition(1);
    }
}

void QuestLogWindow::OnHide() {
    BaseScrollWindow::OnHide();
    StopListening();
}

void QuestLogWindow::MapButtonClickCallbacks() {
    BaseScrollWindow::MapButtonClickCallbacks();
    MapButton(_claimRewardButton, {this, &QuestLogWindow::Claim});
    // Travel is handed to CloseScroll as its callback rather than called here, so that the scroll
    // decides when the player leaves.
    MapButton(_travelButton, {this, [this] { CloseScroll({this, &QuestLogWindow::Travel}); }});
}

void QuestLogWindow::OnQuestBook(const Shared<QuestBook>& book) {
    // Stored first, since CheckMentorWidget and FillQuestBook read the member and not the
    // argument.
    _questBook = book;
    const bool hasBook = static_cast<bool>(book);
    _travelHolder->SetActive(!hasBook);
    _rewardHolder->SetActive(hasBook);
    _guestWidget->GetNode().SetActive(hasBook);
    // Must come before FillInvitationData: without a book this turns the mentor on, and a missing
    // invitation then turns it off again.
    CheckMentorWidget();
    if (hasBook) return FillQuestBook();

    FillInvitationData();
    _locationIconImage->SetSprite(
        Get::Service<LocationLoadService>()->CurrentLocationInfo()->GetLocationEmblem());
}

// What can be claimed comes first.
void QuestLogWindow::OnTasks(const List<Shared<QuestViewOrigin>>& tasks) {
    // The old lines go back to the pool before new ones are taken, so a changed task list does not
    // add to the previous one.
    _lines.PutAll(false);
    // One pass over the tasks for each state, which keeps their order within a state. Tasks A
    // (NotClaimed), B (CanClaim), C (IsClaimed) and D (CanClaim) give the lines B, D, A; C gets
    // none.
    for (const RewardItemState state : {RewardItemState::CanClaim, RewardItemState::NotClaimed}) {
        for (const Shared<QuestViewOrigin>& task : tasks) {
            if (task->RewardState.Value() == state) _lines.Get()->SetWidget(task);
        }
    }
}

void QuestLogWindow::CheckMentorWidget() {
    // The mentor shows for a completed book, and also without a book, when the widget presents the
    // host of the invitation.
    _mentorWidget->GetNode().SetActive(!_questBook || _questBook->IsCompleted.Value());
}

void QuestLogWindow::FillQuestBook() {
    const QuestBookData& data = *_questBook->Data;
    _questBook->IsCompleted.AddListener(this, &QuestLogWindow::SetClaimRewardInteractable, true);
    Get::LocalizationUtils().SetLocalizeText(_bookNameText, {data.Title, ESheet::Questbook});
    // A book may have no reward array or an empty one; both end up as null, which
    // FillQuestBookReward ignores.
    FillQuestBookReward(data.RewardArray ? data.RewardArray->FirstOrNone() : nullptr);
    _locationIconImage->SetSprite(_questBook->LocationIcon());
    _guestWidget->SetData(_questBook->GetGuestData(), true);
    _mentorWidget->SetData(_questBook->GetResponseData(), false);
}

void QuestLogWindow::FillQuestBookReward(const Shared<RewardDataEntity>& reward) {
    if (!reward) return;
    const bool isCoins = reward->GetRewardType() == RewardType::SoftCurrency;
    const bool isCurrency = isCoins || reward->GetRewardType() == RewardType::HardCurrency;
    // Coins and gems bring their picture inside the text, as a sprite tag in the format, so the
    // separate icon would be a second one.
    _bookRewardIcon->GetNode().SetActive(!isCurrency);
    if (isCurrency) {
        _bookRewardAmount->SetText(Format(isCoins ? GoldRewardFormat : GemRewardFormat,
                                          StringUtils::GetNumberWithCommas(reward->Amount())));
        return;
    }
    if (const auto item = reward->GetRewardItemData()) _bookRewardIcon->SetSprite(item->Icon);
    // Other items show the bare number after a space: an amount of 3 reads " 3" beside the icon.
    _bookRewardAmount->SetText(" " + ToText(reward->Amount()));
}

void QuestLogWindow::FillInvitationData() {
    if (!_invitation) {
        // Nowhere to invite to (an inn without quest books): say so rather than leave the last
        // texts, or none, and keep the way to the other inns.
        _mentorWidget->GetNode().SetActive(false);
        Get::LocalizationUtils().SetLocalizeText(_bookNameText,
                                                 {"QuestLog.NoBooksTitle", ESheet::Interface});
        Get::LocalizationUtils().SetLocalizeText(_travelText,
                                                 {"QuestLog.NoBooksText", ESheet::Interface});
        return;
    }
    const QuestGuestData host = _invitation->GetQuestBookData();
    _mentorWidget->SetData(host, true);
    _locationInviteImage->SetSprite(host.InvitationIcon);
    // The invitation's picture appears only while the player is at a regular location.
    _inviteLocImageHolder->SetActive(Get::ViewVars().CurrentLocationType.Value() ==
                                     LocationType::Regular);
    Get::LocalizationUtils().SetLocalizeText(_travelText,
                                             {_invitation->TravelDescription, ESheet::Questbook});
    Get::LocalizationUtils().SetLocalizeText(_bookNameText,
                                             {_invitation->PopupTitle, ESheet::Questbook});
}

void QuestLogWindow::StopListening() {
    Get::ViewVars().CurrentTasks.RemoveListenersOf(this);
    Get::ViewVars().CurrentQuestBook.RemoveListenersOf(this);
    // The book is kept after hiding, so its listener has to be removed by hand; it is null when
    // the window showed an invitation.
    if (_questBook) _questBook->IsCompleted.RemoveListenersOf(this);
    for (const Handle<QuestTaskWidget>& line : _lines.SpawnedList()) line->OnReturnToPool();
}

void QuestLogWindow::Claim() {
    if (!_questBook) return;
    // The scroll takes a moment to roll up, in which a second tap must not ask again.
    _claimRewardButton->SetInteractable(false);
    ViewEventBus::Publish(
        EventRequestClaimQuestBookReward{.QuestBookId = _questBook->Data->QuestBookId});
}

void QuestLogWindow::Travel() {
    // The window hides first, so that the next one does not open beneath this topmost scroll.
    Hide();
    const ViewCommonVars& view = Get::ViewVars();
    // From a wizardry event the way leads to that event's milestone window, found by the current
    // location's id; from elsewhere it leads to the list of locations.
    if (view.CurrentLocationType.Value() == LocationType::WizardryEvent)
        ViewEventBus::Publish(
            EventRequestShowMilestoneEventWindow{.EventId = view.CurrentLocationId.Value()});
    else
        PopupManager::Instance()->ShowPopup(PopupType::LocationsWindow, OpenType::LastOpen);
}

} // namespace Source
