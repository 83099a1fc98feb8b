#include "content/loading_content_service.h"
#include "core/text/string_utils.h"
#include "core/time/network_time_helper.h"
#include "engine/platform/files.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "screens/management/management_window.h"
#include "screens/screen_test.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"
#include "support/saved_progress.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

// One event inn, on a day of its week in the shipped schedule, and what its top strip shows.
struct EventInn {
    std::string Id;
    LocationType Type;
    DateTime Day;
    List<std::string> Goods;
    // A travel to an inn that ranks its players asks the backend for the board first.
    bool HasBoard = false;
    // The fishing resort is only ranked.
    bool HasMilestones = true;
    // Its page of accounts, and the lines there of the buildings that show more than an income.
    std::string StatsPage = "BreweryStatsPage";
    List<std::string> OwnStatLines = {"BarStat", "BrewhouseStat", "CellarStat"};
};

void PrintTo(const EventInn& inn, std::ostream* out) { *out << inn.Id; }

class EventTopHudTest : public ScreenTest, public testing::WithParamInterface<EventInn> {
protected:
    // The player of the second inn, whose three stars are too few for the event inns, but a
    // prestige rank qualifies.
    void SetUp() override {
        WritePreparedSave(
            Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/second_inn.json"));
        SetUtcNow(GetParam().Day);
        StartGame();
        GameState::Progress().PrestigeLevel = 1;
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }

    // Loaded as the travel would, where the travel asks for a board.
    void Enter(const EventInn& inn) {
        if (!inn.HasBoard) return TravelTo(inn.Id);
        Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({"Economy", inn.Id}));
        const auto loader = Get::Service<LocationLoadService>();
        const std::string from = loader->CurrentLocationId();
        loader->UnloadLocation();
        ASSERT_TRUE(loader->LoadLocation(
            inn.Id, {}, Get::Service<ProgressSurfingService>()->GetOrCreateLocation(inn.Id)));
        ASSERT_TRUE(RunUntil([&] { return loader->IsLocationBuilt(); }));
        ServiceEventBus::Publish(
            EventLocationTravel{.FromLocationId = from, .ToLocationId = inn.Id});
    }

    // The inn opens with its week, and announces itself with its window.
    bool AwaitTheInnsWeek(const EventInn& inn) {
        return RunUntil(
            [&] {
                for (const auto& window : PopupManager::Instance()->GetIsBackPopups())
                    window->Hide();
                for (const PopupType type : GameState::EventWindows())
                    PopupManager::Instance()->HidePopupByType(type);
                return GameState::Progress().Locations.Contains(inn.Id);
            },
            120);
    }

    static IngameHud& Hud() { return *WindowOf<IngameHud>(PopupType::IngameHud); }
    static const IngameTopHud& Strip() { return *Hud().TopHud.Value(); }
    static bool Shows(std::string_view path) { return IsVisible(PopupType::IngameHud, path); }
};

