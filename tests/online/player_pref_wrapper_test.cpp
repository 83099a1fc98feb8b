/*
 * Compares what the preference wrappers answer with what the store itself holds, for writes,
 * clearing and integers read as flags.
 */
#include "engine/platform/preferences.h"
#include "online/preferences/player_pref_wrapper.h"
#include "support/host_test.h"

namespace Testing {

using PlayerPrefWrapperTest = HostTest;

// The join ends the write before the checks, so the missing key shows a deferred store write,
// which Step() carries out.
TEST_F(PlayerPrefWrapperTest, AValueSetOnAnotherThreadReachesTheStoreOnTheMainOne) {
    BackendApi::StringPlayerPrefWrapper login("LoginKey");
    std::thread([&] { login.SetValue("guest"); }).join();
    EXPECT_EQ(login.Value(), "guest");
    EXPECT_FALSE(Outside<IPreferences>().HasKey("LoginKey"));
    Step();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "guest");

    // Called on the test's own thread, Clear removes the key with no Step between.
    login.Clear();
    EXPECT_EQ(login.Value(), "");
    EXPECT_FALSE(Outside<IPreferences>().HasKey("LoginKey"));
}

// -1 tells a test for positive from one for nonzero.
TEST_F(PlayerPrefWrapperTest, OnlyAPositiveNumberIsTrue) {
    for (const int stored : {5, 0, -1}) {
        Outside<IPreferences>().SetInt("Flag", stored);
        EXPECT_EQ(BackendApi::BooleanPlayerPrefWrapper("Flag").Value(), stored > 0);
    }
}

} // namespace Testing
