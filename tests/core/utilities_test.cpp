/*
 * Checks the small helpers that game code leans on: random draws, maps of lists, enumeration
 * tables, rounding and vectors, location ids, scene loading, a JSON converter and headings. Most
 * are plain calls with exact results. Where a result depends on chance, the inputs are chosen so
 * that the set of possible outcomes is known. Where it takes time, the test advances the engine
 * with `Step` or `RunFor` before it looks.
 */
#include "core/storage/fabric_converter_base.h"
#include "core/utilities/enum_utils.h"
#include "core/utilities/float_extensions.h"
#include "core/utilities/heading.h"
#include "core/utilities/location_info_util.h"
#include "core/utilities/misc_extensions.h"
#include "core/utilities/random_util.h"
#include "core/utilities/scene_loader.h"
#include "core/utilities/vector_utils.h"
#include "engine/scene/world.h"
#include "support/engine_test.h"

#include <cstring>

namespace Testing {

using UtilitiesTest = EngineTest;

TEST_F(UtilitiesTest, ADrawPicksTheChanceItFallsInto) {
    // The chances lie end to end: index 0 covers 0 to 1, index 1 has no width, and index 2 covers
    // the rest up to 4. A draw on the inner bound, 1, still belongs to index 0, while a draw equal
    // to the total belongs to none and gives -1.
    const List<float> chances{1, 0, 3};
    EXPECT_EQ(RandomUtil::IndexOfDraw(chances, 0), 0);
    EXPECT_EQ(RandomUtil::IndexOfDraw(chances, 1), 0);
    EXPECT_EQ(RandomUtil::IndexOfDraw(chances, 1.5f), 2);
    EXPECT_EQ(RandomUtil::IndexOfDraw(chances, 4), -1);
    // With nothing to choose by, the first index is the answer, not -1.
    EXPECT_EQ(RandomUtil::RollChances({0, 0}), 0);
    // The predicate names the indices to leave out: without index 0, only index 1 can be rolled.
    EXPECT_EQ(RandomUtil::RollChances([](int index) { return index == 0; }, {5, 5}), 1);
}

TEST_F(UtilitiesTest, AWeightedPickSurvivesADrawOnTheTotal) {
    // With a total this small, a draw is either 0 or the total itself.
    const List<float> chances{0, std::numeric_limits<float>::denorm_min(), 0};
    Set<int> rolled, picked;
    // Both outcomes must turn up in the sets, hence the many rounds.
    for (int i = 0; i < 100; ++i) {
        rolled.Add(RandomUtil::RollChances(chances));
        picked.Add(RandomUtil::PickWeighted(chances));
    }
    // A draw of 0 lands on index 0 although its chance is 0, and a draw on the total lands
    // outside, as -1.
    EXPECT_THAT(rolled.Items().Std(), testing::UnorderedElementsAre(0, -1));
    // `PickWeighted` turns the draw on the total into index 1, the one with a weight, and not into
    // the last index or -1.
    EXPECT_THAT(picked.Items().Std(), testing::UnorderedElementsAre(0, 1));
}

TEST_F(UtilitiesTest, DrawsDistinctNumbersAndFilteredElements) {
    // The upper bound is exclusive, so three distinct numbers from 5 to 8 have to be 5, 6 and 7.
    EXPECT_THAT(RandomUtil::GenerateNonRepeatingRandoms(3, 5, 8).Std(),
                testing::UnorderedElementsAre(5, 6, 7));
    EXPECT_EQ(RandomUtil::GenerateNonRepeatingRandoms(4).Count(), 4);
    // Four distinct numbers cannot come out of three; the call must refuse instead of drawing for
    // ever.
    EXPECT_THROW(RandomUtil::GenerateNonRepeatingRandoms(4, 5, 8), ArgumentError);

    const List<int> numbers{1, 2, 3, 4};
    // The filter comes first and the range then counts within its result: the even numbers are 2
    // and 4, index 1 onwards leaves just 4, and the bound of 9 is cut to the end.
    EXPECT_EQ(MiscExtensions::GetRandom(numbers, 1, 9, [](int n) { return n % 2 == 0; }), 4);
    // When no element passes the filter, the default value comes back, 0 for an int.
    EXPECT_EQ(MiscExtensions::GetRandom(numbers, [](int n) { return n > 4; }), 0);
    // A start equal to the count is already past the last element.
    EXPECT_THROW(MiscExtensions::GetRandom(numbers, 4, 4), IndexError);
}

TEST_F(UtilitiesTest, MapsOfListsGrowAndShrink) {
    // The groups become 1: 10, 20 and 2: 2. Then the 2 is removed again, so key 2 has nothing to
    // give to `taken`.
    Map<int, List<int>> groups;
    MiscExtensions::AddItem(groups, 1, 10);
    MiscExtensions::AddItem(groups, 1, 20);
    MiscExtensions::AddAndHandleKey(groups, 2, [](int key, List<int>& items) { items.Add(key); });
    MiscExtensions::RemoveItem(groups, 2, 2, true);
    List<int> taken;
    for (const int key : {1, 2})
        MiscExtensions::HandleAndRemoveKey(groups, key,
                                           [&](List<int>& items) { taken.AddRange(items); });
    // 20 is already there, so just 30 is appended. The list is 10, 20, 30 before its last item
    // moves to the front.
    MiscExtensions::AddRangeUnique(taken, {20, 30});
    MiscExtensions::MoveItemAtIndexToFront(taken, 2);

    EXPECT_TRUE(groups.IsEmpty());
    EXPECT_THAT(taken.Std(), testing::ElementsAre(30, 10, 20));
}

TEST_F(UtilitiesTest, EveryVisitorCardHasOneSkinOfItsGender) {
    int visitors = 0;
    for (const CardType card : ValuesOf<CardType>()) {
        const GuestCharacterSkinType skin = EnumUtils::GetSkinTypeFromCardType(card);
        // `Random` doubles as the answer "this card has no skin", so it must come back for exactly
        // those cards that are no rare visitors.
        ASSERT_EQ(skin != GuestCharacterSkinType::Random, NameOf(card).starts_with("RareVisitor"));
        if (skin == GuestCharacterSkinType::Random) continue;
        ++visitors;
        EXPECT_EQ(EnumUtils::GetCardTypeFromSkinType(skin), card);
        EXPECT_EQ(EnumUtils::IsMaleSkin(skin), Contains(NameOf(card), "_M_"));
        EXPECT_FALSE(EnumUtils::IsRegularSkin(skin));
    }
    // The loop would pass without checking a single visitor if no card had the prefix; the count
    // rules that out.
    EXPECT_EQ(visitors, 28);
    // A number without a card is answered with `None`, not with an error.
    EXPECT_EQ(EnumUtils::GetCardTypeFromSkinType(GuestCharacterSkinType{505}), CardType::None);
    EXPECT_EQ(EnumUtils::GetSkinTone(GuestCharacterSkinType{515}), SkinToneType::Afro);
}

TEST_F(UtilitiesTest, AdCountersKeepTheNumbersThatSavesHold) {
    using enum AdsOfferType;
    // A row lists the counters for location kinds 0 to 5, so `CleanRooms` uses counter 23 at kind
    // 4 and counter 3 elsewhere. They are written as numbers, not names: renumbering the
    // enumeration would hand a player's saved counts to other offers, and must fail here.
    const Map<AdsOfferType, std::string> expected = {
        {CleanRooms, "3 3 3 3 23 3"},    {RichGuy, "0 0 14 0 24 0"},
        {SkipNight, "2 6 12 16 21 2"},   {Taxi, "4 4 4 4 4 4"},
        {VipCampaign, "1 5 13 15 20 1"}, {TaxiEventGuest, "7 7 11 17 22 7"},
        {TaxiEventCart, "8 8 8 18 8 8"}, {ImportResource, "9 9 10 19 23 9"},
        {SpinWheel, "0 0 0 0 0 0"}};
    for (const auto& [offer, counters] : expected) {
        List<std::string> row;
        for (int kind = 0; kind <= 5; ++kind)
            row.Add(
                ToText(static_cast<int>(EnumUtils::GetAdsBonusType(offer, LocationType{kind}))));
        EXPECT_EQ(Join(row, " "), counters) << NameOf(offer);
    }
}

TEST_F(UtilitiesTest, RoundsClampsAndBlends) {
    // Halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(FloatExtensions::RoundTo(2.5f, 1), 2);
    EXPECT_EQ(FloatExtensions::RoundTo(3.5f, 1), 4);
    // The second argument is the step: 1.3 is 2.6 steps of 0.5, which rounds to 3 steps.
    EXPECT_EQ(FloatExtensions::RoundTo(1.3f, 0.5f), 1.5f);
    EXPECT_EQ(FloatExtensions::ClampToDegrees(-90), 270);
    // A zero vector has no direction to be lengthened in, so it stays zero despite the minimum of
    // 2.
    EXPECT_EQ(VectorExtensions::ClampBottom({}, 2), Vec3{});
    EXPECT_EQ(VectorExtensions::ClampTop({0, 8, 0}, 2), (Vec3{0, 2, 0}));
    // Halfway between the ends lies (2, 1, 1), and the full height of 3 is added there.
    EXPECT_EQ(VectorUtils::Parabola3D({0, 1, 0}, {4, 1, 2}, 3, 0.5f), (Vec3{2, 4, 1}));
    // At 90 degrees the point lies 3 out along x. The bounds, 2 wide about the origin, cut x to 1,
    // but the height keeps its 5 though it is above them.
    EXPECT_TRUE(VectorUtils::AreEqual(
        {1, 5, 0}, VectorUtils::GetCirclePosition3InBounds({0, 5, 0}, 3, 90, {{}, {2, 2, 2}}),
        1e-4f));

    float sum = 0;
    // The callback gets the change since its last call, not the value, so the sum is 7 - 2 = 5
    // however many frames the blend takes.
    FloatExtensions::DoBlendable(2, 7, 0.5f, {this, [&](float delta) { sum += delta; }});
    RunFor(1);
    EXPECT_FLOAT_EQ(sum, 5);
}

TEST_F(UtilitiesTest, TheNextLocationIdKeepsItsPadding) {
    // The digits at the end are counted up in at least their old width: 09 becomes 10, 007 becomes
    // 008, and a lone 9 grows by a digit.
    const Map<std::string, std::string> cases = {
        {"loc09", "loc10"}, {"loc9", "loc10"}, {"L099", "L100"}, {"007", "008"}};
    for (const auto& [id, next] : cases) EXPECT_EQ(LocationInfoUtil::GetNextLocationId(id), next);
    EXPECT_THROW(LocationInfoUtil::GetNextLocationId("loc"), FormatError);
    // Digits inside the id do not count; they must end it.
    EXPECT_THROW(LocationInfoUtil::GetNextLocationId("loc1b"), FormatError);
}

TEST_F(UtilitiesTest, ASceneCallbackRunsOnce) {
    AddResource("Scenes/First", "{}");
    AddResource("Scenes/Second", "{}");
    int loads = 0, unloads = 0;
    SceneLoader::LoadAdditiveSceneAsync("First", {this, [&] { ++loads; }});
    SceneLoader::LoadAdditiveSceneAsync("Second");
    // Lets the loads finish before the unload is asked for.
    Step(2);
    SceneLoader::UnloadAdditiveSceneAsync("Second", {this, [&] { ++unloads; }});
    Step(2);

    // The load of "Second" brought no callback, so it must not set off that of "First" again.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(World::Current().IsSceneLoaded("Second"));
}

namespace {

struct Piece {
    virtual ~Piece() = default;
    virtual void Describe(Fields& fields) { fields("id", Id); }
    int Id = 0;
};

struct BoxPiece : Piece {
    void Describe(Fields& fields) override {
        // The base must describe its fields too, or the id would be an unknown key of a box.
        Piece::Describe(fields);
        fields("Size", Size);
    }
    int Size = 0;
};

struct PieceConverter : ::Data::Serialization::Converters::FabricConverterBase<Piece> {
    // Maps the id in the JSON to the class to create; the converter then reads the fields into it.
    // An id without a class throws, which the test below sees as it is.
    Shared<Piece> CreateFromID(int id) const override {
        if (id == 1) return Make<BoxPiece>();
        return id == 0 ? Make<Piece>() : throw ArgumentError("Unknown type");
    }
};

} // namespace

TEST(FabricConverterTest, CreatesTheClassThatTheIdNames) {
    const auto read = [](const char* text) {
        return PieceConverter().ReadJson(Reader(Json::Parse(text)));
    };

    // The id stands after `Size`, so it has to be looked up before the fields are read in order.
    EXPECT_EQ(read(R"({"Size": 4, "id": 1})").As<BoxPiece>()->Size, 4);
    // A missing id does not give a box, even when the text holds a box's field.
    EXPECT_FALSE(read(R"({"Size": 4})").As<BoxPiece>());
    EXPECT_FALSE(read("null"));
    EXPECT_THROW(read(R"({"id": 9})"), ArgumentError);
    EXPECT_THROW(read("[]"), FormatError);
}

TEST_F(UtilitiesTest, AStepHeadsAlongItselfOverTheGroundWhateverItsDirection) {
    const Vec3 from{2, 5, -1};
    // The steps straight back and almost straight back matter most: a shortest turn from forward
    // has no single axis there, and could tip the node over or lose precision.
    for (const Vec3 step : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{-1, 0, 0},
                            Vec3{3, 7, 4}, Vec3{-0.2f, 0, -9}, Vec3{0.2f, 0, -9},
                            Vec3{-1, -1, 1e-4f}, Vec3{1e-3f, 0, -1}, Vec3{-5, 0, -0.5f}}) {
        const std::optional<Quat> heading = Heading::OfStep(from, from + step);
        ASSERT_TRUE(heading);
        // The rise of a step is left out, so a climb turns the node but does not tilt it.
        const Vec3 along = Vec3{step.x, 0, step.z}.Normalized();
        EXPECT_LT(Distance(*heading * Vec3::Forward(), along), 1e-5f) << step.x << ", " << step.z;
        EXPECT_LT(Distance(*heading * Vec3::Up(), Vec3::Up()), 1e-5f);
        const Quat& q = *heading;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
    }
    // A step straight up has no direction over the ground, hence no heading at all.
    EXPECT_FALSE(Heading::OfStep(from, from + Vec3{0, 3, 0}));
}

