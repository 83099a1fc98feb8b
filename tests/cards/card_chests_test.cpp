/*
 * Runs card chests in a started game: how shards are rolled, split among packs and claimed, when
 * the free chest returns, and what gems buy. The tests publish events or call the chest service,
 * then read two lists that the fixture fills from the claim and purchase events. Time is the
 * network's trusted time, which has to be there before a test begins. After changing the stored
 * time of the last taking, a test flips the landmark feature's status to have the free chest
 * checked again.
 */
#include "cards/card_service.h"
#include "cards/chests/card_chest_service.h"
#include "cards/model/card_economy_data.h"
#include "cards/model/card_events.h"
#include "cards/model/egg_events.h"
#include "core/time/network_time_helper.h"
#include "features/gating/feature_service.h"
#include "features/model/feature_events.h"
#include "host/notification_centre.h"
#include "presentation/model/view_common_vars.h"
#include "services/model/notification_records.h"
#include "services/notifications/notification_manager.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_surfing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"

namespace Testing {
namespace {

using Packs = List<Shared<CardShardPackEconomy>>;

// Holds a started game with a trusted time; both subscriptions stand before the test's body runs.
class CardChestTest : public GameTest {
protected:
    using enum CardType;
    using enum RarityType;

    void SetUp() override {
        StartGame();
        // The first attempt for the trusted time comes a moment after the start.
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        _token = ServiceEventBus::Subscribe(EventHandlerOf<EventCardChestClaim>(
            this, [this](const EventCardChestClaim& e) { Claims.Add(e); }));
        _boughtToken = ServiceEventBus::Subscribe(EventHandlerOf<EventPetChestBought>(
            this, [this](const EventPetChestBought& e) { Bought.Add(e.ChestRarity); }));
    }
    // The handlers point into this fixture, so they must not be left on the bus once it is gone.
    void TearDown() override {
        ServiceEventBus::Unsubscribe(_token);
        ServiceEventBus::Unsubscribe(_boughtToken);
    }

    static CardChestService& Chests() { return *Get::Service<CardChestService>(); }
    // The tests take the first loaded chest for the free one, so the order of the list matters,
    // and the list must not be empty.
    static CardChestData& Free() { return *Chests().LoadedChests().First(); }
    static void SetLandmarkChest(bool isOpen) {
        Get::Service<FeatureService>()->SetFeatureStatusByProgress(
            FeatureType::LandmarkChest,
            isOpen ? FeatureStatusType::Unlocked : FeatureStatusType::LockedByProgress);
    }
    // The feature's status is heard again, which runs the check.
    static void CheckFreeChest() {
        // The order leaves the feature unlocked, whatever it was before. A test of the locked
        // state must call SetLandmarkChest itself.
        SetLandmarkChest(false);
        SetLandmarkChest(true);
    }
    // Moves the clocks to that UTC time, and lets the checks of a real second run.
    void PassTo(DateTime utc) {
        // The time asked for has to lie ahead of the present one, since the difference is what
        // passes.
        Pass(utc - NetworkTimeHelper::GetTime());
        RunFor(1);
    }
    // Gives a reference into the saved progress, in Unix seconds, so a test can also write it; 0
    // stands for a chest that was never taken.
    static std::int64_t& LastTaken() {
        return GameState::Progress().ActionEventUnixTime.GetOrAdd(
            CardChestService::LandmarkFreeChest);
    }
    static bool DailyBadge() {
        return Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::NewDailyChest);
    }
    static int SumOf(const Packs& packs) {
        int sum = 0;
        for (const auto& pack : packs) sum += pack->ShardsCount;
        return sum;
    }
    static List<CardType> TypesOf(const Packs& packs) {
        List<CardType> types;
        for (const auto& pack : packs) types.Add(pack->CardType);
        return types;
    }
    // Compares each pair once; a list of none or one counts as all different.
    static bool AllDifferent(const List<CardType>& types) {
        for (int i = 0; i < types.Count(); ++i)
            for (int j = i + 1; j < types.Count(); ++j)
                if (types[i] == types[j]) return false;
        return true;
    }
    // Builds a chest that is not among the loaded ones. Each slot has a single rarity with chance
    // 1, so the rarity of a rolled pack is certain and only its card is left to the draw. An empty
    // pool leaves the choice to the cards that chests may hold.
    static Shared<CardChestData> ChestOf(List<RarityType> slots, int totalShards,
                                         List<ChestRarityChanceData> factors,
                                         List<CardType> pool = {}) {
        const auto chest = Make<CardChestData>();
        chest->StoreId = "test_chest";
        chest->TotalShards = totalShards;
        chest->CardsAmountK = std::move(factors);
        chest->PetsPool = std::move(pool);
        for (const RarityType rarity : slots) chest->Cards.Add({.CardsChance = {{rarity, 1}}});
        return chest;
    }

