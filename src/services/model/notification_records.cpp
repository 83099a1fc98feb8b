/*
 * Maps the record of one notification to its saved fields.
 */
#include "services/model/notification_records.h"

#include "engine/data/codec.h"

namespace Corvane::Notifications {

void NotificationSave::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, InternalId);
    // Saved as "Status", unlike the member's name; changing the key would lose the value in
    // existing saves.
    fields("Status", Delivered);
    fields("FireTime", FireTime);
    fields("Clicked", IsClicked);
    fields("DeliveryTime", DeliveryTime);
}

} // namespace Corvane::Notifications
