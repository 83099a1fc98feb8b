/*
 * Pins down how records become JSON text or form fields and how JSON is read back. SampleRecord
 * gathers the member types in one place, and ZeroSample is the text of its default state, used
 * both as expected output and as input. Around these, the tests fix the text forms of times,
 * spans, guids and versions, the matching of member names, and the treatment of nulls and
 * enumerations. The last part covers behaviour that sits on the records themselves: validation
 * answers, condition checks, event id equality and protection marks.
 */
#include "backend_client/records/form_fields.h"
#include "backend_client/records/identity.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using Global::ErrorCode;
using Master::ComparisonType;

// Every kind of member, so that one round trip covers the type table.
struct SampleRecord {
    static constexpr bool IsWireRecord = true;
    // Gives each member its wire name, and the order of these calls is the order in the written
    // text. A member added to the struct but not listed here would never reach the wire, and
    // moving a call breaks the exact texts below.
    void Describe(Fields& fields) {
        fields("Name", Name);
        fields("Count", Count);
        fields("Big", Big);
        fields("Ratio", Ratio);
        fields("Precise", Precise);
        fields("Flag", Flag);
        fields("When", When);
        fields("Span", Span);
        fields("Id", Id);
        fields("Maybe", Maybe);
        fields("Items", Items);
        fields("Code", Code);
        fields("Inner", Inner);
        fields("Anything", Anything);
    }

    WireText Name;
    int Count = 0;
    std::int64_t Big = 0;
    float Ratio = 0;
    double Precise = 0;
    bool Flag = false;
    DateTime When;
    TimeSpan Span;
    Guid Id;
    // Maybe, Items and Inner can be absent, and an absent one is written as null. That is a
    // different state from a zero or an empty list.
    std::optional<int> Maybe;
    WireList<int> Items;
    ErrorCode Code{};
    std::optional<Balancer::ApiRootEndpoint> Inner;
    Json Anything;
};

// Floating zeros keep a decimal part, so 0.0 differs from the integer 0. The default time is the
// first day of year 1 without a Z, because its kind is unspecified.
constexpr std::string_view ZeroSample =
    R"({"Name":null,"Count":0,"Big":0,"Ratio":0.0,"Precise":0.0,"Flag":false,)"
    R"("When":"0001-01-01T00:00:00","Span":"00:00:00",)"
    R"("Id":"00000000-0000-0000-0000-000000000000","Maybe":null,"Items":null,"Code":0,)"
    R"("Inner":null,"Anything":null})";

class WireRulesTest : public EngineTest {};

TEST_F(WireRulesTest, ZeroRecordWritesEveryMemberWithNulls) {
    EXPECT_EQ(ToWireText(SampleRecord{}), ZeroSample);
}

TEST_F(WireRulesTest, FilledRecordComesBackUnchanged) {
    SampleRecord record;
    record.Name = "Bär \"inn\"";
    record.Count = -7;
    // This is 2^53 + 1, the first whole number a double cannot hold. If the value passed through a
    // double on the way, it would come back ending in 992.
    record.Big = 9'007'199'254'740'993;
    // Must be written with the shortest digits that identify the float. Widened to double first,
    // it would print as 0.10000000149011612.
    record.Ratio = 0.1f;
    record.Precise = 2.5;
    record.Flag = true;
    // A TimeSpan counts ticks of 100 nanoseconds, so 5,000,000 ticks are half a second and the
    // text ends in 00.5. The sum must also keep the Utc kind, or the Z would be lost.
    record.When = DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc) + TimeSpan{5'000'000};
    record.Span = TimeSpan::Of(2, 0, 0, 0);
    // Parsing accepts upper-case digits, while writing gives lower case.
    record.Id = *Guid::Parse("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    record.Maybe = 3;
    // A list that is present but empty is written as [], not as null.
    record.Items = List<int>{};
    record.Code = static_cast<ErrorCode>(120);
    record.Inner = Balancer::ApiRootEndpoint{"https://w1", 5};
    record.Anything = Json::Parse(R"({"a":[1,"b",null]})");

    const std::string text = ToWireText(record);
    EXPECT_EQ(text, R"({"Name":"Bär \"inn\"","Count":-7,"Big":9007199254740993,"Ratio":0.1,)"
                    R"("Precise":2.5,"Flag":true,"When":"2026-05-01T12:00:00.5Z",)"
                    R"("Span":"2.00:00:00","Id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",)"
                    R"("Maybe":3,"Items":[],"Code":120,"Inner":{"Uri":"https://w1","Weight":5},)"
                    R"("Anything":{"a":[1,"b",null]}})");
    const SampleRecord back = *FromWireText<SampleRecord>(text);
    // The struct defines no equality, so the two records are compared through their texts.
    EXPECT_EQ(ToWireText(back), text);
    EXPECT_EQ(back.When.Kind(), DateTimeKind::Utc);
    // The first operand tells an empty list from an absent one; the second would have nothing to
    // look at if the list had come back absent.
    EXPECT_TRUE(back.Items && back.Items->IsEmpty());
}

