/*
 * Pins the text form of the saved progress and the arithmetic of reward bundles. The save tests
 * turn records into JSON and back, then compare key order, defaults and the difference between
 * null and empty text, so a change that would alter existing saves fails here. The reward tests
 * build bundles in memory and compare a flat listing of what each one holds. The two helpers at
 * the top reduce a record or a bundle to one string, which lets a single comparison cover content
 * and order together.
 */
#include "engine/data/codec.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/serialization/converters.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using SaveFormatTest = EngineTest;
using RewardModelTest = EngineTest;

// The record is written out and parsed again, so the keys come from the real text in the order the
// parser met them. Only the top level is listed; keys of nested records don't show.
template <class T> std::string KeysOf(const T& record) {
    const Json json = Json::Parse(ToJsonText(record));
    return Join(json.GetMembers().Select([](const Json::Member& member) { return member.Key; }),
                " ");
}

// Entries keep the order in which the bundle hands them out, so an expected string checks grouping
// as well as amounts. An empty bundle gives an empty string.
std::string Listed(const RewardArray& bundle) {
    return Join(bundle.GetArray().Select([](const auto& reward) {
        return Format("{0}:{1}", reward->ToString(), reward->Amount());
    }),
                " ");
}

TEST_F(SaveFormatTest, KeysAndTheirOrderAreFixed) {
    // The whole string is compared, so a key that is added, dropped, renamed or moved fails the
    // test. A deliberate new field has to be entered here at its exact place.
    EXPECT_EQ(
        KeysOf(PlayerProgressData()),
        "GameDayHours UnixTime HardCurrency Locations ActiveLocation QuestLog "
        "VipCampaignLeftTime SpecialOffers ActionEventUnixTime Pets CompletedTutorModules "
        "UserID SaveVersion PinataData LastStampCard LastAppVersion ExtraCoins ShopFreeItems "
        "IsCheater InventoryItems ActiveIapsModel OwnerPlayerID DeviceID EggSaveData "
        "UnlockedVisitorSkins AdsBonuses EnablePush TripleRewardsModels PiggyBankModel "
        "CollectiblesModel PrestigeLevel LandmarkModels TLEModels SpecialCards "
        "SubscriptionModel SpinWheelModel WeeklyOfferModel SupervisorAssignations "
        "UnlockMergeInventorySlots UserSpeechBubbleInteractions UserKeyValueProperty "
        "EventLeaderboards IsCrossPromoPassed ABTestGroups GPD GameDayMinutes GemPurchases "
        "GemChangesNotSent StorePurchasesGranted GemEarns GemLedgerWrites GemLedgerShown "
        "ClaimsMark "
        "ClaimCounts GemMovesOut PrestigeRankPaid PrestigeRankOwed ChestPurchasesToCount Writes");
    EXPECT_EQ(KeysOf(LocationModel()),
              "Id SoftCurrency LastUnixTime Buildings RoomsOccupation Employees IsPurchased Stars "
              "LandmarkModel TimeLimitedData LocationType QuestBookModel RoomChests PermanentItems "
              "RoomsOccupationCount");
    EXPECT_EQ(KeysOf(RewardArray()),
              "SC HC PC P SIHC M UR BR RR UGR RIHR GSR TRCR PBR TOK SR VP S WO MC GP");
    EXPECT_EQ(KeysOf(InventoryItem()), "RA I IsNew");
    EXPECT_EQ(ToJsonText(ABTestGroupsModel()), R"({"GroupId":0,"GroupIdSource":0,"SGI":null})");
    // The amount, 10, is what appears under RarityType, while the card, 7, goes under CardType.
    // Swapping the two would change the meaning of stored rewards.
    EXPECT_EQ(ToJsonText(PetRewardEntity(10, CardType{7})), R"({"CardType":7,"RarityType":10})");
    // The amount 3 leaves no trace in the text; only the id is kept.
    EXPECT_EQ(ToJsonText(SubscriptionRewardEntity(3, "club")), R"({"Id":"club"})");
    // Only the tail is pinned here, so keys placed before these four may change without failing
    // this line.
    EXPECT_THAT(KeysOf(GeneralStatistic()),
                testing::EndsWith("LastCloudUnixTime LastTenIaps AdRevenue QBCP"));
}

