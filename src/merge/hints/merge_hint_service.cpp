/*
 * Finds two pieces that can merge and pulses their icons once the board has been left unchanged
 * for the hint delay. Events from the board run `RecalculateHint`, which restarts the wait and
 * picks the views; `Update` counts the time and hands over to `ShowHint`. None of this starts
 * until a board request has come with the economy already set.
 */
#include "merge/hints/merge_hint_service.h"

#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr float PulseScale = 1.25f;
constexpr float PulseUp = 0.25f;
constexpr float PulseDown = 0.75f;

bool IsSameGroup(const MergeElement& a, const MergeElement& b) {
    // Two pieces that both lack a clarifying type count as equal here.
    return a.ElementType() == b.ElementType() && a.ClarifyType() == b.ClarifyType() &&
           a.Level == b.Level;
}

// The highest level first; groups of one level in the board order of their first pieces.
List<List<Shared<MergeElement>>> GroupsOf(const List<Shared<MergeElement>>& elements) {
    List<List<Shared<MergeElement>>> groups;
    for (const auto& element : elements) {
        // A group is created with one piece in it, so `g[0]` is there to stand for the rest.
        // Levels 2, 5, 2 of one kind give the groups 2, 2 and 5.
        List<Shared<MergeElement>>* group = groups.Find(
            [&](const List<Shared<MergeElement>>& g) { return IsSameGroup(*g[0], *element); });
        if (group)
            group->Add(element);
        else
            groups.Add({element});
    }
    groups.Sort([](const auto& a, const auto& b) { return a[0]->Level > b[0]->Level; });
    return groups;
}

} // namespace

void MergeHintService::Init() {
    Subscribe<EventMergeElementSpawned>([this] { RecalculateHint(); });
    Subscribe<EventMergeElementMerged>([this] { RecalculateHint(); });
    Subscribe<EventMergeElementRemoved>([this] { RecalculateHint(); });
    Subscribe<EventMergeElementRestored>([this] { RecalculateHint(); });
    Subscribe<EventUpdateMergeHint>([this] { RecalculateHint(); });
    Subscribe<EventMergeFeatureShowed>([this](const EventMergeFeatureShowed& e) {
        if (e.IsFeatureShowed)
            RecalculateHint();
        else
            StopHint();
    });
    SubscribeOnView<EventRequestShowPopup>([this](const EventRequestShowPopup& e) {
        // The flag lets one successful request through, so the delay is read once and later
        // requests change nothing.
        if (e.PopupType == PopupType::MergeWindow && !_isWindowTaken) OnBoardRequested();
    });
}

void MergeHintService::InitService(Shared<MergeEconomy> economy) { _economy = std::move(economy); }

// The board window announces its showing and closing with `EventMergeFeatureShowed`. The hub
// answers the first request before this service does, so that first showing is caught up here.
void MergeHintService::OnBoardRequested() {
    // The flag stays unset here, so a later request tries again once the economy is there.
    if (!_economy) return;
    // A missing constant gives 0, which `Update` takes as no hints.
    _waitTime =
        MergeConstants::GetFloat(*_economy, MergeConstants::Economy_HintDelayTime).value_or(0);
    _isWindowTaken = true;
    if (IsBoardShown()) RecalculateHint();
}

bool MergeHintService::IsBoardShown() const {
    const auto& popups = PopupManager::Instance();
    return _isWindowTaken && popups && popups->IsPopupShowed(PopupType::MergeWindow);
}

void MergeHintService::RecalculateHint() {
    if (!_isWindowTaken) return;
    // Any change that leads here starts the delay anew, so the hint waits for a pause in play.
    _waited = 0;
    // Cleared before the early returns, so that without a model or a pair no earlier hint stays
    // behind.
    _hintElements.Clear();
    _hintViews.Clear();
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model) return;

    for (const auto& group : GroupsOf(model->GetAllVisibleElements())) {
        const Shared<MergeElement>& first = group[0];
        if (group.Count() < 2 || first->IsMaxLevel() || first->IsInInventory) continue;
        List<Shared<MergeElement>> pair{first};
        for (int i = 1; i < group.Count(); ++i) {
            const auto& other = group[i];
            // One locked piece may be in the pair, but not two. With a locked first piece, a
            // locked second and a free third, the second is passed over and the pair is the first
            // and third.
            if (other->IsInInventory || (first->IsLocked && other->IsLocked)) continue;
            pair.Add(other);
        }
        if (pair.Count() < 2) continue;
        _hintElements = pair;
        break;
    }
    if (_hintElements.Count() < 2) return;
    // The list may hold more than two pieces, and the first two are shown. If either has no view,
    // `ShowHint` does nothing; no lower group is tried in its place.
    for (int i = 0; i < 2; ++i) {
        if (const Handle<Node> view = ViewOf(*_hintElements[i])) _hintViews.Add(view);
    }
}

Handle<Node> MergeHintService::ViewOf(const MergeElement& element) const {
    // A lookup that has been set replaces the one through the field view entirely.
    if (ViewLookup) return ViewLookup(element);
    const auto field = Get::Service<MergeService>()->FieldView();
    const auto view = field ? field->GetViewAt(element.Index) : nullptr;
    return view ? view->IconTransform() : nullptr;
}

void MergeHintService::Update(float deltaTime, float) {
    // While the board is hidden the count stands still.
    if (_waitTime <= 0 || !IsBoardShown()) return;
    _waited += deltaTime;
    if (_waited < _waitTime) return;
    _waited = 0;
    ShowHint();
}

void MergeHintService::ShowHint() {
    if (_hintViews.Count() < 2) return;
    // The pulse keeps its own copy, as `RecalculateHint` may clear or replace the list while it
    // runs.
    const List<Handle<Node>> views = _hintViews;
    const auto scale = [views](float value) {
        for (const auto& view : views) {
            if (view) view->SetLocalScale(Vec3::One() * value);
        }
    };
    // The pulse takes 0.25 + 0.75 = 1 second, and its end sets the wait back to zero, so the delay
    // runs from there: with a delay of 5, a pulse begun at 5 ends at 6 and the next comes at 11.
    _pulse =
        Tweens::Sequence(this)
            .Append(Tweens::Value(1, PulseScale, PulseUp, {this, scale}).SetEase(Ease::Linear))
            .Append(Tweens::Value(PulseScale, 1, PulseDown, {this, scale}).SetEase(Ease::OutBounce))
            .OnComplete({this, [this] { _waited = 0; }});
}

void MergeHintService::StopHint() {
    // The sequence ends at scale 1, so it is completed and not merely dropped, which could leave
    // the icons enlarged.
    if (IsPulsing()) _pulse.Complete();
    _pulse = {};
}

bool MergeHintService::IsPulsing() const { return _pulse.IsActive(); }

} // namespace Source