TEST_F(WireRulesTest, TimesAndSpansTakeTheirWireForms) {
    const struct {
        DateTime Time;
        std::string Text;
    } times[] = {
        {DateTime(2024, 5, 1, 12, 0, 0), "2024-05-01T12:00:00"},
        {DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc), "2024-05-01T12:00:00Z"},
        {DateTime(2024, 5, 1, 12, 0, 0) + TimeSpan{5'000'000}, "2024-05-01T12:00:00.5"},
        {DateTime::UnixEpoch().WithKind(DateTimeKind::Unspecified), "1970-01-01T00:00:00"},
    };
    for (const auto& [time, text] : times) {
        EXPECT_EQ(time.ToIso8601(), text);
        // The kind is checked as well, since the first two rows hold the same clock time and
        // differ only in the Z.
        EXPECT_EQ(DateTime::Parse(text)->Kind(), time.Kind()) << text;
    }
    // Days stand before a dot and the sign before everything. -15,000,000 ticks are -1.5 seconds,
    // and the fraction is padded to seven digits, unlike the trimmed .5 of a DateTime.
    const struct {
        TimeSpan Span;
        std::string Text;
    } spans[] = {
        {TimeSpan::FromMinutes(90), "01:30:00"},
        {TimeSpan::Of(2, 0, 0, 0), "2.00:00:00"},
        {TimeSpan{-15'000'000}, "-00:00:01.5000000"},
    };
    for (const auto& [span, text] : spans) {
        EXPECT_EQ(span.ToString(), text);
        EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    }
}

TEST_F(WireRulesTest, ReadingMatchesNamesExactlyThenIgnoringCase) {
    // Dereferences the result unchecked, so each text passed in must yield a record.
    const auto token = [](std::string_view json) {
        return FromWireText<Identity::TokenViewModel>(json)->AccessToken;
    };
    EXPECT_EQ(token(R"({"access_token":"t1"})"), "t1");
    EXPECT_EQ(token(R"({"ACCESS_TOKEN":"t2"})"), "t2");
    // Ignoring case does not mean ignoring the underscore: neither name matches access_token, so
    // both are skipped as unknown and the token stays absent.
    EXPECT_EQ(token(R"({"accessToken":"t3","AccessToken":"t4"})"), std::nullopt);
    // The exact name wins over one that differs only in case.
    EXPECT_EQ(token(R"({"Access_Token":"near","access_token":"exact"})"), "exact");

    // Case is ignored inside nested records too, and the unknown Extra is skipped along with its
    // content. Members missing from the text stay absent.
    const auto map = FromWireText<Balancer::ApiMapViewModel>(
        R"({"balancer":"b","IDENTITY":"i","Workers":[{"uri":"w","weight":2}],"Extra":{"x":1}})");
    EXPECT_EQ(map->Balancer, "b");
    EXPECT_EQ(map->Identity, "i");
    EXPECT_EQ((*map->Workers)[0].Weight, 2);
    EXPECT_EQ(map->ChatWebApi, std::nullopt);
    EXPECT_EQ(map->ChatSocket, std::nullopt);
}

TEST_F(WireRulesTest, NullsAreRefusedOnlyForPlainValues) {
    // These members have no empty state that could hold a null, so reading throws instead of
    // quietly leaving a zero. For the first name the text is {"Count":null}.
    for (const char* member : {"Count", "Big", "Ratio", "Flag", "When", "Span", "Id", "Code"}) {
        const std::string json = Format(R"({{"{0}":null}})", member);
        EXPECT_THROW(FromWireText<SampleRecord>(json), FormatError) << member;
    }
    const SampleRecord nulls = *FromWireText<SampleRecord>(ZeroSample);
    EXPECT_EQ(ToWireText(nulls), ZeroSample);
    // A message that is null or empty as a whole gives no record, while one of the wrong shape,
    // such as an array, throws. Callers have to handle both outcomes.
    EXPECT_EQ(FromWireText<SampleRecord>("null"), std::nullopt);
    EXPECT_EQ(FromWireText<SampleRecord>(""), std::nullopt);
    EXPECT_THROW(FromWireText<SampleRecord>("[1]"), FormatError);
    EXPECT_THROW(FromWireText<SampleRecord>(R"({"Id":"not-a-guid"})"), FormatError);
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. An overflow must throw rather
    // than wrap.
    EXPECT_THROW(FromWireText<SampleRecord>(R"({"Count":4294967296})"), FormatError);
}

