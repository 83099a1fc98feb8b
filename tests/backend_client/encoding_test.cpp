#include "backend_client/encoding/base64.h"
#include "backend_client/encoding/encoders.h"
#include "backend_client/encoding/encryptor.h"
#include "backend_client/logging/logger_service.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::Extensions::Converters;
namespace Logging = ClientServices::Logging;

struct RecordingLogger : ILogger {
    void LogInfo(const std::string& message) override { Lines.Add(message); }
    void LogRequest(const std::string& message) override { Lines.Add(message); }
    void LogResponse(const std::string& message) override { Lines.Add(message); }
    void LogWarning(const std::string& message) override { Lines.Add(message); }
    void LogError(const std::string& message, const std::any&) override { Lines.Add(message); }
    void LogCritical(const std::string& message) override { Lines.Add(message); }

    List<std::string> Lines;
};

class ClientEncodingTest : public EngineTest {
protected:
    ClientEncodingTest() { Logging::SetLogger(Sink); }

    const Shared<RecordingLogger> Sink = Make<RecordingLogger>();
};

TEST_F(ClientEncodingTest, Base64FollowsTheStandard) {
    const Map<std::string, std::string> cases{
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFB", "//77"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    for (const char* text : {"Zg=", "Z===", "Zg=a", "{}{}"})
        EXPECT_THROW(FromBase64(text), FormatError) << text;
}

TEST_F(ClientEncodingTest, ScramblingComesBackAndKeepsItsStoredForm) {
    const Encryptor encryptor("abc-123");
    for (const std::string text : {"abc-123", R"({"Name":"Трактир 🐈 宿"})", "", "  "}) {
        EXPECT_EQ(encryptor.Decrypt(encryptor.Encrypt(text)), text);
    }
    EXPECT_EQ(encryptor.Encrypt(" "), " ");
    EXPECT_EQ(encryptor.Encrypt("{}"), "XSo4Gh88Cl0=");
    EXPECT_TRUE(Sink->Lines.IsEmpty());
    EXPECT_THROW(Encryptor(""), ArgumentError);
}

TEST_F(ClientEncodingTest, TextThatCannotBeUnscrambledIsLoggedAndReturned) {
    const Encryptor encryptor("abc");
    const std::string whole = encryptor.Encrypt("some longer text");
    const Map<std::string, std::string> cases{
        {Encryptor("xyz").Encrypt("text"), "Unexpected prefix"},
        {whole.substr(0, 12), "Unexpected postfix"},
        {R"({"A":10})", "Base64"}};
    for (const auto& [text, problem] : cases) {
        EXPECT_EQ(encryptor.Decrypt(text), text);
        EXPECT_THAT(Sink->Lines.TakeAt(0), testing::HasSubstr(problem));
    }
}

TEST_F(ClientEncodingTest, TheLevelFiltersTheLog) {
    const auto logEverything = [&] {
        Sink->Lines.Clear();
        Logging::Logger()->LogRequest("request");
        Logging::Logger()->LogInfo("info");
        Logging::Logger()->LogError("error", {});
        Logging::Logger()->LogCritical("critical");
        return Join(Sink->Lines, " ");
    };
    EXPECT_EQ(logEverything(), "request info error critical");
    Logging::SetLogLevel(ApiLogLevel::Error);
    Logging::SetLogger(nullptr);
    EXPECT_EQ(logEverything(), "error critical");
}

TEST_F(ClientEncodingTest, NumbersComeBackFromTheirTexts) {
    const UInt64Encoder& plain = Encoding::UInt64();
    EXPECT_EQ(plain.GetString(0), "");
    EXPECT_EQ(plain.GetString(36), (std::string{plain.ToChar(0), plain.ToChar(1)}));
    EXPECT_EQ(Encoding::Int64().GetString(0), "p");
    for (std::int64_t value = -40; value <= 40; ++value) {
        const auto id = static_cast<std::uint64_t>(value);
        EXPECT_EQ(Encoding::Int64().GetValue(Encoding::Int64().GetString(value)), value);
        EXPECT_EQ(Encoding::UserId().GetValue(Encoding::UserId().GetString(id)), id);
    }
    EXPECT_EQ(Encoding::Int64().GetValue(Encoding::Int64().GetString(INT64_MIN)), INT64_MIN);
    for (const char* text : {"", "k3", "K-p"})
        EXPECT_THROW(Encoding::Int64().GetValue(text), ArgumentError);
}

TEST_F(ClientEncodingTest, AGuidBecomesALogin) {
    using namespace GuidToLoginConverter;
    const std::string guid = "00112233-4455-6677-8899-aabbccddeeff";
    EXPECT_TRUE(ToLogin(guid).starts_with(Encoding::Int64().GetString(0x3322110055447766) + "."));
    EXPECT_EQ(ToGuid(ToLogin(guid)), guid);
    EXPECT_THROW(ToLogin("00000000-0000-0000-0000-000000000000"), ArgumentError);
    EXPECT_THROW(ToGuid("3p"), ArgumentError);
}

} // namespace
} // namespace Testing