TEST_F(SaveFormatTest, MissingKeysKeepDefaultsAndMapsKeepTheirKeys) {
    // One input mixes an unknown key, an explicit null, half-filled nested records and a map whose
    // key is a number written as text. None of them may make the read fail.
    const auto progress = FromJsonText<PlayerProgressData>(R"({"Unknown":1,"QuestLog":null,
        "AdsBonuses":{"Regular_Taxi":{"AW":2}},"LandmarkModels":{"L":{"SkipsData":{"1":30}}},
        "GemEarns":[{"Id":"e","Gems":5,"Source":"GemEarn"}]})");
    // The key is absent from the input, so 12 is the default of a new record, not a value that was
    // read.
    EXPECT_EQ(progress.GameDayHours, 12);
    // An earn's record of an older version names no account nor user.
    ASSERT_EQ(progress.GemEarns.Count(), 1);
    EXPECT_EQ(progress.GemEarns[0].Gems, 5);
    EXPECT_EQ(progress.GemEarns[0].UserId, 0);
    EXPECT_FALSE(progress.QuestLog);
    EXPECT_FALSE(progress.CollectiblesModel);
    const std::string text = ToJsonText(progress);
    // Only AW was given, as 2. BT and BL come back with their defaults, 0 and 1, so a partly
    // filled record is completed on the next write.
    EXPECT_THAT(text,
                testing::HasSubstr(R"("AdsBonuses":{"Regular_Taxi":{"BT":0,"AW":2,"BL":1}})"));
    EXPECT_THAT(text, testing::HasSubstr(R"("SkipsData":{"1":30})"));
    // Locations is a map and needs an object; even an empty array is refused rather than read as
    // no locations.
    EXPECT_THROW(FromJsonText<PlayerProgressData>(R"({"Locations":[]})"), FormatError);
}

// An unset text is null in the file, and stays apart from an empty one both ways.
TEST_F(SaveFormatTest, UnsetTextsAreNullAndEmptyOnesStayEmpty) {
    const std::string fresh = ToJsonText(FromJsonText<PlayerProgressData>("{}"));
    for (const char* key : {"ActiveLocation", "UserID", "LastAppVersion", "DeviceID"})
        EXPECT_THAT(fresh, testing::HasSubstr(Format(R"("{0}":null)", key))) << key;
    EXPECT_THAT(ToJsonText(LocationModel()), testing::StartsWith(R"({"Id":null,)"));
    EXPECT_THAT(ToJsonText(TripleRewardsModel()), testing::StartsWith(R"({"Id":null,)"));
    EXPECT_THAT(ToJsonText(ActiveIapModel()), testing::StartsWith(R"({"ID":null,)"));
    EXPECT_THAT(ToJsonText(SubscriptionModel()), testing::StartsWith(R"({"Id":null,)"));
    EXPECT_EQ(ToJsonText(WeeklyOfferModel()), R"({"Id":null})");

    // Null and "" stand side by side at the top level, in a map entry and in list items, so each
    // kind of nesting is shown to keep them apart.
    const auto saved = FromJsonText<PlayerProgressData>(
        R"({"ActiveLocation":null,"UserID":"","Locations":{"L":{"Id":null}},
            "ActiveIapsModel":[{"ID":""}],"TripleRewardsModels":[{"Id":null}],
            "WeeklyOfferModel":{"W":{"Id":"W"}}})");
    EXPECT_EQ(saved.ActiveLocation, std::nullopt);
    EXPECT_EQ(saved.UserID, "");
    EXPECT_EQ(saved.Locations.At("L")->Id, std::nullopt);
    EXPECT_EQ(saved.ActiveIapsModel[0]->StoreId, "");
    EXPECT_EQ(saved.TripleRewardsModels[0]->Id, std::nullopt);
    EXPECT_EQ(saved.WeeklyOfferModel.At("W")->Id, "W");
    const std::string again = ToJsonText(saved);
    EXPECT_THAT(again, testing::HasSubstr(R"("ActiveLocation":null)"));
    EXPECT_THAT(again, testing::HasSubstr(R"("UserID":"")"));
}