TEST_F(WireRulesTest, EnumerationsReadNumbersOrNames) {
    // Names are accepted on reading only as an alternative; writing uses the number, as the filled
    // record shows with its 120.
    EXPECT_EQ(FromWireText<SampleRecord>(R"({"Code":"NotEnoughCoins"})")->Code,
              ErrorCode::NotEnoughCoins);
    EXPECT_EQ(FromWireText<SampleRecord>(R"({"Code":48})")->Code, ErrorCode::NotEnoughCoins);
    EXPECT_EQ(static_cast<int>(FromWireText<SampleRecord>(R"({"Code":-3})")->Code), -3);
}

TEST_F(WireRulesTest, GuidsAndVersionsParseStrictly) {
    EXPECT_EQ(Guid::Parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")->ToString(),
              "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // In order: empty, a blank where a digit or dash belongs, one digit short, one digit too long,
    // and a letter that is not hexadecimal.
    for (const char* bad :
         {"", "0f1e2d3c4b5a697887 96a5b4c3d2e1f0", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f",
          "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f00", "0g1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"}) {
        EXPECT_EQ(Guid::Parse(bad), std::nullopt) << bad;
    }
    // Two to four parts are accepted, and the missing ones count as 0.
    EXPECT_EQ(Version::Parse("1.2"), (Version{1, 2, 0, 0}));
    EXPECT_EQ(Version::Parse("1.2.3.4")->ToString(), "1.2.3.4");
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "a.b", "-1.2"}) {
        EXPECT_EQ(Version::Parse(bad), std::nullopt) << bad;
    }
}

TEST_F(WireRulesTest, ValidationAnswerSucceedsWithoutErrors) {
    for (const char* json : {R"({"Errors":null})", R"({"Errors":[]})", "{}"}) {
        EXPECT_TRUE(FromWireText<Global::ValidationResult>(json)->Succeeded()) << json;
    }
    // The text claims success but also lists errors. Succeeded is worked out from Errors, so the
    // incoming true is ignored and the record writes false. That is why the text cannot go through
    // ReadBack.
    const auto refused = *FromWireText<Global::ValidationResult>(
        R"({"Errors":[{"PropertyName":"Login","Error":20,"Message":"no"},)"
        R"({"PropertyName":"X","Error":120,"Message":null}],"Succeeded":true})");
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ((*refused.Errors)[0].Error, ErrorCode::InvalidCredentials);
    EXPECT_EQ(static_cast<int>((*refused.Errors)[1].Error), 120);
    EXPECT_EQ(ToWireText(DeepCopy(refused)), ToWireText(refused));
    EXPECT_EQ(ToWireText(refused),
              R"({"Errors":[{"PropertyName":"Login","Error":20,"Message":"no"},)"
              R"({"PropertyName":"X","Error":120,"Message":null}],"Succeeded":false})");
}

TEST_F(WireRulesTest, ConditionsCompareTheObservedValueWithTheBound) {
    Master::Int32ConditionValue five;
    five.Value = 5;
    // The argument stands on the left and the bound on the right: GreaterThan with 6 asks whether
    // 6 > 5. Swapping the sides would flip the rows that use an ordering.
    const struct {
        ComparisonType Type;
        int Other;
        bool Expected;
    } whole[] = {
        {ComparisonType::GreaterThan, 6, true},
        {ComparisonType::GreaterThan, 5, false},
        {ComparisonType::LessThanOrEqual, 5, true},
        {ComparisonType::LessThanOrEqual, 6, false},
        {ComparisonType::GreaterThanOrEqual, 4, false},
        {ComparisonType::LessThan, 4, true},
        {ComparisonType::Equal, 5, true},
        {ComparisonType::NotEqual, 5, false},
    };
    for (const auto& [type, other, expected] : whole) {
        five.ComparisonType = type;
        EXPECT_EQ(five.Check(other), expected) << NameOf(type) << " " << other;
    }

    Master::SingleConditionValue one;
    one.Value = 1.0f;
    one.ComparisonType = ComparisonType::Equal;
    // Floats count as equal within the tolerance: 1.00009 is about 0.00009 away and passes, 1.0002
    // is about 0.0002 away and does not.
    EXPECT_TRUE(one.Check(1.00009f));
    EXPECT_FALSE(one.Check(1.0002f));
    EXPECT_FALSE(one.Check(NAN));
    one.ComparisonType = ComparisonType::NotEqual;
    EXPECT_TRUE(one.Check(1.0002f));
    // NaN fails NotEqual as well as Equal. So NotEqual cannot be written as the negation of Equal;
    // it has to ask whether the distance is greater than the tolerance, which is false for NaN.
    EXPECT_FALSE(one.Check(NAN));
    EXPECT_EQ(Master::SingleConditionValue::Tolerance, 9.9999997e-05f);

    Master::BooleanConditionValue yes;
    yes.Value = true;
    yes.ComparisonType = ComparisonType::Equal;
    EXPECT_TRUE(yes.Check(true));
    EXPECT_FALSE(yes.Check(false));

    // A comparison that makes no sense for the type throws instead of answering false, so it
    // cannot pass for a condition that is merely not met.
    for (const int refused : {0, 3, 6, 7, -1}) {
        yes.ComparisonType = static_cast<ComparisonType>(refused);
        EXPECT_THROW(yes.Check(true), ArgumentError) << refused;
    }
    for (const int refused : {0, 7}) {
        five.ComparisonType = one.ComparisonType = static_cast<ComparisonType>(refused);
        EXPECT_THROW(five.Check(1), ArgumentError);
        EXPECT_THROW(one.Check(1), ArgumentError);
    }
    // Both records still hold the 7 from the loop's last round. Writing does not check the
    // comparison type; only Check refuses it.
    EXPECT_EQ(ToWireText(five), R"({"Value":5,"ComparisonType":7})");
    EXPECT_EQ(ToWireText(one), R"({"Value":1.0,"ComparisonType":7})");
}

