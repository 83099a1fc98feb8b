/*
 * Puts the pieces of a MergeGrid on screen as pooled views and turns touches on cells and pieces
 * into events on ViewEventBus. SetupField builds the lookup of cells, SpawnNewElementAt takes a
 * view from the pool by element type, and Init binds it to its element, whose signals then repaint
 * it until OnReturnToPool unbinds it. Moves are tweens whose destination is read from Data->Index,
 * so the model must hold the new position before SetPositionInGrid, MergeElements or SwapElements
 * is called. SetupField has to run before any spawn, because pieces and effects find their cell
 * through _cellGrid.
 */
#include "merge/views/merge_field_view.h"

#include "core/events/buses.h"
#include "core/pools/expandable_pool.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/layout/grid.h"
#include "merge/model/merge_events.h"

namespace Source {
namespace {

constexpr float TapScale = 1.2f;
// A tap effect has four of these steps, so it lasts 4 * 0.125 = 0.5 seconds.
constexpr float TapStepSeconds = 0.125f;
constexpr float SlideSeconds = 0.25f;
constexpr float FlySeconds = 0.5f;

// Works for an event type that can be default constructed and has a Position taking a
// GridPosition. In here Input names the template parameter, not the Input that Update asks about
// the pointer.
template <class Input> void PublishInput(GridPosition position) {
    Input e;
    e.Position = position;
    ViewEventBus::Publish(e);
}

// An empty handle is skipped, so a mark or box that was not assigned does no harm to the others.
void SetActive(const Handle<Node>& node, bool isActive) {
    if (node) node->SetActive(isActive);
}

} // namespace

// Cells.

void MergeCellView::Describe(Fields& fields) {
    fields.Required("_image", _image);
    HARTHOLD_FIELDS(fields, _oddColor, _evenColor);
}

void MergeCellView::InitCell(GridPosition pos) {
    _gridPos = pos;
    // An even sum takes _oddColor and an odd sum _evenColor: (0, 0) gives 0 and _oddColor, (1, 0)
    // gives 1 and _evenColor. One step along x or y changes the parity, so direct neighbours
    // differ.
    _image->SetColor((pos.x + pos.y) % 2 != 0 ? _evenColor : _oddColor);
}

void MergeCellView::OnDrop(const PointerEvent&) {
    PublishInput<EventMergeInputDropOnCell>(_gridPos);
}

void MergeCellView::OnPointerClick(const PointerEvent&) {
    PublishInput<EventMergeInputCellClicked>(_gridPos);
}

void MergeCellView::OnPointerEnter(const PointerEvent&) {
    PublishInput<EventMergeInputCellEntered>(_gridPos);
}

// Overlay.

void MergeElementOverlayView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DefaultBackColor, SpawnBackColor, OrderCompleteBackColor,
                    TimerBackColor);
    HARTHOLD_FIELDS(fields.Required, _lock, _selection, _spawnAvailable, _timer, _taskComplete,
                    _openableContainer, _hiddenContainer);
    fields("_hiddenBoxes", _hiddenBoxes);
}

// The nodes in _hiddenBoxes keep their own state here; ShowHidden sets each of them again at the
// next refresh.
void MergeElementOverlayView::HideAll() {
    for (const auto& mark : {_selection, _spawnAvailable, _timer, _lock, _taskComplete,
                             _hiddenContainer, _openableContainer})
        SetActive(mark, false);
}

void MergeElementOverlayView::ShowSelection(bool show) { SetActive(_selection, show); }

// The effect needs both flags, so a call with show false also turns off an effect left from an
// earlier state.
void MergeElementOverlayView::ShowSpawnEffect(bool show, bool showVfx) {
    SetActive(_spawnAvailable, show);
    ShowVfx(show && showVfx);
}

void MergeElementOverlayView::ShowTimer(bool show) { SetActive(_timer, show); }
void MergeElementOverlayView::ShowLock(bool show) { SetActive(_lock, show); }

// The boxes follow hiddenIndex alone, even when show is false. An index outside the list, such as
// -1, turns every box off.
void MergeElementOverlayView::ShowHidden(bool show, int hiddenIndex) {
    SetActive(_hiddenContainer, show);
    for (int i = 0; i < _hiddenBoxes.Count(); ++i) SetActive(_hiddenBoxes[i], i == hiddenIndex);
}

