/*
 * Plays the game's mailbox check against a scripted backend and counts what reached it. A test
 * replaces the empty mailbox that `OnlineTest` sets up, and must do so before the launch, since
 * the poll soon follows the login. It then runs the game past `LoginPollSeconds` and compares the
 * count of requests on each path with what the window shows.
 */
#include "online/api_inbox_service.h"
#include "online/online_test.h"
#include "online/settings/backend_api_settings.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

using BackendApi::ApiInboxService;

const WindowSample CheaterDetected(PopupType::ConfirmWindow, "CheaterDetected",
                                   [] { return ApiInboxService::CheaterDetectedWindowArgs(); });

// `MailTo("42")` gives "/w/api/v1/mailbox/42/read", the path whose requests count as marking mail
// 42 read.
std::string MailTo(const std::string& path) { return Format("{0}/{1}/read", MailboxPath, path); }

class MailboxTest : public OnlineTest {
protected:
    MailboxTest() {
        for (const int id : {42, 43, 44, 45, 46}) Backend.On(MailTo(std::to_string(id)), 204, "");
    }
    // Sums over the same five ids that the constructor routes. Mails with other ids are not
    // counted here, so a test that uses them has to count its own.
    int ReadRequests() const {
        int count = 0;
        for (const int id : {42, 43, 44, 45, 46})
            count += Backend.CountOf(MailTo(std::to_string(id)));
        return count;
    }
};

// Mail 42 has its English subject second, so a match must go by language and not by position. Mail
// 43 differs in case, 44 has the text in German only and 45 has no subject, which leaves 42 and
// 46: two reads.
TEST_F(MailboxTest, OnlyTheEnglishModerationNoticeIsMarkedReadAndShown) {
    Backend.On(MailboxPath, 200, R"([
        {"Id": 42, "Subject": [{"LanguageKey": "DE", "Value": "Betrug"},
                               {"LanguageKey": "EN", "Value": "CheaterDetected"}]},
        {"Id": 43, "Subject": [{"LanguageKey": "EN", "Value": "cheaterdetected"}]},
        {"Id": 44, "Subject": [{"LanguageKey": "DE", "Value": "CheaterDetected"}]},
        {"Id": 45, "Subject": null},
        {"Id": 46, "Subject": [{"LanguageKey": "EN", "Value": "CheaterDetected"}]}])");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::ConfirmWindow); },
                         ApiInboxService::LoginPollSeconds + 5));
    // Runs on after the window shows, so that a late read of 43, 44 or 45 would still be counted.
    RunFor(1);
    EXPECT_EQ(Backend.CountOf(MailTo("42")), 1);
    EXPECT_EQ(Backend.CountOf(MailTo("46")), 1);
    EXPECT_EQ(ReadRequests(), 2);
    Play("expect-text Unusual activity");
    EXPECT_EQ(Play("tree").find("ConfirmWindow/Panel/Buttons/No"), std::string::npos);
    EXPECT_EQ(Backend.RequestsTo(MailboxPath)[0].Method, "GET");

    // One button, which only closes it.
    Play("tap Yes");
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    RunFor(ApiInboxService::LoginPollSeconds * 2);
    // Two more poll periods bring no second request: the mailbox is asked once.
    EXPECT_EQ(Backend.CountOf(MailboxPath), 1);
}

// A mailbox full of moderation notices costs a few requests, not one per notice; the rest stay
// unread.
TEST_F(MailboxTest, AMailboxFullOfNoticesCostsAFewRequests) {
    std::string notices;
    // Ids 1000 to 1299 make 300 notices. Each needs its own route, as the constructor covers only
    // 42 to 46.
    for (int id = 1000; id < 1300; ++id) {
        Backend.On(MailTo(std::to_string(id)), 204, "");
        notices += Format(
            R"({0}{{"Id": {1}, "Subject": [{{"LanguageKey": "EN", "Value": "CheaterDetected"}}]}})",
            id > 1000 ? "," : "", id);
    }
    Backend.On(MailboxPath, 200, "[" + notices + "]");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::ConfirmWindow); },
                         ApiInboxService::LoginPollSeconds + 5));
    RunFor(2);
    int reads = 0;
    for (int id = 1000; id < 1300; ++id) reads += Backend.CountOf(MailTo(std::to_string(id)));
    EXPECT_EQ(reads, ApiInboxService::MostNoticesARun);
    EXPECT_EQ(Backend.CountOf(MailTo("1000")), 1);
    Play("expect-text Unusual activity");
}

// A mailbox longer than its mails can need is refused as unreadable, whatever it holds.
TEST_F(MailboxTest, AMailboxLongerThanItsMailsCanNeedIsNotRead) {
    // The first mail is a real notice: if the body were read, the window would show and 42 would
    // be marked read.
    std::string mails =
        R"({"Id": 42, "Subject": [{"LanguageKey": "EN", "Value": "CheaterDetected"}]})";
    for (int id = 0; id < 9000; ++id)
        mails += Format(
            R"(,{{"Id": {0}, "Subject": [{{"LanguageKey": "EN", "Value": "News of the week, with all that happened"}}], "Body": null}})",
            100000 + id);
    // Each filler mail takes about 118 bytes, so 9000 of them make some 1,062,000, just over 1 MiB
    // (1,048,576). Shortening the filler text can fail here.
    ASSERT_GT(mails.size(), 1u << 20);
    Backend.On(MailboxPath, 200, "[" + mails + "]");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(MailboxPath) == 1; },
                         ApiInboxService::LoginPollSeconds + 5));
    RunFor(2);
    EXPECT_EQ(ReadRequests(), 0);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_GE(Logged.TakeErrors("Request error"), 1);
    Logged.TakeErrors("");
}

TEST_F(MailboxTest, TheMailboxWaitsForALateLoginAndAFailureIsNotRetried) {
    Backend.On(MailboxPath, 500, "down");
    // Held before the start, so that the sign-up cannot be answered early. `LaunchAndLogIn` would
    // not do here, as it throws when no login comes.
    Backend.Hold(SignUpPath);
    StartGame();
    // Past the mailbox's polls, within the sign-up's deadline.
    RunFor(15);
    EXPECT_EQ(Backend.CountOf(MailboxPath), 0);
    Backend.Release(SignUpPath);
    // On a slow machine the held sign-up may reach its deadline first, and is tried again.
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(MailboxPath) == 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec +
                             ApiInboxService::LoginPollSeconds + 1));
    RunFor(ApiInboxService::LoginPollSeconds * 2);
    EXPECT_EQ(Backend.CountOf(MailboxPath), 1);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(ReadRequests(), 0);
    // The counts returned are not checked.
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("ResponseCode = 500");
    Logged.TakeErrors("ResponseCode = 904");
}

} // namespace
} // namespace Testing