TEST_F(WireRulesTest, GameEventIdsCompareByGameAndExactText) {
    using Worker::GameEventId;
    const GameEventId a{Identity::ApplicationType::Quenmark, "LocationLE2"};
    const GameEventId b{Identity::ApplicationType::Quenmark, "LocationLE2"};
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_NE(a, (GameEventId{Identity::ApplicationType::Quenmark, "LocationLE4"}));
    EXPECT_NE(a, (GameEventId{Identity::ApplicationType::Mossburrow, "LocationLE2"}));
    EXPECT_NE(a, (GameEventId{Identity::ApplicationType::Quenmark, "locationle2"}));
    EXPECT_EQ(GameEventId{}, GameEventId{});
    // With no event text the hash is the game's part alone, 2 * 397 = 794, so absent text adds
    // nothing.
    EXPECT_EQ((GameEventId{Identity::ApplicationType::Mossburrow, std::nullopt}).GetHashCode(),
              2 * 397);
    EXPECT_EQ(ToWireText(a), R"({"ApplicationType":1,"EventTypeId":"LocationLE2"})");
}

TEST_F(WireRulesTest, FormBodiesSpellEachMember) {
    Identity::RequestTokenModel token;
    token.Grant_Type = "password";
    token.Login = "u1";
    token.Password = "p&w";
    token.Scope = "openid users";
    token.ApplicationType = Identity::ApplicationType::Quenmark;
    token.Platform = Identity::Platform::Android;
    token.Version = "1.4.0";
    // Forms use names for enumerations and capitalised True and False, where JSON uses numbers and
    // lower case. The values are still raw here: the & in the password is not escaped at this
    // stage.
    const List<FormField> expected{{"Grant_Type", "password"},
                                   {"Login", "u1"},
                                   {"Password", "p&w"},
                                   {"Scope", "openid users"},
                                   {"ApplicationType", "Quenmark"},
                                   {"Platform", "Android"},
                                   {"Version", "1.4.0"},
                                   {"IsTestUser", "False"}};
    EXPECT_EQ(ToFormFields(token), expected);

    Identity::SignUpEditModel signUp;
    // A number without a name is spelled as digits. The empty DeviceId is present and keeps its
    // field, unset texts are dropped, and the plain ApplicationType always has a value, so it
    // appears as None.
    signUp.Platform = static_cast<Identity::Platform>(9);
    signUp.DeviceId = "";
    signUp.IsTestUser = true;
    const List<FormField> signUpFields{
        {"ApplicationType", "None"}, {"Platform", "9"}, {"DeviceId", ""}, {"IsTestUser", "True"}};
    EXPECT_EQ(ToFormFields(signUp), signUpFields);

    EXPECT_TRUE(ToFormFields(Identity::DeleteUserModel{}).IsEmpty());
    // SampleRecord cannot be sent as a form, and the call throws rather than giving back part of
    // the fields.
    EXPECT_THROW(ToFormFields(SampleRecord{}), StateError);
}

TEST_F(WireRulesTest, EnumerationsCarryTheirProtectionMarks) {
    using Global::EnumProtectionLayer;
    using Global::ProtectedEnumOf;
    EXPECT_EQ(static_cast<int>(ProtectedEnumOf<Identity::ApplicationType>()->ProtectionLayer()), 3);
    EXPECT_EQ(ProtectedEnumOf<Identity::Platform>()->ProtectionLayer(),
              EnumProtectionLayer::NamedValue);
    EXPECT_FALSE(ProtectedEnumOf<Global::ErrorCode>());
    EXPECT_FALSE(ProtectedEnumOf<ComparisonType>());
}

} // namespace
} // namespace Testing