void MergeElementOverlayView::ShowTaskComplete(bool show) { SetActive(_taskComplete, show); }
void MergeElementOverlayView::ShowVfx(bool show) { SetActive(_openableContainer, show); }

// The name must not be null, as a string_view is built from it. A name that matches none of the
// compared ones falls through to _hiddenContainer, and an unassigned node counts as not showing.
bool MergeElementOverlayView::IsShowing(const char* mark) const {
    const std::string_view name = mark;
    const Handle<Node>& node = name == "Lock"        ? _lock
                               : name == "Selection" ? _selection
                               : name == "Spawn"     ? _spawnAvailable
                               : name == "Timer"     ? _timer
                               : name == "Task"      ? _taskComplete
                               : name == "Openable"  ? _openableContainer
                                                     : _hiddenContainer;
    return node && node->IsActiveSelf();
}

// Pieces.

void MergeElementBaseView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _canvasGroup, _background, _icon, _contentVisible, _overlay);
}

// Data is set first because Subscribe and OnDataRefreshed read it. Listeners on an earlier element
// are not removed here but in OnReturnToPool, so bind only a view that is unbound.
void MergeElementBaseView::Init(const Shared<MergeElement>& data) {
    Data = data;
    Subscribe();
    OnDataRefreshed();
}

void MergeElementBaseView::Subscribe() {
    // A call through this member pointer is still virtual, so a refresh also reaches the override
    // in MergeIncomeBoosterView.
    Data->OnRefresh.Add(this, &MergeElementBaseView::OnDataRefreshed);
}

// OnReturnToPool can run on a view that has no element, hence the test.
void MergeElementBaseView::Unsubscribe() {
    if (Data) Data->OnRefresh.Remove(this, &MergeElementBaseView::OnDataRefreshed);
}

// Being hidden wins over being locked. With both flags set, isLocked is false: the cover shows,
// the content is off, and neither the lock nor the grey icon appears.
void MergeElementBaseView::OnDataRefreshed() {
    _icon->SetSprite(Data->GetIcon());
    _contentVisible->SetActive(!Data->IsHidden);
    const bool isLocked = !Data->IsHidden && Data->IsLocked;
    _overlay->ShowLock(isLocked);
    _icon->SetGrey(isLocked);
    _overlay->ShowHidden(Data->IsHidden, Data->HiddenIconIndex);
}

// CanSpawn turns the spawn mark on, OnCooldown the timer, and any other state neither, with the
// default background. showOpenable matters only in CanSpawn, since ShowSpawnEffect combines it
// with that state.
void MergeElementBaseView::ShowSpawnerState(MergeSpawnerState state, bool showOpenable) {
    _overlay->ShowSpawnEffect(state == MergeSpawnerState::CanSpawn, showOpenable);
    _overlay->ShowTimer(state == MergeSpawnerState::OnCooldown);
    _background->SetColor(state == MergeSpawnerState::CanSpawn     ? _overlay->SpawnBackColor
                          : state == MergeSpawnerState::OnCooldown ? _overlay->TimerBackColor
                                                                   : _overlay->DefaultBackColor);
}

void MergeElementBaseView::SetFill(float fill) { _background->SetFillAmount(fill); }

// A tap during a running effect is dropped, so two sequences never pull at the same scale. With a
// scale of 1.2 the icon goes to 1.2, 1, 0.9 * 1.2 = 1.08 and back to 1. The icon's node is scaled,
// not the view's own, which leaves the view's node free for the field's move and scale tweens.
void MergeElementBaseView::PlayTapEffect(float scale) {
    if (IsTapPlaying()) return;
    const Handle<Node> icon = IconTransform();
    _sequence = Tweens::Sequence(this)
                    .Append(Tweens::Scale(icon, scale, TapStepSeconds))
                    .Append(Tweens::Scale(icon, 1.0f, TapStepSeconds))
                    .Append(Tweens::Scale(icon, 0.9f * scale, TapStepSeconds))
                    .Append(Tweens::Scale(icon, 1.0f, TapStepSeconds));
}

bool MergeElementBaseView::IsTapPlaying() const { return _sequence.IsActive(); }

