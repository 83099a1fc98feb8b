// The mind of one guest: their state, their needs of the day, the length of their stay, and the
// steps by which they reach a building, queue, use a point and leave. What they do next is data:
// the `AIBehaviourModule` of their kind lists the actions, which call the operations here.
#pragma once

#include "characters/character_ai_module.h"
#include "characters/generic_state_machine.h"
#include "characters/guests/guest_character.h"
#include "world/interactables/interactable_objects_system.h"

namespace Source {

class GameTimeService;
class GuestCharacterAI_InteractablePathProcessor;
class GuestCharacterAI_InteractablesGroupProcessor;
class PairClusterAI;

namespace Behaviour {
class AIBehaviourModule;
}

// A guest's errand: go to a building, take one of its points or queue for one, and use it.
struct GuestVisit {
    Shared<Source::Building> Building;
    InteractableObjectActionType ActionType = InteractableObjectActionType::Generic;
    Action<GuestActionResult> Callback;
    // Who holds the point: the guest's AI unless another is named, as the car is for parking.
    Handle<Object> Occupier;
    bool FreeObjectAfterInteract = true;
    std::optional<GuestCharacterState> StateAfterInteract = GuestCharacterState::Idle;
    // A random point or the first, unless there is a selector.
    bool UsingRandomInteractable = true;
    InteractableObjectsSystem::Selector SelectorFunc;
    // Where to go instead of the building's entrance.
    std::optional<Vec3> CustomQueueTailPos;
};

class GuestCharacterAI : public CharacterAIModule<GuestCharacter> {
public:
    using Report = Action<GuestActionResult>;
    using NextState = std::optional<GuestCharacterState>;

    static constexpr int MAX_MEALS_PER_DAY = 7;
    // Game hours that must be exceeded between two meals.
    static constexpr int HUNGRY_INTERVAL = 1;

    GuestCharacterAI(GuestCharacter& character, Source::InteractableObjectActorType actorType);

    // Runs the start list, and then a minute step. The gate and the parking resume with it.
    void InitAction();
    void Update(float deltaTime, float totalTime) override;
    // Whatever the guest was waiting for is dropped with it.
    void Destroy() override;

    GuestCharacterState State() const { return StateMachine.State(); }
    bool IsLeaving() const { return _isLeaving; }
    bool NeedCheckout() const;
    const Shared<RoomBuilding>& HomeRoom() const { return Character->HomeRoom; }
    void SetHomeRoom(const Shared<RoomBuilding>& room) const { Character->HomeRoom.SetValue(room); }

    void CompleteCheckin(const Shared<RoomBuilding>& room);
    void ParkTransport() const;
    void RiseGoToCheckOut() const { OnGotoCheckout(); }
    // A leg that fails leaves the guest where they are.
    void LeaveLocation();

    // False when no building of that service is working.
    bool TryService(BuildingServiceType serviceType, InteractableObjectActionType actionType,
                    const Report& callback, bool usingRandomInteractable);
    void TryQueueInteract(GuestVisit visit);
    // False when the guest stands in no queue.
    bool TryLeaveQueue();
    // Walks to a point that is already held, and uses it. It does not free the point.
    void InteractWith(const Shared<Building>& building,
                      const Shared<InteractableObject>& interactTarget, const Report& callback,
                      NextState stateAfterInteract, bool useActionProcessor);

    // In a car while leaving, nothing happens and nothing is reported.
    void GoTo(Vec3 pos, const Action<bool>& callback, bool travelState);
    void GoToHomeRoom(const Action<>& callback);
    // In scaled seconds.
    void Wait(float duration, const Action<>& callback = nullptr);
    void StopActions();

    void HandleVisitedService(BuildingServiceType serviceType);
    bool NeedVisitService(BuildingServiceType serviceType) const;
    std::optional<TimeSpan> GetLastVisitTime(BuildingServiceType serviceType) const;
    std::optional<TimeSpan> GetLastInteractionTime(const Shared<InteractableObject>& obj) const;

