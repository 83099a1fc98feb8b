#include "engine/data/codec.h"
#include "engine/data/json.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using CodecTest = EngineTest;

ENGINE_ENUM(Meal, Breakfast, Supper = 4);

struct Ledger {
    void Describe(Fields& fields) {
        fields("Coins", Coins);
        fields("N", Nights);
        fields("Note", Note);
        fields("Favourite", Favourite);
        fields("Meals", Meals);
        fields("Next", Next);
    }

    float Coins = 0;
    int Nights = 3;
    std::optional<std::string> Note;
    Meal Favourite = Meal::Supper;
    Map<Meal, List<bool>> Meals;
    Shared<Ledger> Next;
};

TEST_F(CodecTest, WritesCompactlyInOrderWithNullsAndDefaults) {
    const Ledger ledger{.Coins = 0.1f, .Note = "a\"\n\x01é", .Meals = {{Meal::Supper, {true}}}};
    const std::string text = ToJsonText(ledger);
    EXPECT_EQ(
        text,
        R"({"Coins":0.1,"N":3,"Note":"a\"\n\u0001é","Favourite":4,"Meals":{"Supper":[true]},"Next":null})");
    EXPECT_EQ(ToJsonText(FromJsonText<Ledger>(text)), text);
}

TEST_F(CodecTest, EveryFloatReadsBackTheSame) {
    for (const float value : {1.0f, 16777216.0f, 3.4028235e38f, 1e-45f, -123456.79f, INFINITY}) {
        EXPECT_EQ(FromJsonText<float>(ToJsonText(value)), value);
    }
}

TEST_F(CodecTest, MissingKeysKeepDefaultsAndUnknownOnesAreSkipped) {
    const auto ledger = FromJsonText<Ledger>(R"({"Later":[1],"Note":"","Meals":null})");
    EXPECT_EQ(ledger.Nights, 3);
    EXPECT_EQ(ledger.Note, "");
}

// A saved file of an older version lacks keys, and one of a newer version adds a few beside the
// record's: both are read, down to a tie. Another kind of file in its place holds more keys of its
// own than of the record's: it is refused.
TEST_F(CodecTest, ASavedFileOfAnotherVersionIsReadAndOneOfAnotherKindIsRefused) {
    const char* const read[] = {
        R"({"Coins":5})",
        R"({"Coins":5,"N":2,"Note":"","Favourite":4,"Added":1,"AndMore":2})",
        R"({"Coins":5,"N":2,"Next":{"Other":1,"Keys":2,"Within":3}})",
        R"({"Coins":5,"Added":1})",
        R"({})",
    };
    for (const char* text : read) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FromSavedJsonText<Shared<Ledger>>(text)->Coins, text[2] == 'C' ? 5 : 0);
    }
    const char* const refused[] = {
        R"({"SessionCount":3,"DeviceID":"d"})",
        R"({"Coins":5,"SessionCount":3,"DeviceID":"d"})",
        R"({"Coins":5,"Added":1,"AndMore":2})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { FromSavedJsonText<Shared<Ledger>>(text); },
                    testing::ThrowsMessage<FormatError>(testing::HasSubstr("another kind")));
        // Read as any other text, it is a record of defaults.
        EXPECT_NO_THROW(FromJsonText<Shared<Ledger>>(text));
    }
}

TEST_F(CodecTest, MalformedTextFailsWithItsPlace) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"Next":{"Meals":{"Supper":[1]}}})", "Next.Meals.Supper[0]: expected true or false"},
        {R"({"N":2147483648})", "N: the number is out of range"},
        {R"({"N":1.5})", "N: expected a whole number"},
        {R"({"Meals":{"Tea":[]}})", "is no Meal"},
        {R"({"N":1)", "Not valid JSON"},
        {std::string(100'000, '['), "nested too deeply"}};
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { FromJsonText<Ledger>(text); },
                    testing::ThrowsMessage<FormatError>(testing::HasSubstr(message)));
    }
}

// Files people may open (the pending gem changes, the backend's answers in the log) keep this
// layout, so the text is compared whole.
TEST_F(CodecTest, IndentedTextIsOneValueALineAndReadsBackTheSame) {
    const Json json = Json::Parse(
        R"({"Id":"a\"b","Sums":[1,2.5,{"Tag":null}],"Empty":{},"None":[],"Deep":{"On":true}})");
    const std::string text = json.ToIndentedString();
    EXPECT_EQ(text, R"({
  "Id": "a\"b",
  "Sums": [
    1,
    2.5,
    {
      "Tag": null
    }
  ],
  "Empty": {},
  "None": [],
  "Deep": {
    "On": true
  }
})");
    EXPECT_EQ(Json::Parse(text), json);
    EXPECT_EQ(Json(7).ToIndentedString(), "7");
}

TEST_F(CodecTest, ADeepCopySharesNothing) {
    const Ledger original{.Next = Make<Ledger>(Ledger{.Nights = 9})};
    const Ledger copy = DeepCopy(original);
    original.Next->Nights = 1;
    EXPECT_EQ(copy.Next->Nights, 9);
}

} // namespace
} // namespace Testing
