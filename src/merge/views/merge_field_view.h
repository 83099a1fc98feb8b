// The board's grid on screen: a cell view per position, and a pooled view per piece. The views
// change no state: they show the pieces and report the player's touches on the view bus, and the
// board's services move and replace them.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "merge/model/merge_model.h"

namespace Engine {
class AlphaGroup;
class Image;
} // namespace Engine

namespace Source {

class ExpandablePool;

// One square of the board, in a checkerboard of two colours.
class MergeCellView : public Component,
                      public IScenePoolObject,
                      public IDropHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

    void InitCell(GridPosition pos);
    GridPosition GridPos() const { return _gridPos; }

    void OnDrop(const PointerEvent& pointer) override;
    void OnPointerClick(const PointerEvent& pointer) override;
    void OnPointerEnter(const PointerEvent& pointer) override;

private:
    Handle<Image> _image;
    Color _oddColor, _evenColor;
    // Stays at its default until InitCell runs, and the cell's touches report whatever is stored
    // here.
    GridPosition _gridPos;
};

// The marks drawn over a piece: selection, spawn, timer, lock, wanted by an order, covered.
class MergeElementOverlayView : public Component {
public:
    void Describe(Fields& fields) override;

    void HideAll();
    void ShowSelection(bool show);
    void ShowSpawnEffect(bool show, bool showVfx);
    void ShowTimer(bool show);
    void ShowLock(bool show);
    void ShowHidden(bool show, int hiddenIndex);
    void ShowTaskComplete(bool show);
    void ShowVfx(bool show);
    // Knows the marks "Lock", "Selection", "Spawn", "Timer", "Task" and "Openable"; other names
    // ask about the cover.
    bool IsShowing(const char* mark) const;

    // Used by the piece views to paint their own background, not by the overlay.
    Color DefaultBackColor, SpawnBackColor, OrderCompleteBackColor, TimerBackColor;

private:
    // _openableContainer has two uses: boxes and chests show it when they can spawn, an income
    // booster when it is at its highest level.
    Handle<Node> _lock, _selection, _spawnAvailable, _timer, _taskComplete, _openableContainer,
        _hiddenContainer;
    // ShowHidden leaves at most one of these on, the one at the element's HiddenIconIndex.
    List<Handle<Node>> _hiddenBoxes;
};

// The view of one piece. A bubble is shown by this base class itself.
class MergeElementBaseView : public Component,
                             public IScenePoolObject,
                             public IDragHandler,
                             public IPointerClickHandler {
public:
    void Describe(Fields& fields) override;

    // Binds the view to an element and paints it at once. The view shares ownership of the element
    // until it returns to the pool.
    virtual void Init(const Shared<MergeElement>& data);
    void PlayTapEffect(float scale);
    bool IsTapPlaying() const;
    void HighlightSelection(bool isSelected);
    void DisableObjectsWhileMoving(bool isMoving);
    void BlockRaycasts(bool isBlocking);
    Handle<Node> IconTransform() const;
    const Handle<MergeElementOverlayView>& Overlay() const { return _overlay; }
    const Handle<Image>& Background() const { return _background; }
    const Handle<Image>& Icon() const { return _icon; }

    void OnSpawnFromPool() override;
    void OnReturnToPool() override;
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
    void OnPointerClick(const PointerEvent& pointer) override;

    // Null while the view is unbound, which the touch handlers test for. The field reads Index
    // from it to find and place the view, so the view stores no position of its own.
    Shared<MergeElement> Data;

protected:
    // An override calls the base first and then adds its listeners; Unsubscribe must remove each
    // of them, or the old element would go on repainting a view that now shows another piece.
    virtual void Subscribe();
    virtual void Unsubscribe();
    // Runs once in Init and again at each OnRefresh of the element. Overrides call the base first.
    virtual void OnDataRefreshed();
    // The spawn, timer and background looks of the pieces that give pieces.
    void ShowSpawnerState(MergeSpawnerState state, bool showOpenable);
    void SetFill(float fill);

    // Decides whether the piece catches the pointer; off during a drag and a flight.
    Handle<AlphaGroup> _canvasGroup;
    Handle<Image> _background, _icon;
    // Switched off while the element is hidden.
    Handle<Node> _contentVisible;
    Handle<MergeElementOverlayView> _overlay;
    // The last tap effect started, kept to tell whether it still runs.
    Tween _sequence;

private:
    void Update() override;

    // True from the start of a drag to its first reported end or the return to the pool, whichever
    // comes first.
    bool _isDragged = false;
    PointerEvent _lastPointer;
};

// Adds the order mark and the colour of a fulfilled order to the plain piece.
class MergeItemView : public MergeElementBaseView {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void ShowOrderMarks(bool);
};