    const Source::InteractableObjectActorType InteractableObjectActorType;
    GenericStateMachine<GuestCharacterState> StateMachine;
    // Those of the location, without the reception.
    List<BuildingServiceType> LocationServices;
    Map<BuildingServiceType, int> VisitedServicesToday;
    // Just used or given up, and so avoided.
    std::optional<BuildingServiceType> LastVisitedService;
    InteractableObjectActionType LastTargetAction{};
    EventVariable<Shared<InteractableObject>> CurrentInteractTarget;
    Shared<InteractableObject> LastInteractTarget;
    std::optional<TimeSpan> QueuingTimeoutTime;
    Vec3 ExitPosition;

    // Each `OnNext` is raised once.
    Signal<> OnNextReachHomeRoom;
    Signal<Shared<RoomBuilding>> OnNextCheckin;
    Signal<> OnNextInteractionEnd;
    Signal<> OnNextGotoCallback;
    Signal<> OnGotoCheckout;
    Signal<> OnBeginLeaveLocation;
    Signal<> OnParkTransport;

private:
    friend class GuestCharacterAI_InteractablesGroupProcessor;
    friend class PairClusterAI;

    struct Attempt;
    struct Interaction;

    TimeSpan Now() const;
    void OnEventLocationLoaded();
    void OnGameTimeMinute(TimeSpan gameTime);
    void OnGameTimeDay();
    void DriveOff();
    void Vanish(bool hasArrived) const;
    void GiveUpRoom() const;
    void GiveUpPlaces();
    void GiveUpCar() const;

    void TryTakePoint(const Shared<Attempt>& attempt);
    void UsePoint(const Shared<Attempt>& attempt, const Shared<InteractableObject>& point);
    void JoinQueue(const Shared<Attempt>& attempt);
    void Queue(const Shared<InteractableObjectQueue>& queue, const Report& callback);
    void AwaitPoint(const Shared<Attempt>& attempt);
    void GiveUpQueuing(const Attempt& attempt, GuestActionResult result, TimeSpan queueTime);
    void QuitQueue();
    void ForgetCurrentQueue();
    void Comment(const Attempt& attempt, GuestActionResult result, TimeSpan queueTime);
    void HandleInteractedObject(const Report& callback, bool freeObjectAfterInteract,
                                const Shared<InteractableObject>& point, GuestActionResult result);

    void BeginInteraction(const Interaction& use);
    void StartTimer(const Interaction& use, float duration);
    void StartGroupWalk(const Interaction& use);
    void StartPathWalk(const Shared<InteractableObject>& point);
    void HandleEndedInteraction(Shared<InteractableObject> interactTarget, const Report& callback,
                                NextState stateAfterInteract, bool raw);

    Shared<Behaviour::AIBehaviourModule> _aiBehaviourModule;
    Handle<InteractableObjectsSystem> _interactableObjectsSystem;
    Handle<GameTimeService> _gameTimeService;

    // Day changes since the guest appeared, also those before check-in.
    int _daysSpentInRoom = 0;
    std::optional<int> _desiredDaysInRoom;
    // False for the follower of a pair.
    bool _canCheckout = true;
    bool _isLeaving = false;
    Shared<PairClusterAI> _pair;

    Shared<InteractableObjectQueue> _currentQueue;
    Shared<InteractableObjectQueue> _prevQueue;
    std::optional<BuildingServiceType> _lastTargetService;
    // Every point that the guest has taken; some may still be theirs.
    Set<Shared<InteractableObject>> _takenPoints;
    Shared<GuestCharacterAI_InteractablesGroupProcessor> _currentGroupProcessor;
    Shared<GuestCharacterAI_InteractablePathProcessor> _currentPathProcessor;

    int _numberOfMealsToday = 0;
    std::optional<TimeSpan> _lastMealTime;
    Map<BuildingServiceType, TimeSpan> _lastVisitTimeLookup;
    Map<Shared<InteractableObject>, TimeSpan> _lastInteractionTimeLookup;
};

} // namespace Source
