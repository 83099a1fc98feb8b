// A guest's visit, step by step: the way to the building, the queue, and the use of a point.
#include "characters/guests/guest_character_ai.h"
#include "characters/guests/interaction_processors.h"
#include "core/scene/coroutine_helper.h"
#include "core/settings/settings_linker.h"
#include "presentation/bubbles/speech_bubble_service.h"
#include "presentation/interactables/interactable_object_params.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"

namespace Source {

// A visit that is under way.
struct GuestCharacterAI::Attempt : GuestVisit {
    // Counts from ArrivedAt, so it means something only after TryTakePoint has set that field.
    TimeSpan RealTimeSpent() const { return DateTimeUtils::GetCurrentDateTime() - ArrivedAt; }

    DateTime ArrivedAt;
    // The answer to the one attempt made on arrival. It is not renewed while the guest stands in
    // line, and GiveUpQueuing reads it to tell a lack of resources from other failures.
    InteractableObjectOccupyResult OccupyResult{};
    // Filled by TryTakePoint and emptied again by JoinQueue, so it is set only on the walk to the
    // end of the line.
    Shared<InteractableObjectQueue> Queue;
};

// What one use of a point needs from the walk to its end. The callbacks hold it by value, so the
// building and the point stay alive until the last of them has run.
struct GuestCharacterAI::Interaction {
    Shared<Source::Building> Building;
    Shared<InteractableObject> Point;
    Report Callback;
    NextState StateAfter;
    // When false, BeginInteraction starts no timer and spends no resource, so the end has to be
    // brought about by someone else.
    bool IsTimed = true;
};

namespace {

constexpr float DefaultInteractionSeconds = 5;

// Empty when the building has no such stat. Callers choose their own fallback: zero for patience,
// DefaultInteractionSeconds for the use of a point.
std::optional<float> ServiceDurationOf(const Building& building) {
    return building.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration);
}

// In game time.
TimeSpan PatienceAt(const Building& building) {
    // The percent is used as a plain factor. A service of 10 seconds with a factor of 1.5 and a
    // game time factor of 60 gives 10 * 1.5 * 60 = 900 game seconds, or 15 game minutes. A
    // building without a service duration gives zero, which JoinQueue takes as a sign to use
    // DefaultPatience.
    return TimeSpan::FromSeconds(static_cast<double>(ServiceDurationOf(building).value_or(0)) *
                                 static_cast<double>(building.GetViewOrigin()->QueueTimePercent) *
                                 static_cast<double>(Get::Settings().Gameplay->GameTimeFactor));
}

TimeSpan DefaultPatience() {
    const float minutes = Get::Settings().Gameplay->AiSettings.ServiceQueueTimeoutMinutes;
    return TimeSpan::FromMinutes(static_cast<double>(minutes));
}

// Gives a state only if its Data is set, so HandleEndedInteraction can read the duration from the
// result without another check.
std::optional<InteractableStateParamsData> ClosingActOf(const InteractableObject& point) {
    const auto states = point.View->GetParam<InteractableObjectParam_ActionStates>();
    if (!states) return std::nullopt;
    const auto state = states->GetInteractableActionState(InteractableActionType::EndInteraction);
    return state.Data ? std::optional(state) : std::nullopt;
}

} // namespace

// The returned bool only says whether a working building was found. On false the callback is not
// called and nothing has changed; on true the outcome of the visit comes through the callback.
bool GuestCharacterAI::TryService(BuildingServiceType serviceType,
                                  InteractableObjectActionType actionType, const Report& callback,
                                  bool usingRandomInteractable) {
    const auto building = Get::Service<ServiceBuildingsSystem>()->GetWorkingBuilding(serviceType);
    if (!building) return false;
    // Noted before the outcome is known, because TryLeaveQueue needs it for a guest who walks out
    // of the line.
    _lastTargetService = serviceType;
    LastTargetAction = actionType;

    const auto onEnd = [this, serviceType, actionType, callback](GuestActionResult result) {
        if (result == GuestActionResult::Success) {
            LastVisitedService = serviceType;
            // Entertainment still becomes the last visited service, but leaves no visit time
            // behind.
            if (actionType != InteractableObjectActionType::Entertainment) {
                _lastVisitTimeLookup.GetOrAdd(serviceType) = Now();
            }
        }
        // An interrupted visit leaves the state alone, so it does not overwrite the state of
        // whatever the guest is doing by then. The switch comes before the callback, so a state
        // chosen in the callback stands.
        if (result != GuestActionResult::Interrupted)
            StateMachine.Switch(GuestCharacterState::Idle);
        callback(result);
    };
    TryQueueInteract({.Building = building,
                      .ActionType = actionType,
                      .Callback = {this, onEnd},
                      .UsingRandomInteractable = usingRandomInteractable});
    return true;
}