// Fills its background with the cooldown timer's value, taken as a fraction.
class MergeSpawnerView : public MergeElementBaseView {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnStateChanged(MergeSpawnerState state);
    void OnTimerChanged(float value);

    // The last state reported, kept because the timer's signal does not carry it.
    MergeSpawnerState _state{};
};

class MergeBoxView : public MergeElementBaseView {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnStateChanged(MergeSpawnerState state);

    MergeSpawnerState _state{};
};

// Differs from a spawner in that its timer counts in seconds, which have to be scaled by the open
// time, and in that it shows the openable effect.
class MergeChestView : public MergeElementBaseView {
protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnStateChanged(MergeSpawnerState state);
    void OnTimerChanged(float seconds);

    MergeSpawnerState _state{};
    // Taken from the chest at each binding. While it is 0 the background is drawn full.
    int _openTime = 0;
};

class MergeIncomeBoosterView : public MergeElementBaseView {
protected:
    void OnDataRefreshed() override;
};

// A short effect in a cell, given back to the pool after it played.
class MergeCellVfx : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override {}
};

// Owns the pool and the list of bound views. Pieces enter through the spawn methods and leave
// through DespawnItem, which keep the list, the pool and the elements' listeners in step, so do
// not release a piece view any other way.
class MergeFieldView : public Component {
public:
    // Longer than the 0.4 seconds of growth in MergeCellVfx, so an effect reaches full size before
    // it is given back.
    static constexpr float EffectSeconds = 2;

    void Describe(Fields& fields) override;

    void SetupField(const MergeGrid& field);
    void ClearField();
    Handle<MergeElementBaseView> GetViewAt(GridPosition pos) const;
    // Shows the piece on its square at once, whereas SpawnElement and SpawnElementFrom let it fly
    // in from a node or from another square.
    Handle<MergeElementBaseView> SpawnNewElementAt(const Shared<MergeElement>& element);
    void SpawnElement(const Shared<MergeElement>& element, const Handle<Node>& from);
    void SpawnElementFrom(const Shared<MergeElement>& element, GridPosition origin);
    void DespawnItem(const Handle<MergeElementBaseView>& view);
    void DespawnItemAt(GridPosition pos);
    void SetPositionInGrid(const Handle<MergeElementBaseView>& view);
    void MergeElements(const Handle<MergeElementBaseView>& view,
                       const Handle<MergeElementBaseView>& mergedView);
    void SwapElements(const Handle<MergeElementBaseView>& first,
                      const Handle<MergeElementBaseView>& second);
    void HighlightElement(const Shared<MergeElement>& element);
    void ShowTapOnElement(const Shared<MergeElement>& element);
    void UnparentFromCell(const Handle<MergeElementBaseView>& view);
    void SetCellAsLastSibling(GridPosition pos);
    void SpawnBubblePopVfx(GridPosition pos);
    void SpawnDustVfx(GridPosition pos);
    // Numbers and colours a list of 7 by 9 cells, while the board is designed.
    void PaintCells();

    Handle<MergeCellView> CellAt(GridPosition pos) const;
    const List<Handle<MergeElementBaseView>>& SpawnedItems() const { return _spawnedItems; }
    const Handle<Node>& FieldRoot() const { return _fieldRoot; }
    int PooledViewCount() const;

private:
    Handle<MergeElementBaseView> TemplateFor(MergeElementType type) const;
    void MoveViewFromTransform(const Handle<MergeElementBaseView>& view, Vec3 from);
    void SpawnVfxAt(const Handle<MergeCellVfx>& vfx, GridPosition pos, float duration);

    // Parent of the views in flight and the node the pool is created with.
    Handle<Node> _fieldRoot;
    Handle<MergeElementBaseView> _itemPrefab, _spawnerPrefab, _boxPrefab, _chestPrefab,
        _bubblePrefab, _incomeBoosterPrefab;
    Handle<MergeCellVfx> _mergeDustVFX, _bubblePopVFX;
    // One flat list, row by row. It may hold more cells than the board needs; SetupField hides the
    // surplus.
    List<Handle<MergeCellView>> _cells;

    // The bound piece views, including those dragged or in flight.
    List<Handle<MergeElementBaseView>> _spawnedItems;
    // Indexed by x and then y, and rebuilt by SetupField. Entries can be null.
    List<List<Handle<MergeCellView>>> _cellGrid;
    // Created on first use. The pool's type is only declared in this header, so code that destroys
    // a MergeFieldView needs its full definition.
    std::unique_ptr<ExpandablePool> _itemsPool;
};

} // namespace Source
