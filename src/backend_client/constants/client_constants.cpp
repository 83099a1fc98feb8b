#include "backend_client/constants/client_constants.h"

namespace ApiClientSdk::Constants {

namespace {

using Corvane::Domain::Identity::ApplicationType;
using Corvane::Domain::Worker::GameEventId;
using Corvane::Domain::Worker::PlayerProfileFrameId;
using Corvane::Domain::Worker::PlayerProfileIconId;

constexpr int BasicFrameCount = 8;
constexpr int BasicIconCount = 12;

// Made on first use; never changed afterwards.
const GameEventId& EventId(ApplicationType application, const char* eventTypeId) {
    static const Map<std::string, GameEventId> ids{
        {"LocationLE2", {ApplicationType::Quenmark, "LocationLE2"}},
        {"LocationLE4", {ApplicationType::Quenmark, "LocationLE4"}},
        {"LocationLE1", {ApplicationType::Mossburrow, "LocationLE1"}},
        {"ValentinesDay", {ApplicationType::Mossburrow, "ValentinesDay"}},
        {"Easter", {ApplicationType::Mossburrow, "Easter"}}};
    const GameEventId& id = ids.At(eventTypeId);
    if (id.ApplicationType != application) throw StateError("The event id names another game");
    return id;
}

} // namespace

List<std::string> MailboxNotifications::GetAllMailboxNotificationKeys() {
    return {Guilds::MemberRemoved, Guilds::Reward, Guilds::GuildDeleted, PromoCodes::Reward};
}

const GameEventId& GameEvents::Quenmark::FishingEventId() {
    return EventId(ApplicationType::Quenmark, "LocationLE2");
}
const GameEventId& GameEvents::Quenmark::WizardryEventId() {
    return EventId(ApplicationType::Quenmark, "LocationLE4");
}
const GameEventId& GameEvents::Mossburrow::CatCafeEventId() {
    return EventId(ApplicationType::Mossburrow, "LocationLE1");
}
const GameEventId& GameEvents::Mossburrow::ValentinesDayEventId() {
    return EventId(ApplicationType::Mossburrow, "ValentinesDay");
}
const GameEventId& GameEvents::Mossburrow::EasterEventId() {
    return EventId(ApplicationType::Mossburrow, "Easter");
}

List<PlayerProfileFrameId> SocialSettings::DefaultPlayerFrames() {
    List<PlayerProfileFrameId> frames;
    for (int value = 0; value < BasicFrameCount; ++value)
        frames.Add(static_cast<PlayerProfileFrameId>(value));
    return frames;
}

List<PlayerProfileIconId> SocialSettings::DefaultPlayerIcons() {
    List<PlayerProfileIconId> icons{PlayerProfileIconId::None};
    for (int value = 0; value < BasicIconCount; ++value)
        icons.Add(static_cast<PlayerProfileIconId>(value));
    return icons;
}

} // namespace ApiClientSdk::Constants