void GuestCharacterAI::TryQueueInteract(GuestVisit visit) {
    if (!visit.Occupier) visit.Occupier = this;
    // Shared, because the callbacks of the walk, the line and the use of the point need the
    // attempt long after this method has returned.
    const auto attempt = Make<Attempt>(Attempt{std::move(visit)});
    const auto onEnd = [this, attempt](bool hasArrived) {
        // Nothing has been occupied at this stage, so there is nothing to give back.
        if (!hasArrived) return attempt->Callback(GuestActionResult::Interrupted);
        TryTakePoint(attempt);
    };
    GoTo(attempt->CustomQueueTailPos.value_or(attempt->Building->EntrancePoint()), {this, onEnd},
         true);
}

// Has three ways on: a free point is used at once, a line with room is walked to, and anything
// else ends the visit through the callback.
void GuestCharacterAI::TryTakePoint(const Shared<Attempt>& attempt) {
    Shared<InteractableObject> point;
    // Generic because the choice is either the selector function or the random flag. The call
    // fills both `point` and the attempt's Queue, and the code below decides by these two.
    const auto occupy = [&](const auto& choice) {
        return _interactableObjectsSystem->TryOccupy(
            attempt->Occupier, attempt->Building, InteractableObjectActorType, attempt->ActionType,
            choice, _prevQueue, point, attempt->Queue);
    };
    attempt->OccupyResult = attempt->SelectorFunc ? occupy(attempt->SelectorFunc)
                                                  : occupy(attempt->UsingRandomInteractable);
    // Must be set before the first use of RealTimeSpent, which comes a few lines below when there
    // is no line.
    attempt->ArrivedAt = DateTimeUtils::GetCurrentDateTime();
    if (point) return UsePoint(attempt, point);

    const Shared<InteractableObjectQueue>& queue = attempt->Queue;
    if (!queue) Comment(*attempt, GuestActionResult::NoPlaceInQueue, attempt->RealTimeSpent());
    // This test comes before the one for NotFound, so a full line is reported as NoPlaceInQueue
    // even if no object was found either.
    if (!queue || !queue->IsAnyPlaceAvailable()) {
        return attempt->Callback(GuestActionResult::NoPlaceInQueue);
    }
    if (attempt->OccupyResult == InteractableObjectOccupyResult::NotFound) {
        return attempt->Callback(GuestActionResult::NoObjectToInteract);
    }
    // Waiting covers the walk to the end of the line. Queue switches to InQueue later, when the
    // guest asks for a place.
    StateMachine.Switch(GuestCharacterState::Waiting);
    GoTo(queue->GetLastQueuePlacePosition(), {this, [this, attempt] { JoinQueue(attempt); }},
         false);
}

// Both ways to a point meet here: straight from TryTakePoint, or from AwaitPoint after the line.
// The closure keeps the point, so the same one that was taken is released at the end.
void GuestCharacterAI::UsePoint(const Shared<Attempt>& attempt,
                                const Shared<InteractableObject>& point) {
    const auto onEnd = [this, attempt, point](GuestActionResult result) {
        Comment(*attempt, result, attempt->RealTimeSpent());
        HandleInteractedObject(attempt->Callback, attempt->FreeObjectAfterInteract, point, result);
    };
    _takenPoints.Add(point);
    InteractWith(attempt->Building, point, {this, onEnd}, attempt->StateAfterInteract, true);
}

void GuestCharacterAI::HandleInteractedObject(const Report& callback, bool freeObjectAfterInteract,
                                              const Shared<InteractableObject>& point,
                                              GuestActionResult result) {
    // While a group walk that began at this point is running, the visit is not over, so the point
    // stays occupied and the callback is not called. StartGroupWalk clears the processor before it
    // reports, which lets that report pass.
    if (_currentGroupProcessor && _currentGroupProcessor->StartInteractable == point) return;
    if (freeObjectAfterInteract) point->Free(this);
    callback(result);
}