void MergeElementBaseView::HighlightSelection(bool isSelected) {
    _overlay->ShowSelection(isSelected);
}

// Leaves the icon itself alone, so a piece in flight is reduced to its picture.
void MergeElementBaseView::DisableObjectsWhileMoving(bool isMoving) {
    _background->GetNode().SetActive(!isMoving);
    _overlay->GetNode().SetActive(!isMoving);
}

void MergeElementBaseView::BlockRaycasts(bool isBlocking) {
    _canvasGroup->SetBlocksPointer(isBlocking);
}

Handle<Node> MergeElementBaseView::IconTransform() const { return &_icon->GetNode(); }

// A view released in the middle of a tap effect can keep an icon scale other than 1, so each reuse
// starts from 1.
void MergeElementBaseView::OnSpawnFromPool() { IconTransform()->SetLocalScale(Vec3::One()); }

void MergeElementBaseView::OnReturnToPool() {
    // Has to come before Data is cleared, because the overrides reach the signals through Data.
    // The steps after it put back what a drag, a flight or the old element changed, so the next
    // element finds a neutral view.
    Unsubscribe();
    Data = nullptr;
    _isDragged = false;
    _overlay->HideAll();
    DisableObjectsWhileMoving(false);
    BlockRaycasts(true);
}

void MergeElementBaseView::OnBeginDrag(const PointerEvent& pointer) {
    if (!Data) return;
    // Stops a slide still running on the view, which would otherwise go on moving it during the
    // drag.
    Tweens::Kill(&GetNode());
    // The dragged view lies under the pointer; unless it lets the pointer through, the cells
    // beneath could not report OnPointerEnter and OnDrop.
    BlockRaycasts(false);
    _isDragged = true;
    _lastPointer = pointer;
    PublishInput<EventMergeInputElementDragStart>(Data->Index);
}

void MergeElementBaseView::OnDrag(const PointerEvent& pointer) {
    if (!_isDragged || !Data) return;
    _lastPointer = pointer;
    // The event carries the piece's position in the model, not the square under the pointer. That
    // square is reported by MergeCellView::OnPointerEnter.
    PublishInput<EventMergeInputElementDrag>(Data->Index);
}

void MergeElementBaseView::OnEndDrag(const PointerEvent&) {
    if (!_isDragged) return;
    // Cleared before the event goes out, so when both the handler and Update see the release, only
    // the first one publishes the end.
    _isDragged = false;
    BlockRaycasts(true);
    if (Data) PublishInput<EventMergeInputElementDragEnd>(Data->Index);
}

// Finishes a drag whose end was never reported.
void MergeElementBaseView::Update() {
    if (_isDragged && Input::WasPointerReleased()) OnEndDrag(_lastPointer);
}

void MergeElementBaseView::OnPointerClick(const PointerEvent&) {
    if (Data) PublishInput<EventMergeInputElementClicked>(Data->Index);
}

// The cast is used without a test, so this view may only be bound to a MergeItem. TemplateFor
// keeps to that by choosing the prefab from the element's type.
void MergeItemView::Subscribe() {
    MergeElementBaseView::Subscribe();
    const auto item = Data.As<MergeItem>();
    item->IsTaskReserved.AddListener(this, &MergeItemView::ShowOrderMarks, true);
    item->IsOrderFulfilled.AddListener(this, &MergeItemView::ShowOrderMarks, true);
}

// Own listeners go first and the base's last, in the reverse order of Subscribe. Data is still set
// during all of this; OnReturnToPool clears it afterwards.
void MergeItemView::Unsubscribe() {
    if (const auto item = Data.As<MergeItem>()) {
        item->IsTaskReserved.RemoveListener(this, &MergeItemView::ShowOrderMarks);
        item->IsOrderFulfilled.RemoveListener(this, &MergeItemView::ShowOrderMarks);
    }
    MergeElementBaseView::Unsubscribe();
}

// Both signals share this handler, so the passed flag does not tell which one changed and both
// values are read from the item. They act apart: reservation drives the mark, fulfilment the
// background.
void MergeItemView::ShowOrderMarks(bool) {
    const auto item = Data.As<MergeItem>();
    _overlay->ShowTaskComplete(item->IsTaskReserved.Value());
    _background->SetColor(item->IsOrderFulfilled.Value() ? _overlay->OrderCompleteBackColor
                                                         : _overlay->DefaultBackColor);
}

