/*
 * Binds the two static bus faces to one shared pair of buses and to the frame loop's playing
 * state. Tokens are numbered from one counter for all buses, so a token offered to both buses is
 * acted on only by its issuer.
 */
#include "core/events/buses.h"

#include "core/scene/coroutine_helper.h"
#include "engine/scene/frame_loop.h"

namespace Source {

namespace {

struct Buses {
    EventBus Services;
    EventBus Views;
};

} // namespace

EventBus& ServiceEventBus::Bus() { return Global<Buses>().Services; }
bool ServiceEventBus::IsPlaying() { return FrameLoop::Current().IsPlaying(); }

void ServiceEventBus::Start(Routine publication) {
    CoroutineHelper::Coroutine(Owner::Everlasting(), std::move(publication));
}

void ServiceEventBus::Unsubscribe(const SubscriptionToken& token) { Bus().Unsubscribe(token); }

void ServiceEventBus::Unsubscribe(const List<SubscriptionToken>& collection) {
    for (const SubscriptionToken& token : collection) Unsubscribe(token);
}

EventBus& ViewEventBus::Bus() { return Global<Buses>().Views; }
bool ViewEventBus::IsPlaying() { return FrameLoop::Current().IsPlaying(); }

void ViewEventBus::Unsubscribe(const SubscriptionToken& token) {
    if (IsPlaying()) Bus().Unsubscribe(token);
}

void ViewEventBus::Unsubscribe(const List<SubscriptionToken>& collection) {
    for (const SubscriptionToken& token : collection) Unsubscribe(token);
}

SubscriptionToken Subscriptions::Add(const SubscriptionToken& token) {
    // Subscribing an empty action yields an empty token, which is returned but not kept.
    if (token) _tokens.Add(token);
    return token;
}

void Subscriptions::Release() {
    // The list is emptied first, so a second call finds nothing. It does not record which bus
    // issued a token, hence both are asked.
    const List<SubscriptionToken> tokens = std::exchange(_tokens, {});
    ServiceEventBus::Unsubscribe(tokens);
    ViewEventBus::Unsubscribe(tokens);
}

} // namespace Source
