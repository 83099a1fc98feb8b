#include "host/notification_centre.h"
#include "support/host_test.h"

namespace Testing {

using NotificationCentreTest = HostTest;

TEST_F(NotificationCentreTest, DeliversOnceWhatIsDueAndWasNotCancelled) {
    INotifications& centre = Outside<INotifications>();
    List<int> received;
    centre.Received.Add(this, [&](const LocalNotification& due) {
        received.Add(due.Id);
        centre.Cancel(2);
    });
    for (const int id : {1, 2, 3}) {
        centre.Schedule({.Id = id, .FireTime = DateTime::Now().AddHours(id)});
    }

    Pass(TimeSpan::FromHours(2));
    Step(2);
    EXPECT_EQ(received, List<int>{1});
    EXPECT_EQ(centre.StatusOf(1), NotificationStatus::Delivered);
    EXPECT_EQ(centre.StatusOf(2), NotificationStatus::Unknown);
    EXPECT_EQ(centre.StatusOf(3), NotificationStatus::Scheduled);
}

} // namespace Testing
