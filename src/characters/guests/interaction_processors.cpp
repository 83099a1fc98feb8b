/*
 * Runs two loops made of callbacks and delays rather than of a running thread. The group walk
 * alternates between `ContinueProcessing`, which waits at a point, and `MoveOn`, which picks
 * another and sends the guest there, until `_ended` is set. The path walk goes from `ProcessPath`
 * to `OnWalkEnd` to `PickNextPoint` and round again until `Dispose`. Both are started once and are
 * disposed of when their guest is destroyed.
 */
#include "characters/guests/interaction_processors.h"

#include "core/scene/coroutine_helper.h"
#include "core/utilities/misc_extensions.h"
#include "presentation/interactables/interactable_object_params.h"

namespace Source {

namespace {

using GroupWalk = GuestCharacterAI_InteractablesGroupProcessor;
using PathWalk = GuestCharacterAI_InteractablePathProcessor;

// A view without an origin counts as taken, and the origin is tested first because the other two
// conditions read through it.
bool IsVacant(const Handle<InteractableObjectView>& view) {
    const auto& origin = view->GetViewOrigin();
    return origin && origin->IsActive.Value() && !origin->IsOccupied.Value();
}

// With no delay the action runs inside this call, before the caller's next line.
void NowOrAfter(float delay, const Action<>& action) {
    if (delay <= 0) return action();
    CoroutineHelper::After(delay, action);
}

} // namespace

// ---- A group of points

GroupWalk::GuestCharacterAI_InteractablesGroupProcessor(
    GuestCharacterAI& ai, Shared<Building> building,
    const Shared<InteractableObject>& startInteractable, Handle<InteractableObjectViewGroup> group,
    GuestCharacterAI::NextState stateAfterInteract)
    : StartInteractable(startInteractable), _ai(&ai), _group(std::move(group)),
      _building(std::move(building)), _stateAfterInteract(stateAfterInteract),
      _currentInteractable(startInteractable) {
    // Points into the group's own list, which must not be rebuilt while the walk lasts.
    _currentCluster = _group->Clusters.Find(
        [this](const Cluster& cluster) { return cluster.Views.Contains(StartInteractable->View); });
    ai.Character->OnNextDestroy.Add(this, &GroupWalk::Dispose);
}

void GroupWalk::Start() {
    if (std::exchange(_started, true)) return;
    // Only this call passes `EndProcessing` and the next state. The calls in `MoveOn` pass
    // neither, so the whole walk ends through this first one.
    _ai->InteractWith(_building, StartInteractable, {this, &GroupWalk::EndProcessing},
                      _stateAfterInteract, true);
    ContinueProcessing();
}

void GroupWalk::ContinueProcessing() {
    _ai->Character->ActionProcessor().IsPause = false;
    if (!_ended) CoroutineHelper::After(_group->DelayBetweenInteracton, {this, &GroupWalk::MoveOn});
}

void GroupWalk::MoveOn() {
    // The use may have ended during the delay.
    if (_ended) return;
    const Shared<InteractableObject> previous = _currentInteractable;
    PickNextFromGroup();
    if (previous != _currentInteractable) {
        // The new point is taken before the old one is freed. When the pick changes nothing,
        // neither happens and the guest keeps their place.
        _currentInteractable->Occupy(_ai);
        previous->Free(_ai, true);
        _ai->HandleEndedInteraction(previous, nullptr, std::nullopt, true);
    }
    _ai->Character->ActionProcessor().IsPause = true;
    _ai->InteractWith(_building, _currentInteractable, nullptr, std::nullopt, false);
    _ai->OnNextGotoCallback.Add(this, &GroupWalk::ContinueProcessing);
}

// With nowhere else to go, the guest stays.
void GroupWalk::PickNextFromGroup() {
    const auto isCurrent = [this](const auto& view) {
        return view->Id == _currentInteractable->Id;
    };
    List<const Cluster*> candidates;
    for (const Cluster& cluster : _group->Clusters) {
        // The second test matters after a failed pick, which leaves `_currentCluster` null. Say
        // the guest stands in A and B is full: the first pick finds nothing, and on the next one
        // only `isCurrent` still rules out A.
        const bool isElsewhere = &cluster != _currentCluster && !cluster.Views.Any(isCurrent);
        if (isElsewhere && cluster.Views.Any(IsVacant)) candidates.Add(&cluster);
    }
    _currentCluster = MiscExtensions::GetRandom(candidates);
    if (!_currentCluster) return;
    // A candidate has at least one vacant view, so this choice is not made from an empty list.
    const auto view = MiscExtensions::GetRandom(_currentCluster->Views.Where(IsVacant));
    _currentInteractable = Get::Service<InteractableObjectsSystem>()->GetById(view->Id);
}

void GroupWalk::EndProcessing(GuestActionResult result) {
    if (_ended) return;
    // Comes before the signal, so that listeners find the walk already ended and the point given
    // up.
    LetGo();
    OnEndProcessing.RaiseOnce(_currentInteractable, result);
}

void GroupWalk::Dispose() {
    Expire();
    LetGo();
    OnEndProcessing.Clear();
}

void GroupWalk::LetGo() {
    // Set before `StopActions`, so that an `EndProcessing` called from there would return at once.
    _ended = true;
    _currentInteractable->Free(_ai);
    _ai->StopActions();
}

// ---- A path

PathWalk::GuestCharacterAI_InteractablePathProcessor(GuestCharacterAI& ai,
                                                     Shared<InteractableObject> targetInteractable,
                                                     Handle<InteractableObjectParam_Path> pathParam)
    : TargetInteractable(std::move(targetInteractable)), _ai(&ai),
      _pathParam(std::move(pathParam)) {
    ai.Character->OnNextDestroy.Add(this, &PathWalk::Dispose);
}

void PathWalk::Start() {
    if (std::exchange(_started, true)) return;
    // The path needs at least one point, both here and in `ProcessPath`.
    if (_pathParam->TeleportToFirstPoint) {
        _ai->Character->Movement->TeleportWithoutInvoke(
            _pathParam->PathPoints[0].Point->Position());
    }
    ProcessPath();
}

void PathWalk::ProcessPath() {
    _currentPoint.SetValue(nullptr);
    _ai->GoTo(_pathParam->PathPoints[_currentPointInd].Point->Position(),
              {this, &PathWalk::OnWalkEnd}, true);
}

void PathWalk::OnWalkEnd(bool hasArrived) {
    const auto point = Make<InteractableObjectPathPoint>(_pathParam->PathPoints[_currentPointInd]);
    const int id = _ai->Character->Id();
    point->OnStartUse(id);
    // Even a failed walk shows its stop and reports the start of use, before `Dispose` clears it.
    _currentPoint.SetValue(point);
    // The stop is told of the end even when the walk is over by then.
    NowOrAfter(point->WaitingTime, {_pathParam, [point, id] { point->OnEndUse(id); }});
    if (!hasArrived) return Dispose();
    // With no waiting time, `OnEndUse` has already run by now and the next walk starts at once.
    NowOrAfter(point->WaitingTime, {this, &PathWalk::PickNextPoint});
}

void PathWalk::PickNextPoint() {
    // Three points give 0, 1, 2, 0 and so on; a single point is walked to again and again.
    _currentPointInd = (_currentPointInd + 1) % _pathParam->PathPoints.Count();
    ProcessPath();
}

void PathWalk::Dispose() {
    Expire();
    // Listeners see the stop vanish before the variable itself is disposed of.
    _currentPoint.SetValue(nullptr);
    _currentPoint.Dispose();
    OnDispose.RaiseOnce();
}

} // namespace Source
