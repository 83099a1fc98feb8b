#include "core/events/event_bus.h"

#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "engine/base/process.h"

#include <atomic>

namespace Source {

namespace {

constexpr std::int64_t SliceMilliseconds = 15;

// Shared by all buses, so that a token means nothing to a bus that did not issue it.
struct IssuedTokens {
    std::atomic<std::uint64_t> Last = 0;
};

void Deliver(const AnyAction& handler, const void* eventItem) {
    Guarded([&] { handler.Invoke(&eventItem); });
}

} // namespace

SubscriptionToken EventBus::Subscribe(std::type_index type, const AnyAction& action) {
    if (!action) return {};
    List<Subscription> dropped;
    const std::scoped_lock lock(_subscriptionsLock);
    Subscribers& subscribers = _subscriptions.GetOrAdd(type);
    List<Subscription>& subscriptions = subscribers.Items;
    // Handlers that were removed or whose owner is gone go whenever the list has doubled, so that a
    // long list costs little more to join than a short one.
    if (subscriptions.Count() >= subscribers.SweepAt) {
        constexpr int fewest = 8;
        for (Subscription& subscription : subscriptions) {
            if (!subscription.Handler) dropped.Add(std::exchange(subscription, {}));
        }
        subscriptions.RemoveAll(
            [](const Subscription& subscription) { return !subscription.Token; });
        subscribers.SweepAt = std::max(2 * subscriptions.Count(), fewest);
    }
    if (ListenerRepeats* watch = ListenerRepeats::Watching()) {
        const bool isRepeat = subscriptions.Any(
            [&](const Subscription& other) { return action.IsRepeatOf(other.Handler); });
        if (isRepeat) watch->Found.push_back(action.Describe());
    }
    subscriptions.Add({++Global<IssuedTokens>().Last, action});
    return {subscriptions.Last().Token, type};
}

// The entry keeps its place without a handler until the next sweep: a walk passes over it, and
// nothing behind it moves.
void EventBus::Unsubscribe(const SubscriptionToken& token) {
    AnyAction removed;
    const std::scoped_lock lock(_subscriptionsLock);
    Subscribers* subscribers = _subscriptions.Find(token.EventItemType);
    if (!subscribers) return;
    std::vector<Subscription>& subscriptions = subscribers->Items.Std();
    const auto found =
        std::ranges::lower_bound(subscriptions, token.Token, {}, &Subscription::Token);
    if (found != subscriptions.end() && found->Token == token.Token)
        removed = std::exchange(found->Handler, {});
}

void EventBus::Publish(std::type_index type, const void* eventItem) {
    for (auto next = FirstFrom(type, 0); next; next = FirstFrom(type, next->Token + 1)) {
        Deliver(next->Handler, eventItem);
    }
}

Routine EventBus::PublishInSlices(std::type_index type, std::shared_ptr<const void> eventItem,
                                  Action<> endAction) {
    const std::uint64_t lastToken = Global<IssuedTokens>().Last;
    Stopwatch slice;
    for (auto next = FirstFrom(type, 0); next && next->Token <= lastToken;
         next = FirstFrom(type, next->Token + 1)) {
        Deliver(next->Handler, eventItem.get());
        if (slice.ElapsedMilliseconds() <= SliceMilliseconds) continue;
        slice.Restart();
        co_await EndOfFrame();
    }
    endAction();
}

std::optional<EventBus::Subscription> EventBus::FirstFrom(std::type_index type,
                                                          std::uint64_t token) {
    const std::scoped_lock lock(_subscriptionsLock);
    const Subscribers* subscribers = _subscriptions.Find(type);
    if (!subscribers) return std::nullopt;
    const std::vector<Subscription>& subscriptions = subscribers->Items.Std();
    const auto found = std::ranges::lower_bound(subscriptions, token, {}, &Subscription::Token);
    return found == subscriptions.end() ? std::nullopt : std::optional(*found);
}

} // namespace Source
