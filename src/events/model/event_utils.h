// Which window belongs to which kind of event, and a bookkeeper of listeners on one location's
// event state.
#pragma once

#include "events/model/special_event_type.h"
#include "ui/model/popup_type.h"
#include "world/model/location_type.h"

namespace Source {

struct GlobalLocationItem;

// Every kind without a window of that sort gives `None`.
namespace EventUtils {

PopupType GetFinishedEventPopupType(LocationType type);
PopupType GetEventPopupTypeByLocationType(LocationType type);
PopupType GetTokenEventWindowPopupType(SpecialEventType type);
PopupType GetTokenEventMilestoneWindowPopupType(SpecialEventType type);
PopupType GetTokenEventFinishedWindowPopupType(SpecialEventType type);

} // namespace EventUtils

// Each listener runs at once with the current value; `Dispose` takes them all off again.
class GlobalLocationItemSubscribeUtils : public Object {
public:
    explicit GlobalLocationItemSubscribeUtils(Shared<GlobalLocationItem> locationItem);

    const std::string& LocationId() const;
    void SubscribeToEventLocationLeftSeconds(const Action<float>& action);
    void SubscribeToIsEventLocationRunning(const Action<bool>& action);
    void SubscribeToIsEventLocationVisible(const Action<bool>& action);
    void Dispose();

private:
    Shared<GlobalLocationItem> _locationItem;
    List<Action<float>> _leftSecondsListeners;
    List<Action<bool>> _runningListeners;
    List<Action<bool>> _visibleListeners;
};

} // namespace Source
