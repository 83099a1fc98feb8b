/*
 * Runs the puzzle screen of a token event and the milestone and finished windows that go with it.
 * A click on the buy button just publishes a request; a purchase shows up here as a bought-piece
 * event, which starts a flight, and as a change of UnlockedPieces, which refreshes the amount and
 * the price. Pieces open when the grid is built, when a flight lands, or at once if the bought id
 * has no view. A piece's id is its position in _pieceViews, so the order of collection matters.
 * OnHide takes back what OnShow and the grid routine started.
 */
#include "events/windows/token_event_windows.h"

#include "core/events/buses.h"
#include "core/settings/event_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout/grid.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "events/model/live_events.h"
#include "events/model/special_event_view_origin.h"
#include "events/token/puzzle_piece_view.h"
#include "events/token/token_event_special_logic.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "events/widgets/token_widgets.h"
#include "state/wallet/token_system.h"

namespace Source {
namespace {

// Walks depth first and adds a parent before its children, so the node order decides the piece
// ids. If the root holds A with B nested inside it, followed by C, the ids are A 0, B 1 and C 2.
// Reordering nodes in the layout therefore changes which piece opens. The root itself is not
// tested.
void CollectPieceViews(const Node& node, List<Handle<PuzzlePieceView>>& views) {
    for (const Handle<Node>& child : node.Children()) {
        if (const Handle<PuzzlePieceView> view = child->GetComponent<PuzzlePieceView>())
            views.Add(view);
        CollectPieceViews(*child, views);
    }
}

} // namespace

// The emptiness test must come first, since Last() has nothing to return for an event without
// milestones.
bool IsLastMilestoneClaimable(const EventGoalStateViewOrigin& origin) {
    const auto& milestones = origin.Milestones.Value();
    return !milestones.IsEmpty() &&
           milestones.Last()->RewardItemState.Value() == RewardItemState::CanClaim;
}

// The puzzle.

void MainTokenEventWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields("_popupType", _popupType);
    HARTHOLD_FIELDS(fields.Required, _puzzleGrid, _buyButton);
    HARTHOLD_FIELDS(fields, _closeButton, _milestonePanel, _tokenAmountText, _nextPiecePriceText);
    HARTHOLD_FIELDS(fields.Required, _puzzleImage, _flyInTemplate, _itemsRoot);
    fields("_itemAnimDuration", _itemAnimDuration);
}

void MainTokenEventWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = EventOriginOf<TokenEventViewOrigin>(args);
    // The rest of the window dereferences _origin without a check, so a wrong argument has to stop
    // the showing here.
    if (!_origin) throw ArgumentError("The puzzle needs its token event's view origin");
    _tokenSystem = Get::Service<TokenSystem>();
    if (_milestonePanel) {
        _milestonePanel->Open(true);
        _milestonePanel->Set(_origin);
    }

    // Both stay hidden until BuildGrid has worked out the cell size a frame later; otherwise the
    // grid would show for a frame with its old cells.
    _puzzleImage->GetNode().SetActive(false);
    _puzzleGrid->GetNode().SetActive(false);
    // Ends a build left from an earlier call, so that two routines don't both fill the piece list
    // and add listeners.
    _buildGrid.Stop();
    _buildGrid = Run(this, BuildGrid());

    // Built on the first showing and reused afterwards. It has to exist before a purchase arrives,
    // because OnPieceBought takes from it unchecked.
    if (!_flyInPool) _flyInPool.emplace(_itemsRoot, _flyInTemplate);
    SubscribeOnView(&MainTokenEventWindow::OnPieceBought, true);
}

Routine MainTokenEventWindow::BuildGrid() {
    co_await NextFrame();
    _puzzleGrid->GetNode().SetActive(true);
    _puzzleImage->GetNode().SetActive(true);
    RectTransform& image = RectTransform::Of(_puzzleImage->GetNode());
    // The layout must be rebuilt before the size is read. An image 600 wide divided into 4
    // columns, for example, would give cells 150 wide.
    image.RebuildLayout();
    _puzzleGrid->SetCellSize(
        {image.Width() / TokenEventViewLogic::Width, image.Height() / TokenEventViewLogic::Height});

    // The build runs on each showing; without the clear, the views would be appended again and the
    // list would hold duplicates.
    _pieceViews.Clear();
    CollectPieceViews(_puzzleGrid->GetNode(), _pieceViews);
    for (const auto& view : _pieceViews) view->Init();

    // The listener refreshes the amount and the button but opens no piece. That is left to the
    // flight, so a bought piece doesn't appear before its animation arrives.
    _piecesListener = _origin->UnlockedPieces.AddListener(
        Showing(), [this](const List<int>&) { UpdateView(); }, true);
    RectTransform::Of(_puzzleGrid->GetNode()).RebuildLayout();
    OpenBoughtPieces();
}

// Opens each unlocked piece on every call, so PuzzlePieceView::Open is also called on pieces that
// are open already. Unlocked ids beyond the list are ignored.
void MainTokenEventWindow::OpenBoughtPieces() {
    const auto& unlocked = _origin->UnlockedPieces.Value();
    for (int i = 0; i < _pieceViews.Count(); ++i) {
        if (unlocked.Contains(i)) _pieceViews[i]->Open();
    }
}

void MainTokenEventWindow::UpdateView() {
    if (_tokenAmountText)
        _tokenAmountText->SetText(std::to_string(_tokenSystem->GetTokenAmount(_origin->TokenType)));
    // A negative price means that there is no next piece to buy. A price of 0 still sets the
    // button.
    if (_origin->NextPiecePrice < 0) return _buyButton->Hide();
    if (_nextPiecePriceText) _nextPiecePriceText->SetText(std::to_string(_origin->NextPiecePrice));
    _buyButton->Set(_origin->TokenType, static_cast<float>(_origin->NextPiecePrice));
}