TEST_F(SaveFormatTest, VectorsAndUntypedIntegersOfTheMergeBoard) {
    using namespace Data::Serialization::Converters;
    EXPECT_EQ(VectorIntConverter::Write(Vec2Int{3, -1}).ToString(), R"({"x":3,"y":-1})");
    // A null reads as the zero vector, and a component that is left out reads as 0, so {"z":4}
    // gives 0, 0, 4.
    EXPECT_EQ(VectorIntConverter::ReadV2(nullptr), Vec2Int());
    EXPECT_EQ(VectorIntConverter::ReadV3(Json::Parse(R"({"z":4})")), (Vec3Int{0, 0, 4}));
    // 2^31 is 2147483648, one above the largest 32-bit value, and must throw instead of wrapping
    // to a negative number. The shift is done in 64 bits so that the literal itself doesn't
    // overflow.
    EXPECT_THROW(Int32Converter::Read(std::int64_t{1} << 31), FormatError);
}

TEST_F(RewardModelTest, ABundleSumsOnlyCurrenciesChestsAndCards) {
    RewardArray bundle;
    EXPECT_EQ(Listed(bundle), "");
    for (int i = 0; i < 2; ++i) {
        bundle.AddedRewardEntity(Make<TokenRewardEntity>(1, TokenType::Eagle));
        bundle.AddedRewardEntity(Make<PetRewardEntity>(2, CardType::Pet_Hen));
        // The rarity differs between the two passes, so these chests stay separate entries of 1
        // instead of becoming one of 2.
        bundle.AddedRewardEntity(
            Make<PetChestRewardEntity>(1, i == 0 ? RarityType::Epic : RarityType::Rare));
        bundle.AddedRewardEntity(Make<SoftCurrencyRewardEntity>(100));
    }
    // Rewards went in as token, pet, chest, currency but come out grouped by kind in another
    // order. Currency adds up to 100 + 100 = 200 and the same pet card to 2 + 2 = 4, while two
    // equal tokens remain two entries.
    EXPECT_EQ(Listed(bundle),
              "SoftCurrency:200 PetChest:1 PetChest:1 Pet:4 Token_Eagle:1 Token_Eagle:1");
}

TEST_F(RewardModelTest, AListIsTakenWholeOrNotAtAll) {
    const auto nothing = Make<ResourceRewardEntity>(0, ResourceType::Beer);
    RewardArray bundle(nothing);
    // The bundle has already taken the amount 0, so this later change doesn't reach it: the last
    // listing shows 0, not 9.
    nothing->SetAmount(9);
    EXPECT_EQ(Listed(bundle), "");
    bundle.AddedRewardEntity(Make<ResourceRewardEntity>(5, ResourceType::Beer));
    // The zero entry was held all along but hidden while its list had nothing to give. Once a
    // reward of 5 joins it, the whole list appears, zero included.
    EXPECT_EQ(Listed(bundle), "Resource:0 Resource:5");
}

TEST_F(RewardModelTest, MostKindsAreEqualWhateverTheirMembers) {
    EXPECT_TRUE(SupervisorRewardEntity(1, "A").Equals(SupervisorRewardEntity(2, "B")));
    // The amounts 1 and 2 don't count, but the second argument does: 60 against 120 is unequal.
    // Production rewards also compare their resource, and different kinds are unequal even with
    // equal amounts.
    EXPECT_TRUE(SoftCurrencyInHRewardEntity(1, 60).Equals(SoftCurrencyInHRewardEntity(2, 60)));
    EXPECT_FALSE(SoftCurrencyInHRewardEntity(1, 60).Equals(SoftCurrencyInHRewardEntity(1, 120)));
    EXPECT_FALSE(ResourceInHRewardEntity(1, 60, ResourceType::Beer)
                     .Equals(ResourceInHRewardEntity(1, 60, ResourceType::Fish)));
    EXPECT_FALSE(SoftCurrencyRewardEntity(1).Equals(HardCurrencyRewardEntity(1)));
}

} // namespace
} // namespace Testing