    // Claims in the order they were heard, so Claims[0] is the first one since the test began.
    List<EventCardChestClaim> Claims;
    // Rarities of chests paid for with gems; chests that are free or given as a reward must leave
    // it empty.
    List<RarityType> Bought;

private:
    SubscriptionToken _token, _boughtToken;
};

} // namespace

// Each pack starts from an even share of the total, times its rarity's factor. Whatever is then
// missing or too much is settled by the commonest rarity present, so that the sum meets the total.
TEST_F(CardChestTest, TheShardsAreSharedByRarityAndTheCommonestTakeTheRest) {
    struct Case {
        List<RarityType> Rarities;
        int Total;
        List<ChestRarityChanceData> Factors;
        // Each pack's shards, or the least and most of them where the rest is drawn.
        List<int> Least, Most;
    };
    // The commonest is the commonest among the packs, not Common by name: Rare and Epic start with
    // 4 each of 9, and the Rare takes the one left over. A lone Epic with factor 0.2 starts with 1
    // of 5 and takes the other 4.
    const List<Case> cases{
        // 3, 3 and 6 are 2 too many: the two commons give one back each.
        {{Common, Common, Rare}, 10, {{Common, 1}, {Rare, 2}}, {2, 2, 6}, {2, 2, 6}},
        // 3 each, and the one left over goes to either.
        {{Common, Common}, 7, {{Common, 1}}, {3, 3}, {4, 4}},
        // A rarity without a factor takes an even share.
        {{Rare, Epic}, 9, {{Rare, 1}}, {5, 4}, {5, 4}},
        {{Epic}, 5, {{Epic, 0.2f}}, {5}, {5}},
    };
    for (const Case& c : cases) {
        Packs packs;
        for (const RarityType rarity : c.Rarities)
            packs.Add(Make<CardShardPackEconomy>(Pet_Hen, rarity, 0));
        CardChestService::SplitShards(*ChestOf(c.Rarities, c.Total, c.Factors), packs);
        EXPECT_EQ(SumOf(packs), c.Total);
        for (int i = 0; i < packs.Count(); ++i) {
            // Together with the sum, these bounds leave little room: 7 shards over two packs of 3
            // to 4 can only be 3 and 4, in either order.
            EXPECT_GE(packs[i]->ShardsCount, c.Least[i]) << c.Total << " pack " << i;
            EXPECT_LE(packs[i]->ShardsCount, c.Most[i]) << c.Total << " pack " << i;
        }
    }
}

// Factors that add up to far more than the total cannot take more back than a pack holds.
TEST_F(CardChestTest, NoPackFallsBelowNothing) {
    Packs packs;
    for (const RarityType rarity : {Common, Rare, Rare})
        packs.Add(Make<CardShardPackEconomy>(Pet_Hen, rarity, 0));
    // The even share of 10 is 3, so the packs start at 3, 15 and 15, which is 23 too many. The
    // Common gives back the 3 it has and stops at 0, and the Rares keep theirs. The sum therefore
    // stays at 30, above the total.
    CardChestService::SplitShards(*ChestOf({}, 10, {{Common, 1}, {Rare, 5}}), packs);
    EXPECT_EQ(packs.Select([](const auto& pack) { return pack->ShardsCount; }),
              (List<int>{0, 15, 15}));
}

