// The screens of the token events: the puzzle with its buy button and milestone panel, the
// milestone window (which is also the finished window of the puzzle events), and the animated
// finished window of the merge event. Each is given the event's view origin.
#pragma once

#include "events/windows/base_event_finished_window.h"
#include "events/windows/base_event_window.h"

namespace Engine {
class Grid;
class Image;
class Text;
} // namespace Engine

namespace Source {

class HudEventMilestonePanel;
class PurchaseByTokensButton;
class PuzzlePieceAnimation;
class PuzzlePieceView;
class TokenEventViewOrigin;
class TokenSystem;
struct EventBuyPuzzlePiece;

class MainTokenEventWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }
    bool IsBackButtonAvailable() const override { return true; }

    const List<Handle<PuzzlePieceView>>& PieceViews() const { return _pieceViews; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

private:
    Routine BuildGrid();
    void OpenBoughtPieces();
    void UpdateView();
    void OnBuyClicked();
    void OnPieceBought(const EventBuyPuzzlePiece& e);
    Routine FlyIn(Handle<PuzzlePieceAnimation> view);

    PopupType _popupType = PopupType::SolvendayWindow;
    Handle<Engine::Grid> _puzzleGrid;
    Handle<PurchaseByTokensButton> _buyButton;
    Handle<Button> _closeButton;
    Handle<HudEventMilestonePanel> _milestonePanel;
    Handle<Text> _tokenAmountText, _nextPiecePriceText;
    Handle<Engine::Image> _puzzleImage;
    Handle<PuzzlePieceAnimation> _flyInTemplate;
    Handle<Node> _itemsRoot;
    float _itemAnimDuration = 1.5f;

    List<Handle<PuzzlePieceView>> _pieceViews;
    Shared<TokenEventViewOrigin> _origin;
    std::optional<UIPool<PuzzlePieceAnimation>> _flyInPool;
    Handle<TokenSystem> _tokenSystem;
    Action<List<int>> _piecesListener;
    RoutineHandle _buildGrid;
    List<RoutineHandle> _flyIns;
};

class TokenEventWindow : public BaseEventWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }
    bool IsBackButtonAvailable() const override { return true; }
    bool IsTopMost() const override { return _isTopMost; }
    // Once the event's time is up the window stays until its rewards are claimed; with none
    // waiting it closes, as its close button then shows.
    void HandleCloseButton() override;

protected:
    void UpdateState() override;
    void MapButtonClickCallbacks() override;

private:
    void OnClaimAllClicked();
    void OnGoToEventClicked();

    PopupType _popupType = PopupType::SolvendayEventWindow;
    Handle<Button> _claimAllButton, _goToEventButton;
    bool _isTopMost = false;
};

class TokenEventFinishedWindow : public BaseEventFinishedWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }

protected:
    void UpdateState() override;
    void OnClaimRewardsClicked() override;

private:
    PopupType _popupType = PopupType::SolvendayEventWindow;
};

// Whether the last milestone of an event can be claimed now.
bool IsLastMilestoneClaimable(const EventGoalStateViewOrigin& origin);

} // namespace Source
