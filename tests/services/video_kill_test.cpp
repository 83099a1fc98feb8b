// Rewarded videos against a kill after every change of a file that the video's end makes: the
// reward and the video's count against its caps are written by different files, and the next start
// must never find the video counted without its reward.
#include "characters/model/character_events.h"
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "engine/platform/kits/stand_ins.h"
#include "features/model/feature_save_records.h"
#include "features/model/landmark_events.h"
#include "features/spin_wheel/spin_wheel_events.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/shop/merge_shop_windows.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "services/ads/ads_service.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offer_service_import_resources.h"
#include "services/offers/ads_offers.h"
#include "shop/daily/triple_rewards_card_service.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/resource_system.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/room_building.h"
#include "world/clock/game_time_service.h"
#include "world/model/game_day_time.h"
#include "world/rooms/room_buildings_system.h"
#include "world/rooms/room_dirtiness_service.h"

#include <algorithm>
#include <iostream>

namespace Testing {
namespace {

// The coins that the video gives, counted in whole rewards: no start's income comes near them.
constexpr int CoinsOfTheVideo = 100'000;

struct Video {
    const char* Name;
    const Shared<AdsPlacementsSetting>& (*Placement)();
    // Made ready at each start, as the player would find it.
    std::function<void()> Prepare;
    std::function<void()> Watch;
    // How many times the reward was given since `Prepare`.
    std::function<int()> Given;
    // Offered only after a time away.
    bool IsAfterTimeAway = false;
};

const Shared<MergeEconomy>& BoardEconomy() {
    static const Shared<MergeEconomy> economy = Merge::SmallEconomy();
    return economy;
}

void BindTheBoard() {
    Get::Service<MergeService>()->InitMergeService(BoardEconomy(), nullptr);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
}

int BoardEnergy() { return Get::Service<MergeStorageService>()->Model()->Energy; }

// The board's energy stands at this before its video, which gives 15; its refill adds a point a
// minute.
constexpr int EnergyBefore = 10;

// The small board's free cell, where a bubble holds a carrot that its video sets free.
const GridPosition BubbleCell{1, 1};

Shared<MergeElement> AtTheBubblesCell() {
    return Get::Service<MergeStorageService>()->Model()->TryGetElement(BubbleCell);
}

// What the video of the landmark takes off its step.
constexpr int MinutesASkip = 30;

// The event's board, whose shop sells offers that a video renews: when its first offer runs out,
// as it was before the video, and now.
void BindTheShopsBoard() {
    Get::Service<MergeService>()->InitMergeService(
        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
}
int OffersExpiryBefore = 0;
int OffersExpiry() {
    return Get::Service<MergeStorageService>()->Model()->MergeShopDataModel.First().ItemExpiredTime;
}

// The test that plays the videos, for the rows that move the game's clock or travel.
class VideoGame : public GameTest {
public:
    using GameTest::JumpTo;
    using GameTest::RunGameMinutes;
    using GameTest::TravelTo;
};
VideoGame* Game = nullptr;

// The coins held, in whole rewards of the rich guest: he is not offered again before the check.
int RichGuestsDonation = 0;

// The brewery's import: its batch, and the beer held before it, which its store holds apart from
// its production in the seconds of a check.
float ImportedBatch = 0;
float BeerBefore = 0;
// As the brewery's save holds it: a start may find the player in the main inn, the event's
// content not yet loaded.
float Beer() {
    const Shared<LocationModel> brewery = GameState::Progress().Locations.GetOr("EventBrewery");
    return brewery ? brewery->TimeLimitedData->ResourcesCurrent.GetOr(ResourceType::Beer) : 0;
}

AdsOfferService_VipCampaign& Campaign() { return *Get::Service<AdsOfferService_VipCampaign>(); }

// The triple reward card that four stars offer, and its part that a video opens.
constexpr auto TripleCard = "InnkeepersChest";
constexpr auto FreePart = "triple_card_free";
Shared<TripleRewardsModel> TripleCardsModel() {
    return GameState::Progress().TripleRewardsModels.FirstOrDefault(
        [](const auto& model) { return model->Id == TripleCard; });
}

const Video Videos[] = {
    {"EnergyOnTheBoard",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.MergeEnergyPurchase;
     },
     [] {
         BindTheBoard();
         Get::Service<MergeEnergyService>()->AddEnergy(EnergyBefore - BoardEnergy());
         Get::Service<MergeStorageService>()->Save();
     },
     [] { Get::Service<MergeEnergyPurchaseService>()->WatchAdForEnergy(); },
     [] {
         BindTheBoard();
         return (BoardEnergy() - EnergyBefore) / 15;
     }},
    {"BubbleOnTheBoard",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.MergeBubblePop;
     },
     [] {
         BindTheBoard();
         // Once set free, the carrot stays; until then the bubble waits on the cell.
         if (AtTheBubblesCell()->ElementType() != MergeElementType::Empty) return;
         Merge::PutBubble(*Get::Service<MergeStorageService>()->Model(), BubbleCell);
         Get::Service<MergeStorageService>()->Save();
     },
     [] { Get::Service<MergeService>()->WatchAd(AtTheBubblesCell().As<IAdsProviderElement>()); },
     [] {
         BindTheBoard();
         return AtTheBubblesCell()->ElementType() == MergeElementType::Item ? 1 : 0;
     }},
    {"DoubleOfflineIncome",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.OfflineIncomeX2;
     },
     [] {
         GameState::Hold(CurrencyType::Soft, 0);
         Get::ViewVars().LastOfflineResult = CoinsOfTheVideo;
     },
     [] { ViewEventBus::Publish(EventRequestDoubleOfflineIncomeOffer{}); },
     [] { return static_cast<int>(GameState::Held(CurrencyType::Soft)) / CoinsOfTheVideo; }, true},
    {"ExtraSpin",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.SpinWheelExtraSpin;
     },
     [] { GameState::Progress().SpinWheelModel->HasExtraSpin = false; },
     [] { ViewEventBus::Publish(SpinWheel::Events::EventAdsButtonPressed{}); },
     [] { return GameState::Progress().SpinWheelModel->HasExtraSpin ? 1 : 0; }},
    {"LandmarkSkip",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.LandmarkOffer;
     },
     [] {
         // A step of the inn's landmark under way, longer than a skip takes off.
         ServiceEventBus::Publish(EventLandmarkStartBuild{
             .LocationId = "Location0", .EndBuildTime = DateTime::UtcNow().AddMinutes(50)});
     },
     [] { ViewEventBus::Publish(EventRequestLandmarkVideoOffer{}); },
     [] {
         const Shared<LandmarkModel> landmark =
             GameState::Progress().LandmarkModels.GetOr("Location0");
         return landmark ? landmark->SkipsData.GetOr(LandmarkModel::FreeSkipKey) / MinutesASkip : 0;
     }},
    {"NewOffersOnTheBoard",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.MergeRefreshShopItems;
     },
     [] {
         BindTheShopsBoard();
         OffersExpiryBefore = OffersExpiry();
     },
     [] {
         ViewEventBus::Publish(EventRequestRefreshMergeShopItems{});
         PopupManager::Instance()
             ->GetPopupByType<MergeShopRefreshWindow>(PopupType::MergeShopRefreshWindow)
             ->WatchAdsClicked();
     },
     [] {
         BindTheShopsBoard();
         return OffersExpiry() != OffersExpiryBefore ? 1 : 0;
     }},
    {"RichGuest",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.RichGuyOffer;
     },
     [] {
         GameState::Hold(CurrencyType::Soft, 0);
         ServiceEventBus::Publish(EventRichGuyCharacterGotToTarget{});
         RichGuestsDonation = Get::ViewVars().RichGuyRewardAmount.Value();
     },
     [] { ViewEventBus::Publish(EventRequestRichGuyOffer{.Execute = true}); },
     [] {
         return RichGuestsDonation > 0
                    ? static_cast<int>(GameState::Held(CurrencyType::Soft)) / RichGuestsDonation
                    : 0;
     }},
    {"ImportedResources",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.ImportResourcesOffer;
     },
     [] {
         // The inn that a start finds the player in: a travel there again is none the player can
         // ask for.
         if (Get::ViewVars().CurrentLocationId.Value() != "EventBrewery")
             Game->TravelTo("EventBrewery");
         // The first minute in the brewery offers the import.
         Game->RunGameMinutes(2);
         Get::Service<ResourceSystem>()->SetResources(ResourceType::Beer, 0);
         BeerBefore = Beer();
         ImportedBatch =
             Get::Service<AdsOfferService_ImportResources_Brewery>()->CurrentAdsReward();
     },
     [] { ViewEventBus::Publish(EventRequestImportResourceOffer{.Execute = true}); },
     [] {
         return ImportedBatch > 0 ? static_cast<int>((Beer() - BeerBefore) / ImportedBatch + 0.5f)
                                  : 0;
     }},
    {"VipCampaign",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.VipCampaignOffer;
     },
     [] { Campaign().SetVipCampaignLeftTime(0); },
     [] { ViewEventBus::Publish(EventRequestVipCampaignOffer{}); },
     [] {
         // The campaign's time runs on while the game starts again.
         return static_cast<int>(
             Campaign().VipCampaignLeftTime() /
                 static_cast<float>(AdsOfferService_VipCampaign::VipCampaignSecondsPerAds()) +
             0.5f);
     }},
    {"CleanRooms",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.CleanRoomsOffer;
     },
     [] {
         for (const auto& room : Get::Service<RoomBuildingsSystem>()->Rooms())
             if (room->IsOpen()) room->SetDirtyState(true);
     },
     [] { ViewEventBus::Publish(EventRequestCleanNumbersOffer{}); },
     [] { return Get::Service<RoomDirtinessService>()->DirtyRoomsCount() == 0 ? 1 : 0; }},
    {"SkipTheNight",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.SkipNightOffer;
     },
     [] {
         // Offered inside the night once a drawn delay has passed.
         Game->JumpTo(0);
         Game->RunGameMinutes(
             static_cast<int>(static_cast<float>(AdsOfferService_SkipNight::SpawnRateUpTo) / 60 *
                              Get::Settings().Gameplay->GameTimeFactor) +
             2);
     },
     [] { ViewEventBus::Publish(EventRequestSkipNightOffer{}); },
     [] {
         // The night skipped ends in the morning; not skipped, it is still deep night.
         return WithinDay(Get::Service<GameTimeService>()->GameTime()).TotalHours() >= 5 ? 1 : 0;
     }},
    {"TripleRewardCardsFreePart",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.TripleRewardCard;
     },
     [] {
         auto& cards = *Get::Service<TripleRewardsCardService>();
         cards.CalculateTime();
         for (const auto& [id, location] : GameState::Progress().Locations) location->Stars = 0;
         GameState::Progress().Locations.Values().First()->Stars = 4;
         cards.CheckNewOffers();
         cards.CalculateTime();
         PopupManager::Instance()->HidePopupByType(PopupType::TripleRewardsCardWindow);
     },
     [] {
         ViewEventBus::Publish(EventTripleRewardsCardUseAction{.Id = TripleCard, .Step = FreePart});
     },
     [] {
         const Shared<TripleRewardsModel> card = TripleCardsModel();
         return card && card->OpenSteps.Contains(FreePart) ? 1 : 0;
     }},
    {"NegativeProfitTakenAway",
     []() -> const Shared<AdsPlacementsSetting>& {
         return Get::Settings().Ads->Placements.RemoveNegativeProfitOffer;
     },
     [] { GameState::Hold(CurrencyType::Soft, 0); },
     [] {
         ViewEventBus::Publish(
             EventRequestRemoveNegativeProfit{.Income = 0, .Spending = CoinsOfTheVideo});
     },
     [] { return static_cast<int>(GameState::Held(CurrencyType::Soft)) / CoinsOfTheVideo; }, true},
};