void GuestCharacterAI::Comment(const Attempt& attempt, GuestActionResult result,
                               TimeSpan queueTime) {
    Get::Service<SpeechBubbleService>()->SpeechBubbleTriggerByInteractable(attempt.Building, this,
                                                                           result, queueTime);
}

// ---- Queuing

void GuestCharacterAI::JoinQueue(const Shared<Attempt>& attempt) {
    const TimeSpan queueTime = PatienceAt(*attempt->Building);
    // A deadline on the clock of Now(), not a length of time. With a patience of 15 minutes at
    // 12:00 it is 12:15; a patience of zero is replaced by the default from the settings.
    QueuingTimeoutTime = Now() + (queueTime > TimeSpan() ? queueTime : DefaultPatience());
    // The line will keep the attempt, which must then not keep the line.
    const Shared<InteractableObjectQueue> queue = std::exchange(attempt->Queue, nullptr);
    // Success here means only that the guest has reached the head of the line. The point itself is
    // still to be waited for.
    const auto onEnd = [this, attempt, queueTime](GuestActionResult result) {
        if (result == GuestActionResult::Success) return AwaitPoint(attempt);
        GiveUpQueuing(*attempt, result, queueTime);
    };
    Queue(queue, {this, onEnd});
}

void GuestCharacterAI::Queue(const Shared<InteractableObjectQueue>& queue, const Report& callback) {
    // A guest who has left the line meanwhile has had their answer.
    const auto onHeadReached = [this, line = queue.Get(), callback](bool hasArrived) {
        if (_currentQueue != line) return;
        callback(hasArrived ? GuestActionResult::Success : GuestActionResult::Interrupted);
    };
    // May run many times for one guest. MoveNext only moves them up and reports nothing, Perform
    // reports once the walk to the head has ended, and QueueDenied reports at once.
    const auto onCalled = [this, onHeadReached, callback](Vec3 place,
                                                          InteractableObjectQueueResult call) {
        _prevQueue = _currentQueue;
        switch (call) {
        case InteractableObjectQueueResult::MoveNext: return GoTo(place, nullptr, false);
        case InteractableObjectQueueResult::Perform:
            return GoTo(place, {this, onHeadReached}, false);
        case InteractableObjectQueueResult::QueueDenied:
            return callback(GuestActionResult::NoObjectToInteract);
        }
    };
    // Set before a place is asked for, so that a call made during TryOccupyQueuePlace already
    // finds the line that onCalled and onHeadReached rely on.
    _currentQueue = queue;
    StateMachine.Switch(GuestCharacterState::InQueue);
    queue->TryOccupyQueuePlace(this, {this, onCalled});
}

// The guest keeps the place at the head until a point is ready. Only then do they quit the line
// and go on as if the point had been free on arrival.
void GuestCharacterAI::AwaitPoint(const Shared<Attempt>& attempt) {
    const auto onReady = [this, attempt](const Shared<InteractableObject>& point) {
        QuitQueue();
        UsePoint(attempt, point);
    };
    _interactableObjectsSystem->OccupyWhenReady(attempt->Occupier, attempt->Building,
                                                InteractableObjectActorType, attempt->ActionType,
                                                true, {this, onReady}, _currentQueue, this);
}

void GuestCharacterAI::GiveUpQueuing(const Attempt& attempt, GuestActionResult result,
                                     TimeSpan queueTime) {
    if (InteractableObjectActorType == Source::InteractableObjectActorType::BreweryCart) {
        Log::Info(Format("{0}", Character->Id()));
    }
    // Only the speech bubble tells of the missing resource. The callback below still receives the
    // result as it came from the line.
    const bool lacksResource =
        attempt.OccupyResult == InteractableObjectOccupyResult::NoAvailableResources;
    Comment(attempt, lacksResource ? GuestActionResult::NoResourceToInteract : result, queueTime);
    // Comes before the callback, which may start another visit. In the other order this would
    // throw the guest out of a line they had just joined.
    QuitQueue();
    attempt.Callback(result);
}