// Once turned all the way, a node under a turned parent is left exactly as it is.
TEST_F(UtilitiesTest, ATurnEasesAllTheWayAndThenStays) {
    Step();
    // The target is a world rotation, while the node stores one relative to its parent. Converting
    // between them rounds, which could keep the last bits changing for ever.
    const Handle<Node> carriage = Node::Create("Carriage"), rider = Node::Create("Rider", carriage);
    carriage->SetLocalEulerAngles({0, 33, 0});
    const Quat target = Quat::Euler({0, -120, 0});
    // Compares bits, since "exactly as it is" allows no tolerance.
    const auto isSame = [](Quat a, Quat b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; };
    int steps = 0;
    Quat last;
    // Ends when a call to `EaseTo` leaves the rotation untouched, with a limit so that a turn that
    // keeps changing fails instead of hanging.
    do {
        last = rider->LocalRotation();
        Heading::EaseTo(*rider, target, 10);
    } while (!isSame(last, rider->LocalRotation()) && ++steps < 1000);
    ASSERT_LT(steps, 1000) << "the turn never ends";
    EXPECT_GT(steps, 5) << "the turn is eased, not made at once";
    EXPECT_LT(Distance(rider->Rotation() * Vec3::Forward(), target * Vec3::Forward()), 1e-5f);
}

} // namespace Testing