class VideoKillTest : public VideoGame, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Game = this; }
    void TearDown() override { Game = nullptr; }
    const Video& TheVideo() const { return Videos[GetParam()]; }
    int VideosLeft() const {
        int left = 0;
        Get::Service<AdsService>()->IsRewardedPlacementCapped(TheVideo().Placement()->Placement,
                                                              left);
        return left;
    }
    // The video played to its end, as the mediation tells it.
    void Watch() {
        GameState::Kit().Player = nullptr;
        TheVideo().Watch();
        AdEvents& rewarded = Outside<AdMediationStandIn>().Rewarded;
        rewarded.Displayed(std::nullopt);
        rewarded.RewardReceived();
        rewarded.Hidden();
    }
    void Prepare() {
        if (TheVideo().IsAfterTimeAway) Play("away 600 \n wait 1");
        TheVideo().Prepare();
    }
    // The game started with the video ready and the progress on disk, then the video watched: the
    // videos left before it, the folder as it was then and the changes of files the video's end
    // made.
    struct Watched {
        int Left;
        FolderAtStep Folder;
        std::vector<NotingDisk::Step> Steps;
    };
    Watched StartAndWatch() {
        StartGame();
        RunFor(1);
        Prepare();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
        const int left = VideosLeft();
        FolderAtStep folder(DataPath(""));
        std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { Watch(); });
        return {left, std::move(folder), std::move(steps)};
    }
    // The next start finds the video counted only with its reward, and given at most once; says
    // whether it was counted.
    bool StartAndCheckTheCount(int left) {
        StartGame();
        RunFor(1);
        const bool isCounted = VideosLeft() < left;
        const int given = TheVideo().Given();
        if (isCounted) EXPECT_EQ(given, 1) << "counted without its reward";
        EXPECT_LE(given, 1) << "given more than once";
        return isCounted;
    }
};

} // namespace