// Returns false, with nothing changed, if the guest is in no line.
bool GuestCharacterAI::TryLeaveQueue() {
    const Shared<InteractableObjectQueue> queue = _currentQueue;
    if (!queue) return false;
    // Walking out of the line makes the service the last visited one, though it was never used. No
    // visit time is recorded, unlike after a success in TryService.
    if (_lastTargetService && State() == GuestCharacterState::InQueue) {
        LastVisitedService = _lastTargetService;
    }
    queue->FreeQueuePlace(this, true);
    ForgetCurrentQueue();
    return true;
}

// Does nothing for a guest who is in no line, so callers need not check first.
void GuestCharacterAI::QuitQueue() {
    if (const auto queue = _currentQueue) queue->FreeQueuePlace(this, false);
    ForgetCurrentQueue();
}

void GuestCharacterAI::ForgetCurrentQueue() {
    // Without the check, a second call would replace the remembered line with null, and the next
    // TryOccupy would not learn which line the guest came from.
    if (_currentQueue) _prevQueue = std::exchange(_currentQueue, nullptr);
}

// ---- Using a point

void GuestCharacterAI::InteractWith(const Shared<Building>& building,
                                    const Shared<InteractableObject>& interactTarget,
                                    const Report& callback, NextState stateAfterInteract,
                                    bool useActionProcessor) {
    if (!interactTarget || !interactTarget->View) {
        Log::Warning((interactTarget ? "Interactable object view == null in "
                                     : "Interactable object == null in ") +
                     building->BuildingId());
        return callback(GuestActionResult::NoObjectToInteract);
    }
    // The parameters are references that may be gone when the walk ends, so the callback gets its
    // own copy.
    const Interaction use{building, interactTarget, callback, stateAfterInteract,
                          useActionProcessor};
    const auto onEnd = [this, use](bool hasArrived) {
        // A walk that did not arrive still counts if the guest is being led along the path of this
        // very point.
        const bool isOnItsPath =
            _currentPathProcessor && _currentPathProcessor->TargetInteractable == use.Point;
        if (!hasArrived && !isOnItsPath) return use.Callback(GuestActionResult::Interrupted);
        // Once a group walk is under way, a point that belongs to a group is used like a single
        // one. Otherwise each stop would start a new walk.
        if (use.Point->View->Group && !_currentGroupProcessor) return StartGroupWalk(use);
        BeginInteraction(use);
    };
    GoTo(interactTarget->Position(), {this, onEnd}, true);
}

void GuestCharacterAI::BeginInteraction(const Interaction& use) {
    InteractableObject& point = *use.Point;
    LastInteractTarget = use.Point;
    CurrentInteractTarget.SetValue(use.Point);
    point.ToggleInteraction(true);
    if (point.TeleportToRootOnInteract())
        Character->Movement->TeleportWithoutInvoke(point.Position());

    // The point's own duration comes first, then the building's, then the default. A custom value
    // of 0 counts as set: with a building duration of 20 the result is 0, and the use ends at once
    // without the Interacting state, a timer or a payment.
    const float duration = point.CustomInteractionDuration.value_or(
        ServiceDurationOf(*use.Building).value_or(DefaultInteractionSeconds));
    if (duration <= 0)
        return HandleEndedInteraction(use.Point, use.Callback, use.StateAfter, false);
    StateMachine.Switch(GuestCharacterState::Interacting);
    if (use.IsTimed) StartTimer(use, duration);
    // With a path walk already running, this point is one more use within it and must not start a
    // second walk.
    if (!_currentPathProcessor) StartPathWalk(use.Point);
}

void GuestCharacterAI::StartTimer(const Interaction& use, float duration) {
    const auto service = use.Building.As<ServiceBuilding>();
    // Paid when the use starts, not when it ends, and only for generic actions at a service
    // building that has a resource to spend.
    if (service && service->ResourceSpendingType() != ResourceType::Default &&
        use.Point->ActionType == InteractableObjectActionType::Generic) {
        Character->ModifyResource(service->ResourceSpendingType(),
                                  -service->GetOneTimeResourceSpendAmount());
    }
    // The processor is looked up when the timer fires. In a group walk the guest may by then be at
    // another point than the one they started with, and that is the one to end.
    const auto onEnd = [this, use] {
        HandleEndedInteraction(
            _currentGroupProcessor ? _currentGroupProcessor->CurrentInteractable() : use.Point,
            use.Callback, use.StateAfter, false);
    };
    Character->ActionProcessor().StartAction(duration, {this, onEnd});
}