void MainTokenEventWindow::MapButtonClickCallbacks() {
    if (_closeButton) MapButton(_closeButton, {this, [this] { HandleCloseButton(); }});
    MapButton(_buyButton->Button(), {this, &MainTokenEventWindow::OnBuyClicked});
}

void MainTokenEventWindow::OnBuyClicked() {
    ViewEventBus::Publish(EventBuyNextPuzzlePieceRequest{.EventId = _origin->EventId});
}

void MainTokenEventWindow::OnPieceBought(const EventBuyPuzzlePiece& e) {
    // An id without a view, as when the grid isn't built yet on the first showing, has no place to
    // fly to, so the animation is skipped.
    if (!_pieceViews.HasIndex(e.Id)) return OpenBoughtPieces();
    const Handle<PuzzlePieceAnimation> view = _flyInPool->Get(true, true);
    view->GetRectTransform().SetAnchoredPosition({0, 0});
    const Handle<PuzzlePieceView>& piece = _pieceViews[e.Id];
    view->SetAnimation(
        Get::Settings().EventSettings->GetTokenPuzzleIcon(_origin->SpecialEventType, e.Id),
        &_buyButton->GetNode(), &piece->GetNode(), _itemAnimDuration,
        &RectTransform::Of(piece->GetNode()));
    _flyIns.Add(Run(this, FlyIn(view)));
}

// Waits as long as the animation was told to last, then returns the view and opens the pieces.
// Both durations come from _itemAnimDuration and have to stay equal, or the piece would open
// before or after the landing.
Routine MainTokenEventWindow::FlyIn(Handle<PuzzlePieceAnimation> view) {
    co_await Seconds(_itemAnimDuration);
    _flyInPool->Put(view);
    OpenBoughtPieces();
}

void MainTokenEventWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _buildGrid.Stop();
    // There is no listener if the window is hidden before the grid routine has run.
    if (_origin && _piecesListener) _origin->UnlockedPieces.RemoveListener(_piecesListener);
    _piecesListener = {};
    // A piece still in flight lands at once, so that nothing is left over the next showing.
    for (const auto& flyIn : _flyIns) flyIn.Stop();
    _flyIns.Clear();
    // Comes after the routines are stopped, since a routine still waiting would later put back a
    // view that the pool has already recovered.
    if (_flyInPool) _flyInPool->PutAll();
    if (_milestonePanel) _milestonePanel->Set(nullptr);
}

// The milestones.

void TokenEventWindow::Describe(Fields& fields) {
    BaseEventWindow::Describe(fields);
    HARTHOLD_FIELDS(fields, _popupType, _claimAllButton, _goToEventButton, _isTopMost);
}

// The claim button shows once the time is up, or earlier if the last milestone can be claimed.
// With 30 seconds left and the last milestone not claimable it is hidden; at 0 seconds it shows in
// either case.
void TokenEventWindow::UpdateState() {
    SetState({});
    // It leads nowhere once the event is over.
    if (_goToEventButton) _goToEventButton->GetNode().SetActive(Origin()->IsEventRunning.Value());
    if (!_claimAllButton) return;
    const bool hasTime = Origin()->EventLeftSeconds.Value() > 0;
    _claimAllButton->GetNode().SetActive(!hasTime || IsLastMilestoneClaimable(*Origin()));
}

void TokenEventWindow::HandleCloseButton() {
    if (!Origin()) return;
    if (Origin()->EventLeftSeconds.Value() > 0 || !Origin()->IsUnclaimedRewardActive.Value())
        Hide();
}

void TokenEventWindow::MapButtonClickCallbacks() {
    BaseEventWindow::MapButtonClickCallbacks();
    if (_claimAllButton) MapButton(_claimAllButton, {this, &TokenEventWindow::OnClaimAllClicked});
    if (_goToEventButton)
        MapButton(_goToEventButton, {this, &TokenEventWindow::OnGoToEventClicked});
}

void TokenEventWindow::OnClaimAllClicked() {
    ViewEventBus::Publish(EventClaimSpecialEventReward{
        .EventId = Origin()->EventId, .PopupType = Type(), .ViewOrigin = Origin()});
}

void TokenEventWindow::OnGoToEventClicked() {
    // Asks again because the button's visibility dates from the last UpdateState, and the event
    // may have ended since.
    if (!Origin() || !Origin()->IsEventRunning.Value()) return;
    // Copied before Hide, so that the request doesn't depend on the origin still being there once
    // the window has closed.
    const std::string eventId = Origin()->EventId;
    Hide();
    ViewEventBus::Publish(
        EventRequestShowEventWindow{.EventId = eventId, .IsForce = true, .IsActive = true});
}

// The merge event's end.

void TokenEventFinishedWindow::Describe(Fields& fields) {
    BaseEventFinishedWindow::Describe(fields);
    fields("_popupType", _popupType);
}

// Follows the same rule for the claim button as TokenEventWindow::UpdateState; a change to one
// most likely belongs in the other.
void TokenEventFinishedWindow::UpdateState() {
    SetState({});
    if (!_claimAllButton) return;
    const bool hasTime = Origin()->EventLeftSeconds.Value() > 0;
    _claimAllButton->GetNode().SetActive(!hasTime || IsLastMilestoneClaimable(*Origin()));
}

void TokenEventFinishedWindow::OnClaimRewardsClicked() {
    ViewEventBus::Publish(EventClaimSpecialEventReward{
        .EventId = Origin()->EventId, .PopupType = Type(), .ViewOrigin = Origin()});
}

} // namespace Source
