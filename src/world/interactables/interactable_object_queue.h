// A waiting line: a row of standing places in front of one or several points.
#pragma once

#include "world/model/interactable_types.h"

namespace Source {

// Something that lasts only while a character stands in a line.
class IQueueSubscription {
public:
    virtual ~IQueueSubscription() = default;
    virtual void Dispose() = 0;
};

class InteractableObjectQueue : public Object {
public:
    // Tells a waiting character where to stand and what to do there.
    using QueueCallback = Action<Vec3, InteractableObjectQueueResult>;

    // The head comes first.
    explicit InteractableObjectQueue(const List<Vec3>& queuePlaces);

    bool IsAnyPlaceAvailable() const;
    bool IsEmpty() const;
    Vec3 GetLastQueuePlacePosition() const { return _queuePlaces.Last().Position; }

    // Takes the first free place and calls back at once. False when the line is full.
    bool TryOccupyQueuePlace(const Handle<Object>& occupier, const QueueCallback& queueCallback);
    // Those behind move up, and are told.
    void FreeQueuePlace(Handle<Object> occupier, bool isNeedRiseDenied);
    // Turns everyone away.
    void CloseQueue();

    void AddSubscriptionFrom(const Handle<Object>& occupier,
                             Shared<IQueueSubscription> subscription);
    void DisposeOccupierSubscriptions(const Handle<Object>& occupier);

    const int ID;

private:
    struct QueuePlace {
        Vec3 Position;
        QueueCallback Callback;
        Handle<Object> Occupier;
    };

    void Vacate(QueuePlace& place, bool isDenied);
    void RecalculateQueue();

    List<QueuePlace> _queuePlaces;
    Map<Handle<Object>, List<Shared<IQueueSubscription>>> _occupierSubscriptions;
    bool _closingQueue = false;
};

} // namespace Source