TEST_F(CardChestTest, SlotsDrawDifferentCardsUntilThePoolRunsOutAndRepeatsAreMerged) {
    const List<CardType> pool{Pet_Hen, Pet_Duck, Pet_Goat};
    const auto chest = ChestOf({Common, Common, Common, Common, Common}, 50, {{Common, 1}}, pool);
    // The draw differs from roll to roll, so one good roll proves little.
    for (int round = 0; round < 20; ++round) {
        const Packs rolled = Chests().RollChest(*chest);
        ASSERT_EQ(rolled.Count(), 5);
        // Five slots draw from three cards: the first three must all differ, and only the last two
        // may repeat one of them.
        List<CardType> firstThree = TypesOf(rolled);
        while (firstThree.Count() > 3) firstThree.RemoveAt(3);
        EXPECT_TRUE(AllDifferent(firstThree));
        for (const CardType type : TypesOf(rolled)) EXPECT_TRUE(pool.Contains(type));
    }

    // RollChest leaves repeated cards as separate packs, while OpenChest merges them: five packs
    // become three, and the 50 shards stay whole.
    Chests().OpenChest(chest, false, 1);
    ASSERT_EQ(Claims.Count(), 1);
    const Packs& merged = Claims[0].ShardPacks;
    EXPECT_EQ(merged.Count(), 3);
    EXPECT_TRUE(AllDifferent(TypesOf(merged)));
    EXPECT_EQ(SumOf(merged), 50);
    // The cards took the shards: 50 over three lifts each past its first level.
    for (const CardType type : pool)
        EXPECT_GT(Get::Service<CardService>()->FindCard(type)->Level(), 0);

    // Without a pool only cards that chests may hold come, of the rolled rarity.
    const auto open = ChestOf({Rare, Rare, Epic}, 12, {});
    for (int round = 0; round < 20; ++round) {
        const Packs rolled = Chests().RollChest(*open);
        ASSERT_EQ(rolled.Count(), 3);
        EXPECT_TRUE(AllDifferent(TypesOf(rolled)));
        for (const auto& pack : rolled) {
            const Shared<Card> card = Get::Service<CardService>()->FindCard(pack->CardType);
            EXPECT_TRUE(card->IsInChest());
            EXPECT_EQ(card->RarityType(), pack->RarityType);
        }
    }
}

TEST_F(CardChestTest, ARewardOfChestsOpensThemAllInOneClaim) {
    // The result is dereferenced at once, so the loaded chests must include a Rare one.
    const CardChestData& rare = *Chests().LoadedChests().FirstOrDefault(
        [](const auto& c) { return c->RarityType == Rare; });
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Shared<RewardDataEntity>(Make<PetChestRewardEntity>(3, Rare)), "Test");
    ASSERT_EQ(Claims.Count(), 1);
    EXPECT_EQ(Claims[0].ChestRarity, Rare);
    EXPECT_EQ(Claims[0].ChestTitle.Key, "Pet_chest1_name");
    // Three chests give three times the shards, and a card rolled in more than one of them appears
    // as a single pack.
    EXPECT_EQ(SumOf(Claims[0].ShardPacks), 3 * rare.TotalShards);
    EXPECT_TRUE(AllDifferent(TypesOf(Claims[0].ShardPacks)));
    EXPECT_TRUE(Bought.IsEmpty());

    // None at all still closes with an empty claim.
    Chests().OpenFreeChestByRarity(Rare, 0);
    ASSERT_EQ(Claims.Count(), 2);
    EXPECT_TRUE(Claims[1].ShardPacks.IsEmpty());
}

