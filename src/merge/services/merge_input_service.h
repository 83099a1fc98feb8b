// Turns the touches on the board's cells and pieces into the player's actions: selecting a piece,
// tapping the selected one again, dragging a piece onto another cell or into the inventory, and
// the actions of the panel about the selected piece.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_model.h"

namespace Source {

class MergeElementBaseView;
class MergeFieldView;
class MergeWindow;

// The end of a drag onto another cell; the hub decides between a move, a merge and a swap. View
// bus.
struct EventMergeItemDrop : EventBase {
    Shared<MergeElement> StartElem;
    Shared<MergeElement> EndElem;
    Handle<MergeElementBaseView> StartView;
    Handle<MergeElementBaseView> EndView;
    GridPosition StartPos;
    GridPosition EndPos;
};

class MergeInputService : public Service {
public:
    static constexpr float SnapBackSeconds = 0.25f;

    void Init() override;

    const Shared<MergeElement>& SelectedElement() const { return _selectedElement; }
    const Handle<MergeElementBaseView>& SelectedView() const { return _selectedView; }
    const Shared<MergeModel>& Model() const;
    Handle<MergeFieldView> Field();
    static bool CanSelect(const MergeElement& element);
    static bool CanMove(const MergeElement& element);
    // Never while a tutorial holds the board.
    bool IsMergeInventoryOverlapped();
    // Makes the piece the selected one, with its view; the window is told by the caller.
    void Select(const Shared<MergeElement>& element);

    // Raised with true when a movable piece starts to be dragged, and with false when that drag
    // ends anywhere but in the inventory.
    Signal<Shared<MergeElement>, bool> OnDragStartEndState;

private:
    Handle<MergeWindow> Window();
    Shared<MergeElement> ElementAt(GridPosition pos) const;
    void ClearSelection();

    void OnElementClicked(const EventMergeInputElementClicked& e);
    void OnCellClicked(const EventMergeInputCellClicked& e);
    void OnCellEntered(const EventMergeInputCellEntered& e);
    void OnDropOnCell(const EventMergeInputDropOnCell& e);
    void OnDragStart(const EventMergeInputElementDragStart& e);
    void OnDrag(const EventMergeInputElementDrag& e);
    void OnDragEnd(const EventMergeInputElementDragEnd& e);
    void OnFeatureShowed(const EventMergeFeatureShowed& e);
    void OnTrash();
    void OnRestore();
    void OnSpeedUp();
    void OnWatchAd();
    void OnOpen();

    Shared<MergeElement> _selectedElement;
    Handle<MergeElementBaseView> _selectedView;
    GridPosition _dropCell{-1, -1};
    Handle<MergeWindow> _window;
};

} // namespace Source
