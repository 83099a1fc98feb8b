/*
 * Maps kinds of event to the popups that present them, and ties listeners to the event state of
 * one location item. The mappings are plain switches without state. The bookkeeper passes each
 * listener on to the item and also records it, because `Dispose` can only take off what the lists
 * still hold.
 */
#include "events/model/event_utils.h"

#include "world/model/global_location_item.h"

namespace Source {

namespace EventUtils {

PopupType GetFinishedEventPopupType(LocationType type) {
    switch (type) {
    case LocationType::BreweryEvent: return PopupType::BreweryEventFinishedWindow;
    case LocationType::FishingEvent: return PopupType::FishingEventFinishedWindow;
    case LocationType::ChocolateEvent: return PopupType::ChocolateEventFinishedWindow;
    case LocationType::WizardryEvent: return PopupType::WizardryEventFinishedWindow;
    default: return PopupType::None;
    }
}

// Gives the window of a running location event, whereas the function above gives the one for its
// end. A location that is not an event falls through to `None`.
PopupType GetEventPopupTypeByLocationType(LocationType type) {
    switch (type) {
    case LocationType::BreweryEvent: return PopupType::BreweryLocationEventWindow;
    case LocationType::FishingEvent: return PopupType::FishingLocationEventWindow;
    case LocationType::ChocolateEvent: return PopupType::ChocolateLocationEventWindow;
    case LocationType::WizardryEvent: return PopupType::WizardryLocationEventWindow;
    default: return PopupType::None;
    }
}

PopupType GetTokenEventWindowPopupType(SpecialEventType type) {
    switch (type) {
    case SpecialEventType::Solvenday: return PopupType::SolvendayWindow;
    case SpecialEventType::ChristmasPuzzle: return PopupType::ChristmasPuzzleEventWindow;
    case SpecialEventType::MergeEvent: return PopupType::MergeWindow;
    case SpecialEventType::ValentineDay: return PopupType::ValentineDayWindow;
    case SpecialEventType::HalloweenEvent: return PopupType::HalloweenEventWindow;
    default: return PopupType::None;
    }
}

// The names are easy to mix up for Solvenday: `SolvendayEventWindow` is its milestone window,
// while `SolvendayWindow` is the main one returned above.
PopupType GetTokenEventMilestoneWindowPopupType(SpecialEventType type) {
    switch (type) {
    case SpecialEventType::Solvenday: return PopupType::SolvendayEventWindow;
    case SpecialEventType::ChristmasPuzzle: return PopupType::ChristmasPuzzleMilestoneWindow;
    case SpecialEventType::MergeEvent: return PopupType::MergeEventMilestonePopup;
    case SpecialEventType::ValentineDay: return PopupType::ValentineDayMilestoneWindow;
    case SpecialEventType::HalloweenEvent: return PopupType::HalloweenEventMilestoneWindow;
    default: return PopupType::None;
    }
}

// The token events end in their milestone window; only the merge event has a window of its own.
PopupType GetTokenEventFinishedWindowPopupType(SpecialEventType type) {
    // The merge event must be caught before the fallback, which would otherwise give
    // `MergeEventMilestonePopup`. `LocationEvent` passes through to the fallback and comes out as
    // `None`.
    if (type == SpecialEventType::MergeEvent) return PopupType::MergeEventFinishedWindow;
    return GetTokenEventMilestoneWindowPopupType(type);
}

} // namespace EventUtils

// The item must not be null, as the methods use it without a check. Holding it shared keeps it
// alive for as long as listeners may have to be removed from it.
GlobalLocationItemSubscribeUtils::GlobalLocationItemSubscribeUtils(
    Shared<GlobalLocationItem> locationItem)
    : _locationItem(std::move(locationItem)) {}

const std::string& GlobalLocationItemSubscribeUtils::LocationId() const {
    return _locationItem->LocationId;
}

// Keeps the very action that was added, since `Dispose` hands it back to `RemoveListener`.
// Subscribing the same action twice records it twice.
void GlobalLocationItemSubscribeUtils::SubscribeToEventLocationLeftSeconds(
    const Action<float>& action) {
    _locationItem->EventLocationLeftSeconds.AddListener(action, true);
    _leftSecondsListeners.Add(action);
}

void GlobalLocationItemSubscribeUtils::SubscribeToIsEventLocationRunning(
    const Action<bool>& action) {
    _locationItem->IsEventLocationRunning.AddListener(action, true);
    // Kept apart from the visibility listeners although both take a `bool`, because each list is
    // removed from a different variable.
    _runningListeners.Add(action);
}

void GlobalLocationItemSubscribeUtils::SubscribeToIsEventLocationVisible(
    const Action<bool>& action) {
    _locationItem->IsEventLocationVisible.AddListener(action, true);
    _visibleListeners.Add(action);
}

// Takes the listeners off first and clears the lists afterwards, so a second call finds nothing to
// remove. The item itself is kept, so `LocationId` still works and new listeners can be added.
void GlobalLocationItemSubscribeUtils::Dispose() {
    for (const auto& action : _leftSecondsListeners)
        _locationItem->EventLocationLeftSeconds.RemoveListener(action);
    for (const auto& action : _runningListeners)
        _locationItem->IsEventLocationRunning.RemoveListener(action);
    for (const auto& action : _visibleListeners)
        _locationItem->IsEventLocationVisible.RemoveListener(action);
    _leftSecondsListeners.Clear();
    _runningListeners.Clear();
    _visibleListeners.Clear();
}

} // namespace Source