void MergeSpawnerView::Subscribe() {
    MergeElementBaseView::Subscribe();
    const auto spawner = Data.As<MergeSpawner>();
    // OnTimerChanged reads the _state that OnStateChanged stores, so the state listener goes in
    // first.
    spawner->State.AddListener(this, &MergeSpawnerView::OnStateChanged, true);
    spawner->CooldownTimer.AddListener(this, &MergeSpawnerView::OnTimerChanged, true);
}

void MergeSpawnerView::Unsubscribe() {
    if (const auto spawner = Data.As<MergeSpawner>()) {
        spawner->State.RemoveListener(this, &MergeSpawnerView::OnStateChanged);
        spawner->CooldownTimer.RemoveListener(this, &MergeSpawnerView::OnTimerChanged);
    }
    MergeElementBaseView::Unsubscribe();
}

void MergeSpawnerView::OnStateChanged(MergeSpawnerState state) {
    _state = state;
    ShowSpawnerState(state, false);
}

// The timer's value is used as the fill as it is: 0.4 on cooldown fills 0.4 of the background,
// while the same value in another state gives a full one.
void MergeSpawnerView::OnTimerChanged(float value) {
    SetFill(_state == MergeSpawnerState::OnCooldown ? value : 1.0f);
}

void MergeBoxView::Subscribe() {
    MergeElementBaseView::Subscribe();
    Data.As<MergeBox>()->State.AddListener(this, &MergeBoxView::OnStateChanged, true);
}

void MergeBoxView::Unsubscribe() {
    if (const auto box = Data.As<MergeBox>())
        box->State.RemoveListener(this, &MergeBoxView::OnStateChanged);
    MergeElementBaseView::Unsubscribe();
}

// A box listens to no timer, so its background stays full even on cooldown, where only the timer
// mark and the colour change.
void MergeBoxView::OnStateChanged(MergeSpawnerState state) {
    _state = state;
    ShowSpawnerState(state, true);
    SetFill(1.0f);
}

void MergeChestView::Subscribe() {
    MergeElementBaseView::Subscribe();
    const auto chest = Data.As<MergeChest>();
    // Read once per binding and before the listeners are added, because OnTimerChanged divides by
    // it.
    _openTime = chest->OpenTime();
    chest->State.AddListener(this, &MergeChestView::OnStateChanged, true);
    chest->CooldownTimer.AddListener(this, &MergeChestView::OnTimerChanged, true);
}

void MergeChestView::Unsubscribe() {
    if (const auto chest = Data.As<MergeChest>()) {
        chest->State.RemoveListener(this, &MergeChestView::OnStateChanged);
        chest->CooldownTimer.RemoveListener(this, &MergeChestView::OnTimerChanged);
    }
    MergeElementBaseView::Unsubscribe();
}

void MergeChestView::OnStateChanged(MergeSpawnerState state) {
    _state = state;
    ShowSpawnerState(state, true);
    // On cooldown the fill is left to OnTimerChanged, which knows the seconds.
    if (state == MergeSpawnerState::CanSpawn) SetFill(1.0f);
}

// Here the timer holds seconds, so it is divided by the open time: 15 seconds of 60 give a fill of
// 0.25. An open time of 0 gives a full background instead of a division by zero.
void MergeChestView::OnTimerChanged(float seconds) {
    const bool isRunning = _state == MergeSpawnerState::OnCooldown && _openTime > 0;
    SetFill(isRunning ? seconds / static_cast<float>(_openTime) : 1.0f);
}

void MergeIncomeBoosterView::OnDataRefreshed() {
    MergeElementBaseView::OnDataRefreshed();
    _overlay->ShowVfx(Data->IsMaxLevel());
}

// Effects.

void MergeCellVfx::Describe(Fields&) {}

// Set at each spawn because a reused effect comes back at the size its last run ended with, 1.3 if
// it ran through.
void MergeCellVfx::OnSpawnFromPool() {
    GetNode().SetLocalScale(Vec3::One() * 0.6f);
    Tweens::Scale(&GetNode(), 1.3f, 0.4f);
}