void GuestCharacterAI::StartGroupWalk(const Interaction& use) {
    // The visit hears of the end from here alone, however long the last point's closing act takes.
    const auto onEnd = [this, use](const Shared<InteractableObject>& point,
                                   GuestActionResult result) {
        HandleEndedInteraction(point, nullptr, use.StateAfter, false);
        Character->ActionProcessor().IsPause = false;
        _currentGroupProcessor->Dispose();
        // Cleared before the callback, since HandleInteractedObject would otherwise take the walk
        // as still running and swallow the result.
        _currentGroupProcessor = nullptr;
        if (result == GuestActionResult::Success) use.Callback(result);
    };
    const auto walk = Make<GuestCharacterAI_InteractablesGroupProcessor>(
        *this, use.Building, use.Point, use.Point->View->Group, use.StateAfter);
    // Stored before Start, because InteractWith tells a stop of a running walk from the start of a
    // new one by this field.
    _currentGroupProcessor = walk;
    walk->OnEndProcessing.Add(this, onEnd);
    walk->Start();
}

void GuestCharacterAI::StartPathWalk(const Shared<InteractableObject>& point) {
    using PathWalk = GuestCharacterAI_InteractablePathProcessor;
    const auto path = point->View->GetParam<InteractableObjectParam_Path>();
    // Most of the work is optional: a point without a path, or with an empty one, is simply used
    // where it stands.
    if (!path || path->PathPoints.IsEmpty()) return;

    const auto showPathPoint = [this](const Shared<InteractableObjectPathPoint>& pathPoint) {
        Character->ViewOrigin->CurrentInteractablePathPoint.SetValue(pathPoint);
    };
    const auto walk = Make<PathWalk>(*this, point, path);
    _currentPathProcessor = walk;
    walk->OnDispose.Add(this, [this] { _currentPathProcessor = nullptr; });
    // The walk lasts until the interaction has fully ended, closing act included. Dispose then
    // clears _currentPathProcessor through the listener above, so the next point can start its own
    // walk.
    OnNextInteractionEnd.Add(walk.Get(), &PathWalk::Dispose);
    walk->CurrentPoint().AddListener(this, showPathPoint, true);
    walk->Start();
}

void GuestCharacterAI::HandleEndedInteraction(Shared<InteractableObject> interactTarget,
                                              const Report& callback, NextState stateAfterInteract,
                                              bool raw) {
    const auto letGo = [this, interactTarget] {
        interactTarget->ToggleInteraction(false);
        CurrentInteractTarget.SetValue(nullptr);
    };
    // The state is switched before the callback, so if both set one, the callback's choice stands.
    // The end is raised last, when the visit already has its result.
    const auto finish = [=, this] {
        if (const std::optional<Vec3>& exit = interactTarget->ExitPosition) {
            Character->Movement->TeleportWithoutInvoke(*exit);
        }
        if (stateAfterInteract) StateMachine.Switch(*stateAfterInteract);
        callback(GuestActionResult::Success);
        letGo();
        // A raw end leaves no trace in the lookup of last interaction times.
        if (!raw) _lastInteractionTimeLookup.GetOrAdd(interactTarget) = Now();
        OnNextInteractionEnd.RaiseOnce();
    };

    // The point is let go before the closing act, so during the act it is no longer the guest's
    // current target.
    letGo();
    const std::optional<InteractableStateParamsData> closingAct = ClosingActOf(*interactTarget);
    // Without a closing act everything in `finish` runs before this method returns. With one, the
    // exit, the state change and the callback wait until the act's duration has passed.
    if (!closingAct) return finish();
    const auto endClosingAct = [this, finish] {
        Character->ViewOrigin->CurrentInteractableActionState.SetValue(nullptr);
        finish();
    };
    Character->ViewOrigin->CurrentInteractableActionState.SetValue(
        Make<InteractableStateParamsData>(*closingAct));
    CoroutineHelper::After(closingAct->Data->Duration, {this, endClosingAct});
}

} // namespace Source