TEST_P(EventTopHudTest, EachEventInnHasItsOwnTopStripWithItsGoodsAndMilestones) {
    const EventInn& inn = GetParam();
    ASSERT_TRUE(AwaitTheInnsWeek(inn));
    EXPECT_EQ(Strip().LocationType, LocationType::Regular);
    EXPECT_FALSE(PartOf(PopupType::IngameHud, "Goods")) << "a regular inn keeps no goods";

    Enter(inn);
    RunFor(1);
    EXPECT_EQ(Strip().LocationType, inn.Type);
    for (const std::string goods : {"Beer", "Bread", "Fish", "Chocolate", "WizardryPoints"})
        EXPECT_EQ(Shows("Goods/Content/" + goods), inn.Goods.Contains(goods)) << goods;
    // Drawn like the inn, down to the goods' pills and the event's buttons.
    for (const Handle<Image>& image :
         Strip().GetNode().GetComponentsBelow<Image>(Inactive::Include))
        EXPECT_FALSE(image->ShownSprite().IsEmoji())
            << image->GetNode().Path() << " shows " << image->ShownSprite().Name;
    EXPECT_TRUE(Reading(PopupType::IngameHud, "DailyBalance").ends_with(" a day"));
    // The strip's milestone panel follows the inn's own event.
    const auto panel = Hud().HudEventMilestonePanel();
    EXPECT_EQ(bool(panel), inn.HasMilestones);
    if (panel) {
        ASSERT_TRUE(panel->Origin());
        EXPECT_EQ(panel->Origin()->EventId, inn.Id);
        // A ranked inn's milestones come with its board, which these tests go without.
        EXPECT_EQ(panel->GetNode().IsActiveInHierarchy(), !inn.HasBoard);
    }
    // The accounts show what the event's bars, workshops, stores, spots and classes deal in.
    Open(PopupType::ManagementWindow, "ShowStats");
    RunFor(1);
    for (const std::string line :
         {"BarStat", "BrewhouseStat", "KitchenStat", "CellarStat", "LarderStat", "PierStat",
          "JettyStat", "BakeryStat", "PantryStat", "SpellsClassroomStat", "AlchemyClassroomStat"}) {
        const Handle<Node> shown =
            PartOf(PopupType::ManagementWindow, inn.StatsPage + "/ServiceStats/" + line);
        EXPECT_EQ(shown && shown->IsActiveInHierarchy(), inn.OwnStatLines.Contains(line)) << line;
    }
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/ManagementWindow_Stats_{1}.png", shots, inn.Id));
    WindowOf<ManagementWindow>(PopupType::ManagementWindow)->Hide();
    RunFor(0.5f);
    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        // Without the windows with which the inn and the other events greet the player.
        for (int i = 0; i < 5; ++i) {
            for (const auto& window : PopupManager::Instance()->GetIsBackPopups()) window->Hide();
            List<PopupType> greetings = GameState::EventWindows();
            greetings.AddRange(
                {PopupType::FishingResortNameWindow, PopupType::WizardrySchoolNameWindow});
            for (const PopupType type : greetings) PopupManager::Instance()->HidePopupByType(type);
            RunFor(1);
        }
        Play(Format("screenshot {0}/IngameHud_{1}.png", shots, inn.Id));
    }

    // Back in a regular inn, the regular strip returns.
    TravelTo("Location0");
    EXPECT_EQ(Strip().LocationType, LocationType::Regular);
    EXPECT_FALSE(PartOf(PopupType::IngameHud, "Goods"));
}

// What the inn earns a day, in coins and in its good, is written anew when the player switches the
// language in the settings: it stayed "+127 a day" under a German window.
TEST_P(EventTopHudTest, TheDailyBalanceFollowsALanguageSwitch) {
    const EventInn& inn = GetParam();
    ASSERT_TRUE(AwaitTheInnsWeek(inn));
    Enter(inn);
    RunFor(1);
    ASSERT_EQ(Lang::CurrLanguage(), LanguageCode::EN);
    // The amounts with their signs, as "+3,791 a day" shows them.
    List<std::string> amounts;
    for (const std::string& shown : Split(Reading(PopupType::IngameHud, "DailyBalance"), '|')) {
        ASSERT_TRUE(shown.ends_with(" a day")) << shown;
        amounts.Add(shown.substr(0, shown.size() - 6));
    }
    for (const LanguageCode language : {LanguageCode::DE, LanguageCode::RU, LanguageCode::JA}) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(0.5f);
        // The sign goes with the number, wherever the language puts it: "1日 +3,791".
        EXPECT_EQ(Split(Reading(PopupType::IngameHud, "DailyBalance"), '|'),
                  amounts.Select([](const std::string& amount) {
                      return Format(Lang::Get("Timer.PerDay", ESheet::Interface), amount);
                  }))
            << NameOf(language);
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/IngameHud_{1}_{2}.png", shots, inn.Id, language));
    }
}

