// Real-looking messages of each area, read and written back.
#include "backend_client/records/identity.h"
#include "backend_client/records/read_back.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;

class RecordSamplesTest : public EngineTest {};

TEST_F(RecordSamplesTest, TokenAndSignUpAnswers) {
    const auto token = ReadBack<Identity::TokenViewModel>(
        R"({"access_token":"eyJ.a.b","EncodedUserId":81234567890,"AppVersion":"1.4.0",)"
        R"("IsTestUser":true})");
    EXPECT_EQ(token.AccessToken, "eyJ.a.b");
    // 81234567890 is beyond the 32-bit range, so the identifier needs a 64-bit member to survive
    // the round trip.
    EXPECT_EQ(token.EncodedUserId, 81234567890);
    EXPECT_TRUE(token.IsTestUser);

    // The sign-up answer starts with the same four members as the token answer, and Login and
    // Password follow. ReadBack holds the record to that order.
    const auto signUp = ReadBack<Identity::SignUpViewModel>(
        R"({"access_token":"eyJ.c.d","EncodedUserId":5,"AppVersion":null,"IsTestUser":false,)"
        R"("Login":"q_7f3a","Password":"Zx8-k"})");
    EXPECT_EQ(signUp.Login, "q_7f3a");
    EXPECT_EQ(signUp.Password, "Zx8-k");
    EXPECT_EQ(signUp.AccessToken, "eyJ.c.d");
}

TEST_F(RecordSamplesTest, ApiMapAndProviderLinks) {
    // The two chat addresses are null in the text and must come back as null, not as empty strings
    // or missing members.
    const auto map = ReadBack<Balancer::ApiMapViewModel>(
        R"({"Balancer":"https://lb.example","Identity":"https://id.example",)"
        R"("Master":"https://bo.example","Workers":[{"Uri":"https://w1.example","Weight":3},)"
        R"({"Uri":"https://w2.example","Weight":1}],"ChatWebApi":null,"ChatSocket":null})");
    EXPECT_EQ(map.Workers->Count(), 2);

    Identity::ChangeProviderAccountEditModel unlink;
    unlink.ProviderId = "g-123";
    unlink.Type = Identity::ProviderAccountType::Google;
    // Members left unset are still written, as null, and the provider type goes out as its number,
    // 1 for Google.
    EXPECT_EQ(ToWireText(unlink), R"({"ProviderId":"g-123","Type":1,"PlayerName":null,)"
                                  R"("TeamId":null,"GameId":null})");
}

} // namespace
} // namespace Testing
