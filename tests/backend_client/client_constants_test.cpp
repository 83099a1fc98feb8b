/*
 * Checks constants of the backend SDK: the mailbox keys, the ids of game events and the default
 * profile pictures. The keys are handed out as a new list each time and the event ids as
 * references to one shared object, and the first two tests hold them to that.
 */
#include "backend_client/constants/client_constants.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace ApiClientSdk::Constants;
using namespace Corvane::Domain::Identity;
using namespace Corvane::Domain::Worker;

class ClientConstantsTest : public EngineTest {};

TEST_F(ClientConstantsTest, MailKeysComeFreshAndWithoutTheCheaterNotice) {
    List<std::string> keys = MailboxNotifications::GetAllMailboxNotificationKeys();
    EXPECT_EQ(keys, (List<std::string>{"GuildMemberRemoved", "GuildReward", "GuildDeleted",
                                       "PromoCodeReward"}));
    // Emptying the caller's list must not reach the next caller: the second call still gives 4
    // keys.
    keys.Clear();
    EXPECT_EQ(MailboxNotifications::GetAllMailboxNotificationKeys().Count(), 4);
}

TEST_F(ClientConstantsTest, EventIdsAreMadeOnceAndShared) {
    const GameEventId& fishing = GameEvents::Quenmark::FishingEventId();
    // The addresses are compared, not the values: a second call has to return the same object.
    EXPECT_EQ(&fishing, &GameEvents::Quenmark::FishingEventId());
    EXPECT_EQ(fishing, (GameEventId{ApplicationType::Quenmark, "LocationLE2"}));
    EXPECT_EQ(GameEvents::Quenmark::WizardryEventId().EventTypeId, "LocationLE4");
    EXPECT_EQ(GameEvents::Mossburrow::EasterEventId().ApplicationType, ApplicationType::Mossburrow);
}

TEST_F(ClientConstantsTest, ProfileDefaultsAreTheBasicOnesInValueOrder) {
    const List<PlayerProfileFrameId> frames = SocialSettings::DefaultPlayerFrames();
    ASSERT_EQ(frames.Count(), 8);
    EXPECT_EQ(frames.First(), PlayerProfileFrameId::Frame1);
    EXPECT_EQ(frames.Last(), PlayerProfileFrameId::Frame8);
    const List<PlayerProfileIconId> icons = SocialSettings::DefaultPlayerIcons();
    ASSERT_EQ(icons.Count(), 13);
    // None counts as one of the 13 icons and comes first.
    EXPECT_EQ(icons[0], PlayerProfileIconId::None);
    EXPECT_EQ(icons[1], PlayerProfileIconId::Man);
    EXPECT_EQ(icons.Last(), PlayerProfileIconId::Unicorn);
}

} // namespace
} // namespace Testing