TEST_F(CardChestTest, TheEggTheGuestSkinAndTheRoomChestOpenTheirChests) {
    const Vec2 egg = Get::GlobalEconomy().EggData.TotalShards;
    // No step runs between these events and the count of claims, so each chest must open while its
    // event is being published. The claims then stand in the order of the events: egg, guest skin,
    // room.
    ServiceEventBus::Publish(EventEggGiveOutReward{});
    ServiceEventBus::Publish(EventGuestSkinUnlockRewarded{
        .RewardEntity = Make<GuestSkinRewardEntity>(4, GuestCharacterSkinType{})});
    const auto room = EconomyUtils::GetEconomy<RoomChestEconomyData>()->GetRoomChest(
        RoomChestType::Small, LocationType::Regular);
    ServiceEventBus::Publish(EventRoomChestPurchased{.ChestData = room});

    ASSERT_EQ(Claims.Count(), 3);
    EXPECT_EQ(Claims[0].ChestRarity, Egg);
    // The egg's total is a range with its lower end included and its upper end not: a range of 5
    // to 8 would allow 5, 6 or 7.
    EXPECT_GE(SumOf(Claims[0].ShardPacks), static_cast<int>(egg.x));
    EXPECT_LT(SumOf(Claims[0].ShardPacks), static_cast<int>(egg.y));
    EXPECT_EQ(Claims[1].ChestRarity, Visitor);
    // The reward's amount is the number of shards itself, not a number of chests.
    EXPECT_EQ(SumOf(Claims[1].ShardPacks), 4);
    for (const auto& pack : Claims[1].ShardPacks)
        EXPECT_EQ(Get::Service<CardService>()->FindCard(pack->CardType)->CardTypeGroup(),
                  CardTypeGroup::Visitor);
    EXPECT_EQ(Claims[2].ChestRarity, room->RarityType);
    EXPECT_FALSE(Claims[2].ShardPacks.IsEmpty());
    EXPECT_EQ(SumOf(Claims[2].ShardPacks), room->TotalShards);
}

// The chest returns with a new UTC day, however long ago it was taken.
TEST_F(CardChestTest, TheDailyChestIsFreeAgainAfterTheNextUtcMidnight) {
    SetLandmarkChest(false);
    EXPECT_FALSE(Free().IsFree.Value()); // not before the landmark opens the feature
    SetLandmarkChest(true);
    EXPECT_TRUE(Free().IsFree.Value()); // never taken
    EXPECT_TRUE(DailyBadge());

    // The free one opens without gems and is not counted as bought.
    GameState::Hold(CurrencyType::Hard, 0);
    // The request is the same one that buys a chest with gems. With a balance of 0, only IsFree
    // can let it through.
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = Free().StoreId});
    Step(2);
    ASSERT_EQ(Claims.Count(), 1);
    EXPECT_TRUE(Bought.IsEmpty());
    EXPECT_FALSE(Free().IsFree.Value());
    const DateTime now = NetworkTimeHelper::GetTime();
    // The clock ran on during the two steps since the chest was taken, so the times may differ
    // slightly.
    EXPECT_NEAR(static_cast<double>(LastTaken()),
                static_cast<double>(DateTimeUtils::TotalSeconds(now)), 2);

    // Asked again, it is no longer free, and the player holds no gems for its price.
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = Free().StoreId});
    Step(2);
    EXPECT_EQ(Claims.Count(), 1);

    // Taken at 23:59 it returns a minute later; taken at 00:01, not until the next midnight.
    struct Case {
        // Offsets from the midnight that begins the round's day; After has a day of 1 because it
        // falls past the next midnight.
        TimeSpan Taken, Before, After;
    };
    // A wait of 24 hours would fail both rows: the chest is free again 90 seconds after the first
    // taking, and 23 hours, 59 minutes and 30 seconds after the second.
    const List<Case> cases{
        {TimeSpan::Of(0, 23, 59, 0), TimeSpan::Of(0, 23, 59, 50), TimeSpan::Of(1, 0, 0, 30)},
        {TimeSpan::Of(0, 0, 1, 0), TimeSpan::Of(0, 23, 59, 0), TimeSpan::Of(1, 0, 0, 30)},
    };
    for (const Case& c : cases) {
        // Each round begins on a day not reached yet, so the clock only moves forward.
        const DateTime day = NetworkTimeHelper::GetTime().Date().AddDays(1);
        PassTo(day + c.Taken);
        // Clears the previous taking, so that the check makes the chest free whatever the last
        // round left behind.
        LastTaken() = 0;
        CheckFreeChest();
        // This call does more than ask: it takes the free chest, which leaves the present second
        // as the time of the last taking.
        ASSERT_TRUE(Chests().CheckFreeOffer(Chests().LoadedChests().First()));
        Step(2);
        EXPECT_EQ(LastTaken(), DateTimeUtils::TotalSeconds(NetworkTimeHelper::GetTime()));
        PassTo(day + c.Before);
        CheckFreeChest();
        EXPECT_FALSE(Free().IsFree.Value()) << c.Taken.TotalMinutes();
        EXPECT_FALSE(DailyBadge());
        PassTo(day + c.After);
        CheckFreeChest();
        EXPECT_TRUE(Free().IsFree.Value()) << c.Taken.TotalMinutes();
        EXPECT_TRUE(DailyBadge());
    }

    // Taken now: the chest's notice waits for the next midnight.
    Get::Service<Corvane::Notifications::NotificationManager>()->InitIOSNotification();
    LastTaken() = DateTimeUtils::TotalSeconds(now);
    CheckFreeChest();
    EXPECT_TRUE(Notifications().Pending.Find(
        static_cast<int>(Corvane::Notifications::NotificationEventType::DailyChest)));
}

