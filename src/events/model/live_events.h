// Facts and requests about time-limited events and their windows.
#pragma once

#include "core/events/event_base.h"
#include "ui/model/popup_type.h"

namespace Source {

class EventGoalStateViewOrigin;
struct LocationModel;

struct EventLocationEventStarted : EventBase {
    std::string LocationId;
};

struct EventLocationEventFinished : EventBase {
    Shared<Source::LocationModel> LocationModel;
};

// The merge event's window was opened.
struct EventSpecialEventActivated : EventBase {
    std::string EventId;
};

struct EventTokenEventFinished : EventBase {
    std::string EventId;
};

struct EventRequestShowMilestoneEventWindow : EventBase {
    std::string EventId;
    bool IsForce = false;
    bool IsEventExpired = false;
};

struct EventCompleteEventClicked : EventBase {
    std::string LocationId;
    PopupSystem::PopupType PopupType{};
    bool IsLeaderboardEvent = false;
};

struct EventEventWindowTravelClicked : EventBase {
    std::string LocationId;
    PopupSystem::PopupType PopupType{};
};

// The player has named an event location.
struct EventSaveSchoolName : EventBase {
    std::string SchoolName;
};

struct EventBuyPuzzlePiece : EventBase {
    int Id = 0;
};

// Asks for the window of a special event or of an event location. With `IsForce` it opens at once
// rather than through the queue; with `IsActive` the merge event opens its board rather than its
// milestones.
struct EventRequestShowEventWindow : EventBase {
    std::string EventId;
    bool IsForce = false;
    bool IsActive = false;
};

// Claims every reached milestone of a special event; the asking window closes afterwards.
struct EventClaimSpecialEventReward : EventBase {
    std::string EventId;
    PopupSystem::PopupType PopupType{};
    Shared<EventGoalStateViewOrigin> ViewOrigin;
};

struct EventBuyNextPuzzlePieceRequest : EventBase {
    std::string EventId;
};

// A merge order was completed during the merge event.
struct EventCollectMergeEventPoints : EventBase {
    int Points = 0;
};

} // namespace Source
