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
    const std::scoped_lock lock(_subscriptionsLock);
    List<Subscription>& subscriptions = _subscriptions.GetOrAdd(type);
    subscriptions.RemoveAll([](const Subscription& subscription) { return !subscription.Handler; });
    subscriptions.Add({++Global<IssuedTokens>().Last, action});
    return {subscriptions.Last().Token, type};
}

void EventBus::Unsubscribe(const SubscriptionToken& token) {
    const std::scoped_lock lock(_subscriptionsLock);
    if (List<Subscription>* subscriptions = _subscriptions.Find(token.EventItemType)) {
        subscriptions->RemoveAll(
            [&](const Subscription& other) { return other.Token == token.Token; });
    }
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
    const List<Subscription>* subscriptions = _subscriptions.Find(type);
    if (!subscriptions) return std::nullopt;
    const auto found =
        std::ranges::lower_bound(subscriptions->Std(), token, {}, &Subscription::Token);
    return found == subscriptions->Std().end() ? std::nullopt : std::optional(*found);
}

} // namespace Source
