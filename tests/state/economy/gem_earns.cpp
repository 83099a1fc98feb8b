/*
 * Builds the table of gem claims that tests run by kind, each entry pairing a step that sets the
 * game up with a step that claims through the same events, windows or buttons as play. The first
 * steps put known gem rewards into the loaded content and bring the saved progress up to the
 * claim. The claim steps read the state again and return quietly when nothing is on offer, so a
 * claim already paid is not asked for twice. The helpers fetch services and records on each call;
 * only the puzzle's logic is kept between steps, so its setup must run first.
 */
#include "state/economy/gem_earns.h"

#include "cards/collectibles/collectible_service.h"
#include "cards/collectibles/collectible_view_origins.h"
#include "cards/model/collectible_economy_data.h"
#include "cards/model/collectible_events.h"
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/button.h"
#include "events/locations/location_event_reward_system.h"
#include "events/model/event_reward_milestone.h"
#include "events/model/live_events.h"
#include "events/special/special_event_reward_system.h"
#include "events/token/token_event_special_logic.h"
#include "features/bonuses/ads_bonus_service.h"
#include "features/model/feature_save_records.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_service.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_model.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/user_credentials.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/books/quest_system.h"
#include "quests/model/quest_events.h"
#include "quests/model/quest_save_records.h"
#include "screens/windows/notices/rate_window.h"
#include "services/model/ads_events.h"
#include "services/prompts/app_rating_service.h"
#include "shop/free/shop_free_items_service.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/model/popup_type.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include <algorithm>
#include <atomic>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace Testing {
namespace {

constexpr auto ThePass = GamePassType::AllHartholdPass;

// A quest with no entry in the save counts as not claimed, so a fresh save and an untouched quest
// read the same.
RewardItemState QuestState() {
    const RewardItemState* state = SavedQuestBooks().QuestStates.Find(TheQuest);
    return state ? *state : RewardItemState::NotClaimed;
}

Shared<CollectibleChallengeViewOrigin> Pond() {
    return Get::Service<CollectibleService>()->FindChallenge("PondLife");
}

// The season pass steps index level 0 directly, so the pass must have at least one level. The
// reference points into the service's view origin and is fetched again in each step rather than
// kept across starts.
const List<Shared<GamePassLevelOrigin>>& PassLevels() {
    return Get::Service<GamePassService>()->GetViewOrigin(ThePass)->GamePassRewardOrigins;
}

RewardItemState CommunityState() {
    return GameState::Progress().ShopFreeItems.GetOr(ShopFreeItemsService::JoinDiscordRewardKey,
                                                     RewardItemState::NotClaimed);
}

// A puzzle event of our own on the shipped one's balance, started by hand at every start: the
// game's clock stands long before the shipped one. Its points reach the second milestone, so that
// one claim pays the first milestone's gems and the second's coins.
constexpr auto ThePuzzle = "KillPuzzle";
// Shared by the three steps of the event milestones entry. StartThePuzzle replaces it at each
// start, and the claim and the check after it dereference it without a null test.
Shared<TokenEventSpecialLogic> ThePuzzleLogic;

// Looks the record up under the puzzle's own id. Callers dereference the result, so they must come
// after the event has been activated.
Shared<TLEModel> PuzzleRecord() { return GameState::Progress().TLEModels.GetOr(ThePuzzle); }

// Index 1 is the second milestone. Its requirement alone is the total to reach, not a sum of the
// first two.
int PuzzlePoints() {
    return EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday")
        ->MilestoneRewards()[1]
        ->Requirement;
}

void StartThePuzzle() {
    auto setting = Make<TimeLimitedEventSettingData>();
    // The id differs from that of the balance, so the points and claimed milestones are saved
    // under KillPuzzle and not under the shipped event.
    setting->EventId = ThePuzzle;
    setting->StartAt = 1'000'000;
    setting->Duration = 3'600;
    ThePuzzleLogic = Make<TokenEventSpecialLogic>();
    ThePuzzleLogic->Init(EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday"), setting);
    // Activation comes before the first use of the record below, which is read without a null
    // check.
    ThePuzzleLogic->ActivateEvent();
    // Points the kill took back are earned again.
    if (PuzzleRecord()->EventPoints >= PuzzlePoints()) return;
    // The points are written straight into the record, then the reward system is told of the same
    // total so that its goals follow. Both are skipped when the save already holds enough points.
    PuzzleRecord()->EventPoints = PuzzlePoints();
    Get::Service<SpecialEventRewardSystem>()->UpdateGoalProgress(
        *ThePuzzleLogic->GetViewOrigin(), static_cast<float>(PuzzlePoints()));
}

// Makes a new array on each call, so no two claims share a reward object. Only the gems are set
// here.
Shared<RewardArray> GemsOnly(int gems) {
    auto rewards = Make<RewardArray>();
    rewards->HardCurrency = Make<HardCurrencyRewardEntity>(gems);
    return rewards;
}

// The anglers' resort in its run of the test's first week, played: one milestone, reached with no
// points, pays gems on completion. Its state is the one the resort's save holds.
constexpr auto TheInnEvent = "EventFishing";

// Returns null both when the resort has no event and when its milestone list is empty; the claim
// takes either as nothing to claim.
Shared<EventRewardMilestone> InnEventMilestone() {
    const auto origin = Get::Service<LocationEventRewardSystem>()->GetViewOrigin(TheInnEvent);
    if (!origin || origin->Milestones.Value().IsEmpty()) return nullptr;
    return origin->Milestones.Value().First();
}

// Rebuilds the milestone in memory at each start, taking from the save only whether it was
// claimed. It must return void, as ASSERT_TRUE leaves the function with a bare return.
void MakeTheInnEventReady() {
    const Shared<LocationModel> resort =
        Get::Service<ProgressSurfingService>()->GetOrCreateLocation(TheInnEvent);
    resort->TimeLimitedData->StartEventTime = EventInnRunStart;
    const auto origin = Get::Service<LocationEventRewardSystem>()->GetViewOrigin(TheInnEvent);
    ASSERT_TRUE(origin) << "the resort has no event";
    const auto milestone = Make<EventLocationRewardMilestone>();
    milestone->LocationId = TheInnEvent;
    // The same number goes to the milestone and its reward data, and is the key looked up in the
    // saved states below.
    milestone->MilestoneId = milestone->RewardData.Milestone = 1;
    milestone->RewardData.Reward = GemsOnly(40);
    using enum RewardItemState;
    // The saved state decides what is offered: with IsClaimed under key 1 the milestone stays
    // claimed, while no entry or any other state makes it claimable. Without this a start after a
    // paid claim would offer the gems again.
    const bool isClaimed =
        resort->TimeLimitedData->RewardItemStates.GetOr(1, NotClaimed) == IsClaimed;
    milestone->RewardItemState.SetValue(isClaimed ? IsClaimed : CanClaim);
    // Replaces the whole list, so this milestone is the only one and the one that
    // InnEventMilestone finds first.
    origin->Milestones.SetValue({milestone});
}

// The counter of videos of the first offer that has one in a regular inn, with its saved record.
struct AdsCounter {
    // Null when no offer qualified. It is filled together with the record, so testing this one
    // covers both.
    Shared<AdsConsecutiveBonus::Bonuses::AdsBonus> Bonus;
    AdsOfferType Offer{};
    Shared<AdsBonusModel> Record;
};
// Walks the offer types in order and takes the first with a bonus, a current level and a saved
// record. Both steps of the ads entry call it, so they agree on the offer as long as those
// conditions hold.
AdsCounter TheAdsCounter() {
    for (const AdsOfferType offer : ValuesOf<AdsOfferType>()) {
        const auto bonus = Get::Service<AdsBonusService>()->GetAdsBonus(offer);
        if (!bonus || !bonus->CurrentLevel()) continue;
        // Find gives a pointer to the stored shared pointer, so there are two things to test:
        // whether the key exists and whether its value is set.
        const Shared<AdsBonusModel>* record =
            GameState::Progress().AdsBonuses.Find(bonus->AdsBonusType());
        if (record && *record) return {bonus, offer, *record};
    }
    return {};
}

} // namespace

// The entries must match EarnCount: one too many does not compile, and one too few leaves a last
// entry with a null kind and empty functions. Only the last entry fills the optional fourth step.
const Earn Earns[EarnCount] = {
    {"season pass",
     [] {
         const auto& levels = PassLevels();
         levels[0]->FreeRewards->Rewards = GemsOnly(25);
         // Exactly the first level's requirement, set after its reward has been replaced, so the
         // level is reached with the known gems in place.
         Get::ViewVars().GlobalLocationStars.SetValue(levels[0]->Requirement);
     },
     [] {
         const auto& levels = PassLevels();
         if (!levels[0]->FreeRewards->CanClaim.Value()) return;
         ViewEventBus::Publish(EventClaimGamePassReward{.Type = ThePass, .Index = 0});
     }},
    {"quest",
     [] {
         // Set before the state is checked, because a quest already finished in the save still
         // needs its known reward after a start.
         Get::Service<QuestSystem>()->GetQuestTaskInfo(TheQuest)->RewardArray = GemsOnly(15);
         if (QuestState() != RewardItemState::NotClaimed) return;
         // Soft currency to pay for the upgrade that completes the quest. A quest already
         // claimable or claimed returns above, so the bed is not upgraded again.
         GameState::Hold(CurrencyType::Soft, 10000);
         Get::Service<BuildingsSystem>()->TryUpgradeBuilding("Room1", "Bed");
     },
     [] {
         if (QuestState() != RewardItemState::CanClaim) return;
         ViewEventBus::Publish(EventRequestClaimQuestReward{.QuestID = TheQuest});
     }},
    {"quest book",
     [] {
         // Its tasks are all claimed, as the log offers the book's reward only then.
         const Shared<QuestBook>& book = Get::Service<QuestSystem>()->ActiveQuestBook();
         if (!book) return;
         book->Data->RewardArray = GemsOnly(35);
         book->IsCompleted.SetValue(true);
     },
     [] {
         const Shared<QuestBook>& book = Get::Service<QuestSystem>()->ActiveQuestBook();
         // Marking the book as completed is done to whichever book is active, so the claim insists
         // on this one. The last completed book in the save tells that it was already claimed.
         if (!book || !book->IsCompleted.Value() || book->Data->QuestBookId != "L0_b1" ||
             SavedQuestBooks().LastCompletedQuestBook == book->Data->QuestBookId)
             return;
         ViewEventBus::Publish(EventRequestClaimQuestBookReward{.QuestBookId = "L0_b1"});
     }},
    {"collectibles",
     [] {
         // Its first level, with every catch it asks for.
         const Shared<CollectibleChallengeViewOrigin> pond = Pond();
         if (pond->ChallengeLevel.Value() != 1) return;
         pond->EconomyData->Reward = GemsOnly(20);
         for (const auto& item : pond->CollectibleItems) {
             // Only the shortfall is obtained: with 3 required and 1 held, 2 are published; with 4
             // held the result is -1 and nothing is. Catches kept by the save are therefore not
             // added twice.
             const int missing = pond->EconomyData->GetRequirementCount(item->CollectibleId()) -
                                 item->ItemsCount.Value();
             if (missing > 0)
                 ViewEventBus::Publish(EventCollectibleObtain{
                     .CollectibleId = item->CollectibleId(), .Count = missing});
         }
     },
     [] {
         const Shared<CollectibleChallengeViewOrigin> pond = Pond();
         if (pond->ChallengeLevel.Value() != 1 || !pond->IsRewardAvailable.Value()) return;
         ViewEventBus::Publish(EventCollectibleChallengeRewardClaim{
             .ChallengeId = "PondLife", .Level = 1, .Reward = pond->EconomyData->Reward});
     }},
    {"rating",
     [] {
         // The remote configuration pays for a rating; the window asks again for an occasion that
         // has not asked yet, for as long as the game still asks.
         GameState::Kit().RemoteValues = Json::Parse(R"({"RateBonusReward": 30})");
         // The remote value above is set before either return, so it is in place at each start,
         // even when no window is asked for.
         const GeneralStatistic& statistic = GameState::Statistic();
         if (statistic.AppRatingUsed) return;
         for (const AppRatingTriggerType occasion : {AppRatingTriggerType::PurchasingManagerOrNoAds,
                                                     AppRatingTriggerType::ConstructingLandmark,
                                                     AppRatingTriggerType::DoubleRoom_Location1})
             if (!statistic.AppRatingTriggerUses.Contains(occasion))
                 return Get::Service<AppRatingService>()->AddRateWindowToQueueForTrigger(occasion);
     },
     [] {
         if (!GameState::IsShown(PopupType::RateWindow)) return;
         const Handle<RateWindow> window =
             PopupManager::Instance()->GetPopupByType<RateWindow>(PopupType::RateWindow);
         window->SetStarsAmount(5);
         window->Rate();
     }},
    {"board order",
     [] {
         // The small board, whose carrot one order of 12 gems asks for.
         auto economy = Merge::SmallEconomy();
         // The order's id is what the claim step searches for, and its single task asks for one
         // item type at one level.
         MergeOrderEconomy order;
         order.OrderId = 2;
         order.GuestName = "Merge_Guest_Farmer";
         order.GuestIcon = "Farmer";
         order.Tasks = {{.ItemType = MergeItemType::Vegetables, .Level = 2}};
         order.RewardArray->HardCurrency->Amount = 12;
         economy->Orders = {order};
         // An hour between the shop's offers, as the shipped event has: without it the shop rolls,
         // and writes the board, at every tick.
         economy->Constants.Add({.id = MergeConstants::Merge_ShopRefreshTime, .value = "3600"});
         // The service receives the changed economy first, then the orders are built again, so
         // that the active ones come from the list set above.
         Get::Service<MergeService>()->InitMergeService(economy, nullptr);
         Get::Service<MergeOrderService>()->ReInitOrders();
     },
     [] {
         // Null once the order is no longer active, which is how a completed order is passed over.
         // The result points to the list's element, hence the double dereference.
         const auto* order = Get::Service<MergeOrderService>()->ActiveOrders()->Find(
             [](const auto& active) { return active->Economy.OrderId == 2; });
         if (!order || !(*order)->IsReady()) return;
         ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = 2});
     }},
    {"community thanks",
     [] {
         // The invitation followed: the thanks wait for the player's return.
         if (CommunityState() == RewardItemState::NotClaimed)
             ViewEventBus::Publish(EventRequestClaimShopFreeItem{
                 .StoreId = ShopFreeItemsService::JoinDiscordRewardKey});
     },
     [] {
         if (CommunityState() != RewardItemState::CanClaim) return;
         // Losing and regaining focus plays the player leaving for the invitation and coming back.
         // The window is looked for right after, and the reward is taken by clicking its button.
         FrameLoop::Current().SetFocused(false);
         FrameLoop::Current().SetFocused(true);
         if (!GameState::IsShown(PopupType::ThankYouRewardWindow)) return;
         PopupManager::Instance()
             ->GetPopupByType(PopupType::ThankYouRewardWindow)
             ->Root()
             .Find("Claim")
             ->GetComponent<Button>()
             ->Click();
     }},
    {"inn event", MakeTheInnEventReady,
     [] {
         const Shared<EventRewardMilestone> first = InnEventMilestone();
         if (!first || first->RewardItemState.Value() != RewardItemState::CanClaim) return;
         ViewEventBus::Publish(EventCompleteEventClicked{
             .LocationId = TheInnEvent, .PopupType = PopupType::FishingEventFinishedWindow});
     }},
    {"ads bonus",
     [] {
         // One video short of the counter's first level up, which pays gems alone.
         const AdsCounter counter = TheAdsCounter();
         // The level leaves 1 once the counter has levelled up, so both steps use it to tell that
         // the gems were already paid.
         if (!counter.Bonus || counter.Record->BonusLevel != 1) return;
         counter.Bonus->CurrentLevel()->Reward = GemsOnly(10);
         // Assigned rather than added, so repeated starts do not count up. A level of 3 videos
         // gives 2 watched, and the lower bound keeps a level of 0 from giving -1.
         counter.Record->AdsWatched = std::max(0, counter.Bonus->CurrentLevel()->AdsCount - 1);
     },
     [] {
         const AdsCounter counter = TheAdsCounter();
         if (!counter.Bonus || counter.Record->BonusLevel != 1) return;
         // One use of the offer stands for the last missing video; the level up pays without a
         // separate claim event.
         ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = counter.Offer});
     }},
    {"event milestones", StartThePuzzle,
     [] {
         const auto origin = ThePuzzleLogic->GetViewOrigin();
         if (!origin->IsUnclaimedRewardActive.Value()) return;
         ViewEventBus::Publish(
             EventClaimSpecialEventReward{.EventId = ThePuzzle,
                                          .PopupType = PopupType::SolvendayEventWindow,
                                          .ViewOrigin = origin});
     },
     [] {
         // Both reached milestones claimed, the others still ahead, the points kept.
         using enum RewardItemState;
         // The states are read from the saved record by milestone id, not from the view, and an id
         // without an entry counts as not claimed. The comparison also fixes the number of
         // milestones at four and their order.
         const Shared<TLEModel> record = PuzzleRecord();
         EXPECT_EQ(record->EventPoints, PuzzlePoints());
         const List<RewardItemState> states =
             ThePuzzleLogic->GetViewOrigin()->Milestones.Value().Select([&](const auto& milestone) {
                 return record->RewardItemStates.GetOr(milestone->MilestoneId, NotClaimed);
             });
         EXPECT_EQ(states, List<RewardItemState>({IsClaimed, IsClaimed, NotClaimed, NotClaimed}));
     }},
};

} // namespace Testing