// The day's amounts of an event inn are never drawn below the theme's small size: the pill beside
// the coin's icon drew "+3.791 am Tag" at 29, where no shortening helps. A pill takes the width
// that its text needs, as far as the strip has room; what still would not fit is shortened as the
// inns' own pill shortens it, and four digits are always written in full.
TEST_P(EventTopHudTest, TheDailyAmountsAreNeverDrawnBelowTheSmallSize) {
    const EventInn& inn = GetParam();
    ASSERT_TRUE(AwaitTheInnsWeek(inn));
    Enter(inn);
    RunFor(1);
    Get::Service<GameTimeService>()->BlockTime(this);
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    const List<Handle<Text>> labels =
        PartOf(PopupType::IngameHud, "DailyBalance")->GetComponentsBelow<Text>();
    ASSERT_EQ(labels.Count(), inn.Goods.Contains("Fish") ? 1 : 2);
    const Rect clock =
        RectTransform::Of(*PartOf(PopupType::IngameHud, "GameTime/Clock")).ScreenRect();
    for (const auto& [language, locale] : DeviceLanguages) {
        PlayOnDeviceOf(language, locale);
        for (const int amount : {3791, -8888, 9999, 13112, 123456, -1234567}) {
            Get::ViewVars().AverageEconomics.SetValue(Make<ViewAverageEconomics>(
                ViewAverageEconomics{.DailyBalance = static_cast<float>(amount)}));
            Map<ResourceType, float> perDay;
            for (const ResourceType goods :
                 {ResourceType::Beer, ResourceType::Bread, ResourceType::Fish,
                  ResourceType::Chocolate, ResourceType::WizardryPoints})
                perDay.Set(goods, static_cast<float>(amount));
            Get::ViewVars().AverageResourceEconomics.SetValue(perDay);
            Step(1);
            const std::string full =
                Format(Lang::Get("Timer.PerDay", ESheet::Interface),
                       (amount >= 0 ? "+" : "") + StringUtils::GetNumberWithCommas(amount));
            for (const Handle<Text>& label : labels) {
                const std::string what = Format("{0} {1} {2}: {3}", NameOf(language), amount,
                                                label->GetNode().Path(), label->PlainText());
                EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
                EXPECT_TRUE(label->Fits()) << what;
                if (std::abs(amount) < 10000) EXPECT_EQ(label->PlainText(), full) << what;
                // Its pill keeps clear of the clock and of the other pill.
                const Rect pill = RectTransform::Of(*label->GetNode().ParentOrNull()).ScreenRect();
                EXPECT_FALSE(pill.Overlaps(clock)) << what;
                for (const Handle<Text>& other : labels) {
                    if (other != label)
                        EXPECT_FALSE(pill.Overlaps(
                            RectTransform::Of(*other->GetNode().ParentOrNull()).ScreenRect()))
                            << what;
                }
            }
        }
    }
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

// The event inns' strip has the counters of the inns' own.
TEST_P(EventTopHudTest, TheCountersHoldLargeAmountsAtTheSmallSize) {
    ASSERT_TRUE(AwaitTheInnsWeek(GetParam()));
    Enter(GetParam());
    RunFor(1);
    Get::Service<GameTimeService>()->BlockTime(this);
    ExpectTheCountersHoldLargeAmounts();
}

INSTANTIATE_TEST_SUITE_P(
    Inns, EventTopHudTest,
    testing::Values(EventInn{"EventBrewery",
                             LocationType::BreweryEvent,
                             DateTime(2026, 12, 29, 12, 0, 0, DateTimeKind::Utc),
                             {"Beer"}},
                    EventInn{"EventFishing",
                             LocationType::FishingEvent,
                             DateTime(2027, 1, 5, 12, 0, 0, DateTimeKind::Utc),
                             {"Fish", "Bread"},
                             true,
                             false,
                             "FishingStatsPage",
                             {"PierStat", "BakeryStat", "PantryStat"}},
                    EventInn{"EventChocolate",
                             LocationType::ChocolateEvent,
                             DateTime(2027, 1, 12, 12, 0, 0, DateTimeKind::Utc),
                             {"Chocolate"},
                             false,
                             true,
                             "ChocolateStatsPage",
                             {"BarStat", "KitchenStat", "LarderStat"}},
                    EventInn{"EventWizardry",
                             LocationType::WizardryEvent,
                             DateTime(2027, 1, 19, 12, 0, 0, DateTimeKind::Utc),
                             {"WizardryPoints"},
                             true,
                             true,
                             "WizardryStatsPage",
                             {"SpellsClassroomStat"}}),
    [](const testing::TestParamInfo<EventInn>& info) { return info.param.Id; });

} // namespace
} // namespace Testing
