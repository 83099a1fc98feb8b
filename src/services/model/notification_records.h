// The local notifications of the game: their ids, what is sent, and what was handed to the device.
#pragma once

#include "core/prelude.h"

#include <optional>

namespace Corvane::Notifications {

// The value is the device's notification id.
ENGINE_ENUM(NotificationEventType, Day1 = 0, Day7 = 1, Offlinereward = 2, DailyChest = 3, Day3 = 4,
            Day14 = 5, LE1_Offline = 6, LE1_Available = 7, LE1_EventOver = 8, LE2_Available = 9,
            LE2_EventOver = 10, LE2_Offline = 11, Merge_EnergyFull = 12, Merge_ChestOpen = 13,
            LE3_Offline = 14, LE3_Available = 15, LE3_EventOver = 16, Merge_Available = 17,
            Merge_EventOver = 18, LE4_Offline = 19, LE4_Available = 20, LE4_EventOver = 21);

struct NotificationData {
    int Id = 0;
    // Empty takes the application's name.
    std::optional<std::string> Title;
    std::string Text;
    // Local time.
    DateTime Time;
};

// One notification that was handed to the device.
struct NotificationSave {
    void Describe(Fields& fields);

    int Id = 0;
    int InternalId = 0;
    bool Delivered = false;
    DateTime FireTime;
    bool IsClicked = false;
    // The minimum until a delivery is seen.
    DateTime DeliveryTime;
};

} // namespace Corvane::Notifications