// A gem chest passes three gates in turn: the id must be known, the gems must suffice, and the
// player must say yes.
TEST_F(CardChestTest, AChestForGemsOpensOnlyOnceThePlayerConfirms) {
    const Shared<CardChestData> rare =
        Chests().LoadedChests().FirstOrDefault([](const auto& c) { return c->RarityType == Rare; });
    ASSERT_TRUE(rare);
    const auto price = static_cast<float>(rare->Price);

    // Too few gems: nothing happens.
    GameState::Hold(CurrencyType::Hard, price - 1);
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = rare->StoreId});
    Step(2);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_TRUE(Claims.IsEmpty());

    // An unknown chest is ignored.
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = "no_such_chest"});
    Step(2);
    EXPECT_TRUE(Claims.IsEmpty());

    // Three gems more than the price, so the balance of 3 at the end proves that exactly the price
    // was taken.
    GameState::Hold(CurrencyType::Hard, price + 3);
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = rare->StoreId});
    // Refusing must cost nothing: neither a claim nor a gem. The script waits for the window
    // first, since its buttons can only be tapped once it is there.
    Play("until-window ConfirmWindow \n tap ConfirmWindow/No \n wait 1");
    EXPECT_TRUE(Claims.IsEmpty());
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), price + 3);

    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = rare->StoreId});
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    ASSERT_EQ(Claims.Count(), 1);
    EXPECT_EQ(SumOf(Claims[0].ShardPacks), rare->TotalShards);
    // One entry in all: the refused request and the one without enough gems must not count as
    // bought.
    EXPECT_EQ(Bought, List<RarityType>{Rare});
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 3);
}

TEST_F(CardChestTest, LoadingSharesEveryChestWithTheShopAndGivesThemTheirIcons) {
    const auto& all = Get::GlobalEconomy().CardChests;
    EXPECT_EQ(Get::ViewVars().CardChestDataItems.Value(), all);
    // Each chest must be found again under its own StoreId, so two chests with the same id would
    // fail here.
    for (const Shared<CardChestData>& chest : Chests().LoadedChests())
        EXPECT_EQ(Chests().FindChest(chest->StoreId), chest);
    EXPECT_TRUE(Chests().FindChest("pet_chest_rare")->Icon);
}

} // namespace Testing