// The field.

void MergeFieldView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _fieldRoot, _itemPrefab, _spawnerPrefab, _boxPrefab,
                    _chestPrefab, _bubblePrefab, _incomeBoosterPrefab, _mergeDustVFX,
                    _bubblePopVFX);
    fields("_cells", _cells);
    fields.Handler("PaintCells", &MergeFieldView::PaintCells);
}

// Uses the same row by row numbering as SetupField with a width of 7, so (2, 3) is cell 2 + 7 * 3
// = 23. Squares past the end of the list are skipped, and _cellGrid is not touched.
void MergeFieldView::PaintCells() {
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (x + 7 * y < _cells.Count()) _cells[x + 7 * y]->InitCell({x, y});
        }
    }
}

// The grid is read as field[x][y], and the height comes from the first column, so the other
// columns must be at least as long. Views of an earlier board are not removed here; call
// ClearField first when setting up again.
void MergeFieldView::SetupField(const MergeGrid& field) {
    const int width = field.Count();
    const int height = width > 0 ? field[0].Count() : 0;
    if (!_itemsPool) _itemsPool = std::make_unique<ExpandablePool>(_fieldRoot);
    _cellGrid.Clear();
    for (int x = 0; x < width; ++x) {
        _cellGrid.Add({});
        for (int y = 0; y < height; ++y) {
            // The flat list runs row by row while _cellGrid is indexed by x first. On a board 7
            // wide, (2, 3) is 3 * 7 + 2 = 23.
            const int index = y * width + x;
            const Handle<MergeCellView> cell = index < _cells.Count() ? _cells[index] : nullptr;
            // A missing cell is stored as null rather than left out, so later squares keep their y
            // in the column.
            _cellGrid[x].Add(cell);
            if (!cell) continue;
            cell->InitCell({x, y});
            // The cell must already be in _cellGrid at this point, since SpawnNewElementAt looks
            // it up by the element's Index.
            const auto& element = field[x][y];
            if (element && element->ElementType() != MergeElementType::Empty)
                SpawnNewElementAt(element);
        }
    }
    // Cells beyond the board stay out of sight, and the grid that places them has a column for
    // each x.
    for (int i = 0; i < _cells.Count(); ++i) _cells[i]->GetNode().SetActive(i < width * height);
    // The next step reads _cells[0], whose parent is taken as the node that carries the Grid.
    if (_cells.IsEmpty() || width == 0) return;
    const Handle<Node> gridNode = _cells[0]->GetNode().Parent();
    if (const auto grid = gridNode ? gridNode->GetComponent<Grid>() : nullptr)
        grid->SetColumnCount(width);
}

void MergeFieldView::ClearField() {
    while (!_spawnedItems.IsEmpty()) {
        // This must be a copy: DespawnItem takes a reference, erases the list entry and goes on
        // using the handle. An empty handle is removed by index instead, or the loop would not
        // end.
        const Handle<MergeElementBaseView> view = _spawnedItems.Last();
        if (view)
            DespawnItem(view);
        else
            _spawnedItems.RemoveAt(_spawnedItems.Count() - 1);
    }
}

// Null means either a position off the board or a square without a cell; callers treat both alike
// and do nothing there.
Handle<MergeCellView> MergeFieldView::CellAt(GridPosition pos) const {
    if (pos.x < 0 || pos.x >= _cellGrid.Count()) return nullptr;
    if (pos.y < 0 || pos.y >= _cellGrid[pos.x].Count()) return nullptr;
    return _cellGrid[pos.x][pos.y];
}

// Searches by the element's position, not by the parent cell, so a piece that is dragged or in
// flight is found at its place in the model. If two views share a position, the earlier one in the
// list is returned.
Handle<MergeElementBaseView> MergeFieldView::GetViewAt(GridPosition pos) const {
    for (const auto& view : _spawnedItems) {
        if (view && view->Data && view->Data->Index == pos) return view;
    }
    return nullptr;
}

