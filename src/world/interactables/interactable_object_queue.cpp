/*
 * Keeps a waiting line as a fixed row of places, with the head at index 0. A newcomer takes the
 * first free place, and when someone leaves, those behind move up and are told their new position.
 * Callbacks run in the middle of these calls and may come back to the line, so the places are
 * updated before each callback. What an occupier has subscribed to ends when they leave their
 * place.
 */
#include "world/interactables/interactable_object_queue.h"

#include "engine/base/process.h"

namespace Source {

namespace {

struct QueueIds {
    int GlobalID = 0;
};

InteractableObjectQueueResult ResultForPlace(int index) {
    return index == 0 ? InteractableObjectQueueResult::Perform
                      : InteractableObjectQueueResult::MoveNext;
}

} // namespace

InteractableObjectQueue::InteractableObjectQueue(const List<Vec3>& queuePlaces)
    : ID(Global<QueueIds>().GlobalID++),
      _queuePlaces(queuePlaces.Select([](Vec3 at) { return QueuePlace{.Position = at}; })) {}

bool InteractableObjectQueue::IsAnyPlaceAvailable() const {
    return _queuePlaces.Any([](const QueuePlace& place) { return !place.Occupier; });
}

bool InteractableObjectQueue::IsEmpty() const {
    return _queuePlaces.All([](const QueuePlace& place) { return !place.Occupier; });
}

bool InteractableObjectQueue::TryOccupyQueuePlace(const Handle<Object>& occupier,
                                                  const QueueCallback& queueCallback) {
    const int index = _queuePlaces.FindIndex([](const auto& place) { return !place.Occupier; });
    if (index < 0) return false;
    QueuePlace& place = _queuePlaces[index];
    place.Occupier = occupier;
    place.Callback = queueCallback;
    queueCallback(place.Position, ResultForPlace(index));
    return true;
}

void InteractableObjectQueue::FreeQueuePlace(Handle<Object> occupier, bool isNeedRiseDenied) {
    if (!occupier) return;
    QueuePlace* place =
        _queuePlaces.Find([&](const auto& other) { return other.Occupier == occupier; });
    if (!place) return;
    Vacate(*place, isNeedRiseDenied);
    // While the line closes, a callback may free another place. Moving people up then would put
    // them into places the loop has already passed, and they would not be turned away.
    if (!_closingQueue) RecalculateQueue();
}

void InteractableObjectQueue::CloseQueue() {
    _closingQueue = true;
    for (QueuePlace& place : _queuePlaces) Vacate(place, true);
    _closingQueue = false;
}

// The place is empty before its occupier is told, who may well queue again at once.
void InteractableObjectQueue::Vacate(QueuePlace& place, bool isDenied) {
    DisposeOccupierSubscriptions(std::exchange(place.Occupier, nullptr));
    // Taken out before the call, so that a new occupier's callback, set during it, is not wiped
    // afterwards.
    const QueueCallback callback = std::exchange(place.Callback, nullptr);
    if (isDenied) callback(place.Position, InteractableObjectQueueResult::QueueDenied);
}

void InteractableObjectQueue::RecalculateQueue() {
    // One pass from the front is enough for one gap. When A leaves the line A, B, C, B moves to
    // place 0 and is told to perform; that empties place 1, so C moves there and is told to move
    // on.
    for (int i = 1; i < _queuePlaces.Count(); ++i) {
        QueuePlace& ahead = _queuePlaces[i - 1];
        if (ahead.Occupier) continue;
        const QueueCallback callback = std::exchange(_queuePlaces[i].Callback, nullptr);
        ahead.Occupier = std::exchange(_queuePlaces[i].Occupier, nullptr);
        ahead.Callback = callback;
        callback(ahead.Position, ResultForPlace(i - 1));
    }
}

void InteractableObjectQueue::AddSubscriptionFrom(const Handle<Object>& occupier,
                                                  Shared<IQueueSubscription> subscription) {
    // Kept by occupier, not by place, so the subscriptions stay with a character who moves up.
    _occupierSubscriptions.GetOrAdd(occupier).Add(std::move(subscription));
}

void InteractableObjectQueue::DisposeOccupierSubscriptions(const Handle<Object>& occupier) {
    const List<Shared<IQueueSubscription>> subscriptions = _occupierSubscriptions.GetOr(occupier);
    // Removed from the map before disposal, so a Dispose that leads back here finds nothing to
    // dispose of twice.
    _occupierSubscriptions.Remove(occupier);
    for (const Shared<IQueueSubscription>& subscription : subscriptions) subscription->Dispose();
}

} // namespace Source
