// Facts and requests about time-limited events and their windows.
#pragma once

#include "core/events/event_base.h"
#include "ui/model/popup_type.h"

namespace Source {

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

} // namespace Source