Handle<MergeElementBaseView> MergeFieldView::TemplateFor(MergeElementType type) const {
    switch (type) {
    case MergeElementType::Item: return _itemPrefab;
    case MergeElementType::Spawner: return _spawnerPrefab;
    case MergeElementType::Box: return _boxPrefab;
    case MergeElementType::Chest: return _chestPrefab;
    case MergeElementType::Bubble: return _bubblePrefab;
    case MergeElementType::IncomeBooster: return _incomeBoosterPrefab;
    default: return nullptr;
    }
}

// Returns null and changes nothing when the type has no prefab or the position no cell. Otherwise
// the view is bound, listed in _spawnedItems and stands still on its cell.
Handle<MergeElementBaseView>
MergeFieldView::SpawnNewElementAt(const Shared<MergeElement>& element) {
    const Handle<MergeElementBaseView> original = TemplateFor(element->ElementType());
    const Handle<MergeCellView> cell = CellAt(element->Index);
    if (!original || !cell) return nullptr;
    if (!_itemsPool) _itemsPool = std::make_unique<ExpandablePool>(_fieldRoot);
    const Handle<MergeElementBaseView> view =
        _itemsPool->Spawn(original, cell->GetNode().Position());
    view->GetNode().SetParent(&cell->GetNode(), Keep::WorldPose);
    // A reused view may carry the offset and scale of its last flight, so both are reset under the
    // new parent.
    view->GetNode().SetLocalPosition({});
    view->GetNode().SetLocalScale(Vec3::One());
    view->Init(element);
    _spawnedItems.Add(view);
    return view;
}

void MergeFieldView::SpawnElement(const Shared<MergeElement>& element, const Handle<Node>& from) {
    // Without a start node the flight begins at its own target, and only the growth is seen.
    if (const auto view = SpawnNewElementAt(element))
        MoveViewFromTransform(view, from ? from->Position() : view->GetNode().Position());
}

void MergeFieldView::SpawnElementFrom(const Shared<MergeElement>& element, GridPosition origin) {
    const auto cell = CellAt(origin);
    if (const auto view = SpawnNewElementAt(element))
        MoveViewFromTransform(view, cell ? cell->GetNode().Position() : view->GetNode().Position());
}

// The view must still stand on its cell when this is called, as SpawnNewElementAt leaves it:
// target is read from there before the node is put at the start. From the start it grows from half
// size to full size in 0.5 seconds, and it takes no touches until it lands.
void MergeFieldView::MoveViewFromTransform(const Handle<MergeElementBaseView>& view, Vec3 from) {
    const Handle<Node> node = &view->GetNode();
    node->SetParent(_fieldRoot, Keep::WorldPose);
    const Vec3 target = node->Position();
    node->SetPosition(from);
    view->DisableObjectsWhileMoving(true);
    view->BlockRaycasts(false);
    node->SetLocalScale(Vec3::One() * 0.5f);
    Tweens::Sequence(node)
        .Append(Tweens::Move(node, target, FlySeconds).SetEase(Ease::InCubic))
        .Join(Tweens::Scale(node, 1.0f, FlySeconds).SetEase(Ease::OutBack))
        .AppendCallback({view, [this, view] {
                             view->PlayTapEffect(TapScale);
                             // Looks up the cell again from Data->Index, so an element that
                             // changed place during the flight slides on to its new square.
                             SetPositionInGrid(view);
                             view->DisableObjectsWhileMoving(false);
                             view->BlockRaycasts(true);
                         }});
}

void MergeFieldView::DespawnItem(const Handle<MergeElementBaseView>& view) {
    if (!view) return;
    _spawnedItems.Remove(view);
    // Without this a flight or slide would go on moving a view that is already back in the pool.
    Tweens::Kill(&view->GetNode());
    // When there is no pool, or Release returns false, the view is reset directly so that it still
    // lets go of its element's signals.
    if (!_itemsPool || !_itemsPool->Release(view)) view->OnReturnToPool();
}

void MergeFieldView::DespawnItemAt(GridPosition pos) {
    if (const auto view = GetViewAt(pos)) DespawnItem(view);
}

// Keeping the world pose leaves the view where the player sees it, and the tween to a local zero
// then slides it in over 0.25 seconds. Without an element or a cell the view stays under its
// present parent.
void MergeFieldView::SetPositionInGrid(const Handle<MergeElementBaseView>& view) {
    if (!view || !view->Data) return;
    const auto cell = CellAt(view->Data->Index);
    if (!cell) return;
    view->GetNode().SetParent(&cell->GetNode(), Keep::WorldPose);
    Tweens::LocalMove(&view->GetNode(), Vec3{}, SlideSeconds);
}

