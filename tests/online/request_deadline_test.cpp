// A backend that takes requests and never answers them.
#include "online/account/api_authorization_service.h"
#include "online/online_test.h"

namespace Testing {
namespace {

using BackendApi::Events::EventUserAuthorized;

class RequestDeadlineTest : public OnlineTest {};

// The sign-up that hangs ends at the transport's deadline, and the login is tried again after the
// usual pause, until the backend answers.
TEST_F(RequestDeadlineTest, ASignUpThatHangsIsTriedAgain) {
    Backend.Hold(SignUpPath);
    Launch();
    const auto authorized = Record<EventUserAuthorized>();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(SignUpPath) == 1; }, 10));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(SignUpPath) == 2; }, 120));
    EXPECT_TRUE(authorized->IsEmpty());

    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 120));
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("API Error");
}

} // namespace
} // namespace Testing