TEST_P(VideoKillTest, AKillAfterAnyWriteOfAVideosEndNeverCountsItWithoutItsReward) {
    const auto [left, folder, steps] = StartAndWatch();
    ASSERT_EQ(VideosLeft(), left - 1) << "the video was not counted";
    ASSERT_EQ(TheVideo().Given(), 1) << "the video gave nothing";

    // Past the change after the caps' file is in place, the board's timed saves alone follow.
    const std::string caps = AdsService::CapFilePath() + AdsService::CapFileExtension;
    const auto placed = std::ranges::find_if(
        steps, [&](const NotingDisk::Step& step) { return step.Path == caps && step.From; });
    ASSERT_NE(placed, steps.end()) << "the caps were not written";
    const auto last = std::min(static_cast<size_t>(placed - steps.begin()) + 2, steps.size());
    int counted = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        if (count > last && count < steps.size()) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        counted += StartAndCheckTheCount(left);
    }
    std::cout << Format("{0}: killed before its {1} changes of files, after each up to the one "
                        "after the caps' file, and at the end; {2} found it counted\n",
                        TheVideo().Name, steps.size(), counted);
}

// One file that the video's end puts in place cannot be written for good (its write, its sync or
// the rename into its place refused, in turn from file to file) while the others still can, and the
// game plays on through its timed saves before it ends there: the next start never finds the
// video counted without its reward, nor the reward given twice.
TEST_P(VideoKillTest, OneFileThatCannotBeWrittenNeverCountsAVideoWithoutItsReward) {
    const auto [left, folder, steps] = StartAndWatch();
    ASSERT_EQ(TheVideo().Given(), 1) << "the video gave nothing";
    const List<std::string> names = NamesPutInPlace(steps);
    ASSERT_FALSE(names.IsEmpty());

    int counted = 0;
    for (int i = 0; i < names.Count(); ++i) {
        const FailingStepDisk::Failing kind = FailingStepDisk::InTurn(i);
        SCOPED_TRACE(Format("{0} with {1}", names[i], FailingStepDisk::Describe(kind)));
        Quit([&] { folder.PutBack(steps, 0); });
        StartGame();
        RunFor(1);
        Prepare();
        const auto disk = std::make_shared<FailingStepDisk>(kind, "/" + names[i]);
        Process::Current().Provide<IFileSystem>(disk);
        Watch();
        // Two of the timed saves of the progress.
        RunFor(10);
        Utils::FinishPendingWrites();
        EXPECT_GT(disk->Failed(), 0) << "the file was written";
        Quit();
        Logged.TakeErrors(names[i]);
        counted += StartAndCheckTheCount(left);
    }
    std::cout << Format("{0}: each of its {1} files refused for good in turn ({2}); {3} found it "
                        "counted\n",
                        TheVideo().Name, names.Count(), Join(names, ", "), counted);
}

INSTANTIATE_TEST_SUITE_P(EachVideo, VideoKillTest, testing::Range(0, int(std::size(Videos))),
                         [](const auto& info) { return std::string(Videos[info.param].Name); });

} // namespace Testing