// The first view survives and its Index must already be the square of the merge, because the slide
// and the dust both go there. The second goes back to the pool at once.
void MergeFieldView::MergeElements(const Handle<MergeElementBaseView>& view,
                                   const Handle<MergeElementBaseView>& mergedView) {
    SetPositionInGrid(view);
    DespawnItem(mergedView);
    if (view && view->Data) SpawnDustVfx(view->Data->Index);
    if (view) view->PlayTapEffect(TapScale);
}

void MergeFieldView::SwapElements(const Handle<MergeElementBaseView>& first,
                                  const Handle<MergeElementBaseView>& second) {
    SetPositionInGrid(first);
    if (first) first->PlayTapEffect(TapScale);
    if (!second || !second->Data) return;
    const auto cell = CellAt(second->Data->Index);
    if (!cell) return;
    const Handle<Node> node = &second->GetNode();
    Tweens::Kill(node);
    node->SetParent(_fieldRoot, Keep::WorldPose);
    Tweens::Move(node, cell->GetNode().Position(), FlySeconds)
        .OnComplete({second, [this, second] {
                         second->PlayTapEffect(TapScale);
                         SetPositionInGrid(second);
                     }});
}

// Compares the element itself, not its position. Null matches no view and so clears the selection
// everywhere.
void MergeFieldView::HighlightElement(const Shared<MergeElement>& element) {
    for (const auto& view : _spawnedItems) {
        const bool isSelected = element && view->Data == element;
        view->HighlightSelection(isSelected);
        if (isSelected) view->PlayTapEffect(TapScale);
    }
}

void MergeFieldView::ShowTapOnElement(const Shared<MergeElement>& element) {
    if (const auto view = element ? GetViewAt(element->Index) : nullptr)
        view->PlayTapEffect(TapScale);
}

// Data->Index stays as it is, so SetPositionInGrid brings the view back to its square.
void MergeFieldView::UnparentFromCell(const Handle<MergeElementBaseView>& view) {
    if (view) view->GetNode().SetParent(_fieldRoot, Keep::WorldPose);
}

// Changes only the order among the sibling nodes; _cells and _cellGrid keep theirs, so lookups by
// position still hold.
void MergeFieldView::SetCellAsLastSibling(GridPosition pos) {
    if (const auto cell = CellAt(pos)) cell->GetNode().SetAsLastSibling();
}

void MergeFieldView::SpawnBubblePopVfx(GridPosition pos) {
    SpawnVfxAt(_bubblePopVFX, pos, EffectSeconds);
}
void MergeFieldView::SpawnDustVfx(GridPosition pos) {
    SpawnVfxAt(_mergeDustVFX, pos, EffectSeconds);
}

// Effects come from the same pool as the pieces but are not listed in _spawnedItems, so ClearField
// leaves them alone and the delayed call is what gives them back.
void MergeFieldView::SpawnVfxAt(const Handle<MergeCellVfx>& vfx, GridPosition pos, float duration) {
    const auto cell = CellAt(pos);
    if (!cell || !vfx) return;
    if (!_itemsPool) _itemsPool = std::make_unique<ExpandablePool>(_fieldRoot);
    const Handle<MergeCellVfx> effect = _itemsPool->Spawn(vfx, cell->GetNode().Position());
    effect->GetNode().SetParent(&cell->GetNode(), Keep::WorldPose);
    effect->GetNode().SetLocalPosition({});
    CoroutineExtensions::After(this, duration, {effect, [this, effect] {
                                                    if (_itemsPool) _itemsPool->Release(effect);
                                                }});
}

// Adds up the pool's spawned counts for the six piece prefabs; running effects are left out.
int MergeFieldView::PooledViewCount() const {
    if (!_itemsPool) return 0;
    int count = 0;
    for (const auto& original : {_itemPrefab, _spawnerPrefab, _boxPrefab, _chestPrefab,
                                 _bubblePrefab, _incomeBoosterPrefab})
        count += _itemsPool->GetSpawnedCount(original);
    return count;
}

} // namespace Source
