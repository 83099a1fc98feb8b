#include "host/notification_centre.h"
#include "host/storage/data_folder.h"
#include "support/host_test.h"

#include <filesystem>

#include <sys/stat.h>

namespace Testing {

namespace fs = std::filesystem;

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

// The list of what is pending is only ever written, never read back: whatever stands in its place
// with the game closed (a folder, a pipe, a link to a device or to a folder) gives way to the next
// list, with nothing logged as an error, rather than refuse every write from then on.
TEST_F(NotificationCentreTest, AnythingInTheListsPlaceGivesWayToTheNextList) {
    const std::string list =
        DataPath(".harthold/" + std::string(Host::DataFolder::NotificationsName));
    const std::string folder = DataPath("elsewhere");
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"a folder", [&] { fs::create_directories(list + "/inside"); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(list.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", list); }},
        {"a link to a folder",
         [&] {
             fs::create_directories(folder);
             fs::create_directory_symlink(folder, list);
         }},
    };
    int id = 0;
    for (const auto& [name, damage] : ways) {
        SCOPED_TRACE(name);
        Quit([&] {
            fs::remove_all(list);
            damage();
        });
        Outside<INotifications>().Schedule(
            {.Id = ++id, .Title = "Come back", .FireTime = DateTime::Now().AddHours(1)});
        const bool isAFile = fs::is_regular_file(fs::symlink_status(list));
        EXPECT_THAT(isAFile ? Files::Read(list).value_or("") : "no list",
                    testing::HasSubstr("Come back"));
        EXPECT_EQ(Logged.TakeErrors(""), 0);
    }
    EXPECT_TRUE(fs::is_directory(folder)) << "the folder a link led to is gone";
}

} // namespace Testing
