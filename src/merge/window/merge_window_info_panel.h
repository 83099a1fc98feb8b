// The board window's panel about the selected piece: its icon, level, name and description, its
// timer, and the actions that suit it (trash, undo, gems, video, open, claim, its chain).
#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "merge/model/merge_window_types.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class UIPurchaseButton;

class MergeWindowInfoPanel : public Component {
public:
    void Describe(Fields& fields) override;

    void SetItemSelected(const Shared<MergeElement>& element, MergeWindowInfoPanelState state);
    // Drops the item when it is the selected one.
    bool TryClearSelectedElement(const Shared<MergeItem>& item);
    void HighlightOpenButton();

    const Shared<MergeElement>& SelectedElement() const { return _selectedElement; }
    MergeWindowInfoPanelState State() const { return _state; }
    // For tests and the tutorial: whether that action's holder shows.
    bool IsActionShown(const char* action) const;
    std::string TimerText() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void SetState(MergeWindowInfoPanelState state);
    void OnElementRefreshed();
    void OnTimerUpdated(float seconds);
    void StopListening();

    Handle<Image> _iconImage;
    Handle<Node> _emptyState, _selectedState;
    Handle<Button> _infoButton;
    Handle<Engine::Text> _levelText, _titleText, _descrText, _undoDescrText, _timerText;
    Handle<Node> _undoHolder;
    Handle<Button> _undoButton;
    Handle<Node> _trashHolder;
    Handle<Button> _trashButton;
    Handle<Node> _gemsSpendHolder;
    Handle<Engine::Text> _gemsSpendText;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<Node> _watchAdHolder;
    Handle<Button> _watchAdButton;
    Handle<Node> _claimHolder;
    Handle<Button> _claimButton;
    Handle<Node> _openHolder, _openAnimHolder;
    Handle<Button> _openButton;
    Handle<Engine::Text> _openTimerText;

    Shared<MergeElement> _selectedElement;
    Handle<EventVariable<float>> _timer;
    MergeWindowInfoPanelState _state = MergeWindowInfoPanelState::Empty;
    Tween _openButtonSeq;
};

} // namespace Source
