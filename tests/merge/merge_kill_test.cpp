// Ends the real game with SIGKILL while its merge board is open and busy, or while it buys energy,
// chests and pieces there, again and again, at moments drawn from the kill's number as its seed.
// The gems are kept by the backend stand-in, so that the ledger's charges are really made. Each
// restart, once the ledger has settled with the backend, must find every piece once, and the gems
// in step with what they bought. A third test spends gems once a run, each kind of the board's
// spends in turn (a chest opened early or sped up while it opens, a spawner refilled, a piece
// unlocked, a bubble popped, the shop's new offers), and finds each spend whole or not at all.
//
//     HARTHOLD_KILLS=40 scripts/test --gtest_filter='MergeKillTest.*'    # more kills
#include "core/events/buses.h"
#include "core/storage/utils.h"
#include "core/time/unix_time.h"
#include "engine/data/json.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "events/special/special_event_system.h"
#include "host/headless/virtual_clock.h"
#include "merge/inventory/merge_inventory_window.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge_test_support.h"
#include "online/coins/api_coins_transactions_service.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

extern char** environ;

namespace Testing {
namespace {

using namespace Merge;

// HARTHOLD_KILLS asks for more.
int Kills() {
    const char* count = std::getenv("HARTHOLD_KILLS");
    return count ? std::max(1, std::atoi(count)) : 6;
}
constexpr int QueuedPieces = 80;
// Of each spend; HARTHOLD_KILLS asks for more.
int KillsOfEachSpend() {
    const char* count = std::getenv("HARTHOLD_KILLS");
    return count ? std::max(1, std::atoi(count)) : 2;
}

// What no action on the board may change: per chain, the pieces' worth in level-1 pieces, wherever
// they lie (bubbles are new pieces and left out), unless the shop sold them; the gems plus what the
// energy, the shop's chests and its pieces bought cost; the energy less what was bought.
//
// The board, with a record of the payment, is written before the player's progress; a kill between
// the two writes is settled by the next start, which charges the payment from the record.
struct Holdings {
    std::map<std::string, long long> Worth;
    long long Gems = 0;
    int Energy = 0;
    // What moved, to show that the game did play: not compared.
    int Queued = 0, Stored = 0, Purchases = 0, Chests = 0, PiecesLeft = 0;

    bool operator==(const Holdings& other) const {
        return Worth == other.Worth && Gems == other.Gems && Energy == other.Energy;
    }
};

std::string Describe(const Holdings& h) {
    std::string text =
        Format("gems {0}, energy {1}, queued {2}, stored {3}, refills {4}, chests {5};", h.Gems,
               h.Energy, h.Queued, h.Stored, h.Purchases, h.Chests);
    for (const auto& [chain, worth] : h.Worth) text += Format(" {0}={1}", chain, worth);
    return text;
}

// A way the board takes gems for a change of its own, laid out on the board before the runs, the
// taps from the open board to the question, and whether the board found after a run holds what the
// gems bought: nullopt where the board holds neither the spend unpaid nor paid.
struct BoardSpend {
    std::string Kind;
    std::string Taps;
    // What the spend may cost in the runs: a chest's speed-up costs less as it opens. The stand-in
    // counts the charges, so a price taken twice shows even within these.
    int Least = 0, Most = 0;
    std::function<std::optional<bool>(const MergeModel&)> IsPaid;
};

// The piece on `cell`, paid for as `paid` tells.
std::function<std::optional<bool>(const MergeModel&)>
PaidOnCell(GridPosition cell,
           std::function<std::optional<bool>(const Shared<MergeElement>&)> paid) {
    return [=](const MergeModel& board) { return paid(board.TryGetElement(cell)); };
}

class MergeKillTest : public BackendGameTest {
protected:
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    // In the pixels that the script's points count, from the upper left.
    static Vec2 CenterOf(const Handle<Node>& node) {
        return Screen::ToDisplay(node->GetComponent<RectTransform>()->ScreenRect().Center());
    }

    // While the shop sells, the pieces' worth is in the gems.
    static Holdings Count(bool isPaying = false) {
        Holdings h;
        const auto add = [&](const Shared<MergeElement>& e) {
            if (!e || e->ElementType() == MergeElementType::Empty ||
                e->ElementType() == MergeElementType::Bubble)
                return;
            if (e->ElementType() == MergeElementType::Chest) ++h.Chests;
            if (isPaying) return;
            h.Worth[Format("{0}:{1}", e->ElementType(), e->ClarifyType().value_or(""))] +=
                1LL << (e->Level - 1);
        };
        Board()->ForEachCell(add);
        for (const auto& e : Board()->RewardsQueue) add(e);
        for (const auto& item : Board()->MergeInventoryData) add(item->MergeElement);
        const auto economy = Get::Service<MergeService>()->Economy();
        const int max =
            MergeConstants::GetInt(*economy, MergeConstants::Economy_EnergyMax).value_or(0);
        h.Gems = static_cast<long long>(GameState::Held(CurrencyType::Hard));
        if (isPaying) {
            h.Gems += PurchasesWorth(*Board(), *economy);
        } else {
            MergeModel refills;
            refills.EnergyPurchaseCount = Board()->EnergyPurchaseCount;
            h.Gems += PurchasesWorth(refills, *economy);
        }
        h.Energy = Board()->Energy - max * Board()->EnergyPurchaseCount;
        h.Queued = Board()->RewardsQueue.Count();
        h.Stored = Board()->MergeInventoryData.Count();
        h.Purchases = Board()->EnergyPurchaseCount;
        for (const MergeShopItemModel& offer : Board()->MergeShopDataModel)
            h.PiecesLeft += offer.BuyCount;
        return h;
    }

    // Every offer of the shop on sale again, as many times as its record allows.
    static void RestockTheShop() {
        const auto economy = Get::Service<MergeService>()->Economy();
        for (MergeShopItemModel& offer : Board()->MergeShopDataModel) {
            const MergeShopItem* record =
                economy->MergeShopEconomy.Find([&](const MergeShopItem& r) {
                    return r.MergeElementType == offer.MergeElementType &&
                           r.ItemType == offer.ItemType.value_or("") && r.Level == offer.Level;
                });
            if (record) offer.BuyCount = record->BuyCount;
        }
        Get::Service<MergeStorageService>()->Save();
    }

    void StartOnTheBoard(DateTime now) {
        SetUtcNow(now);
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(RunUntil([] { return Board() != nullptr; }, 60));
        EXPECT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                               << " gems, the backend " << BackendGems();
    }

    // A run of board actions, different for each start; or of purchases only: energy, the shop's
    // chest and its pieces, no more of them than a restocked shop has.
    std::string Script(unsigned seed, bool isPaying = false) const {
        std::mt19937 random(seed);
        if (isPaying) {
            std::string script =
                "wait 3\ntap SpecialEventButton/Plate\nuntil-window MergeWindow\nsave\n";
            int pieces = Before.PiecesLeft;
            for (int i = 0; i < 3000; ++i) {
                const std::string pause =
                    "wait " + ToText(0.4f + 0.1f * static_cast<float>(random() % 4)) + "\n";
                const std::string shop =
                    "tap MergeWindow/Bottom/Shop\nuntil-window MergeShopWindow\ntap ";
                const std::string bought = "\nuntil-window ConfirmWindow\ntap ConfirmWindow/Yes\n" +
                                           pause + "tap MergeShopWindow/Close\nwait 0.4\n";
                switch (random() % 3) {
                case 0:
                    if (pieces > 0) {
                        --pieces;
                        script += shop + "MergeShopWindow/Pieces/Buy" + bought;
                        break;
                    }
                    [[fallthrough]];
                case 1: script += shop + "MergeShopWindow/Chests/Buy" + bought; break;
                default:
                    script += "tap MergeWindow/Top/Energy/Add\nuntil-window MergeEnergyWindow\n"
                              "tap MergeEnergyWindow/Buy\nuntil-window ConfirmWindow\n"
                              "tap ConfirmWindow/Yes\n" +
                              pause;
                }
            }
            return script;
        }
        const auto pick = [&](const List<Vec2>& points) {
            return points[static_cast<int>(random() % points.Count())];
        };
        const auto point = [](Vec2 p) { return Format("{0} {1}", int(p.x), int(p.y)); };
        std::string script =
            "wait 3\ntap SpecialEventButton/Plate\nuntil-window MergeWindow\nsave\n";
        for (int i = 0; i < 3000; ++i) {
            switch (random() % 9) {
            case 0:
            case 1:
            case 2:
            case 3: {
                // A drag that ends where it began is a tap, and a second tap on a spawner makes
                // it spawn, which is play the counts above do not allow for.
                const int from = static_cast<int>(random() % _cells.Count());
                int to = static_cast<int>(random() % (_cells.Count() - 1));
                if (to >= from) ++to;
                script += "drag " + point(_cells[from]) + " " + point(_cells[to]) + "\n";
                break;
            }
            case 4: script += "drag " + point(pick(_cells)) + " " + point(_inventory) + "\n"; break;
            case 5:
                script += "tap MergeWindow/Bottom/Inventory\nuntil-window MergeInventoryWindow\n"
                          "tap " +
                          point(_slot) + "\ntap MergeInventoryWindow/Close\nwait 0.4\n";
                break;
            case 6:
                // The queue's button goes once the queue is empty, which a fast run reaches.
                script +=
                    "if-shown MergeWindow/Bottom/Queue tap MergeWindow/Bottom/Queue\nwait 0.2\n";
                break;
            case 7:
                script += "tap MergeWindow/Top/Energy/Add\nuntil-window MergeEnergyWindow\n"
                          "tap MergeEnergyWindow/Buy\nuntil-window ConfirmWindow\n"
                          "tap ConfirmWindow/Yes\nwait 0.4\n";
                break;
            default: script += "wait 0.3\n";
            }
        }
        return script;
    }

    // Starts the real game on this data folder, lets it play the script for a moment after the
    // board has opened, and kills it.
    void PlayAndKill(const std::string& script, DateTime now, int seed, int milliseconds) {
        // The test's own host holds its data folder, so the game plays on a copy of it.
        namespace fs = std::filesystem;
        const fs::path own = DataPath("");
        const fs::path scratch = fs::path(_scratch.Path());
        const fs::path folder = scratch / "data";
        fs::remove_all(folder);
        fs::copy(own, folder, fs::copy_options::recursive);
        const std::string scriptPath = (scratch / "script.txt").string();
        std::ofstream(scriptPath) << script;
        const std::string drive =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "harthold-drive")
                .string();
        const std::string nowText =
            Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", now.Year(), now.Month(), now.Day(),
                   now.Hour(), now.Minute(), now.Second());
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        const std::string log = (scratch / "log.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The stand-in's listening socket stays the test's.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        const std::string seedText = ToText(seed);
        const std::string settings = (scratch / "settings.json").string();
        std::ofstream(settings) << Format(
            R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1}}})",
            Json(StandInBackend::ApiMap(Backend->Url())).ToString(),
            Json(Settings.BackendTokenScope).ToString());
        std::vector<std::string> args{drive,    "--data-dir", folder.string(), "--config",
                                      settings, "--seed",     seedText,        "--now",
                                      nowText,  scriptPath};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, drive.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        // The first line is the progress that `save` prints once the board shows.
        std::string line;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') line += c;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        int status = 0;
        const bool wasRunning = ::waitpid(child, &status, WNOHANG) == 0;
        ::kill(child, SIGKILL);
        if (wasRunning) ::waitpid(child, &status, 0);
        ::close(pipe[0]);
        // The requests of the killed run that the stand-in had not answered yet.
        Logged.TakeErrors("Couldn't connect to server");
        for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
        fs::copy(folder, own, fs::copy_options::recursive);
        std::ifstream logFile(log);
        const std::string logText{std::istreambuf_iterator<char>(logFile), {}};
        ASSERT_FALSE(line.empty()) << logText;
        ASSERT_TRUE(wasRunning) << "the game ended by itself\n" << logText;
        EXPECT_EQ(logText.find("\nerror"), std::string::npos) << logText;
    }

    struct Outcome {
        int Bought = 0, Placed = 0, MidPayment = 0, Chests = 0, Pieces = 0;
    };
    static constexpr const char* SettledText = "had not reached the progress";
    const DateTime Start{2026, 12, 29, 10, 0, 0, DateTimeKind::Utc};

    void PrepareTheBoard(bool isPaying);
    Outcome KillAgainAndAgain(bool isPaying);

    void PrepareTheSpends();
    // One run of the real game on a copy of the prepared board, against the stand-in as the
    // preparing left it, which makes the spend and is killed `microseconds` after it printed the
    // save just before the player's yes; then the next start in this process, until the ledger has
    // settled. False where the run ended before it asked.
    bool SpendAndKill(const BoardSpend& spend, int run, int microseconds);

    Holdings Before;
    DateTime Now;
    TemporaryFolder _scratch;
    List<Vec2> _cells;
    Vec2 _inventory, _slot;
    // The spends' board, as every run starts from it, and the stand-in's account then.
    List<BoardSpend> Spends;
    std::filesystem::path Prepared;
    StandIn::Account Account;
    static constexpr int Gems = 10000;
};

} // namespace

// A week of the shipped merge event; a star lets the player into it.
void MergeKillTest::PrepareTheBoard(bool isPaying) {
    SetUtcNow(Start);
    StartGame();
    WaitForLogin();
    // Enough for the refills of every kill's run, a few hundred at most: a run that cannot pay
    // for one is shown the shop instead of the question, and its script ends there.
    Backend->Change(
        [](StandIn::Store& store) { store.FindUser(1)->HardCoins = 100000 + 15000 * Kills(); });
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    ASSERT_TRUE(Settled());
    GameState::Progress().Locations.At("Location0")->Stars = 1;
    Get::ViewVars().GlobalLocationStars.SetValue(1);
    ASSERT_TRUE(RunUntil([] { return Board() && Board()->IsUnlocked; },
                         SpecialEventSystem::StartDelaySeconds * 90));
    CloseEventWindows();
    for (int i = 0; i < QueuedPieces; ++i)
        Board()->RewardsQueue.Add(Piece(MergeElementType::Item, "Vegetables", 1));

    // Where the cells, the inventory button and its first slot are on the screen.
    Play("tap SpecialEventButton/Plate \n until-window MergeWindow");
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    for (const auto& cell : window->GetNode().Find("Board/Grid")->Children())
        _cells.Add(CenterOf(cell));
    _inventory = Screen::ToDisplay(window->InventoryButton()->ScreenRect().Center());
    Play("tap MergeWindow/Bottom/Inventory \n until-window MergeInventoryWindow");
    const auto inventory = PopupManager::Instance()->GetPopupByType<MergeInventoryWindow>(
        PopupType::MergeInventoryWindow);
    const auto slots = inventory->GetNode().Find("Slots/Items");
    ASSERT_TRUE(slots && slots->ChildCount() > 0);
    _slot = CenterOf(slots->Children()[0]);
    Play("tap MergeInventoryWindow/Close \n wait 1");
    ASSERT_EQ(_cells.Count(), 30);
    // The places are right: a piece dragged onto the button is stored, and a tap on the first
    // slot puts it back.
    const auto field = window->FieldView();
    const int piece = _cells.FindIndex([&](Vec2 p) {
        const auto view = field->SpawnedItems().FirstOrDefault([&](const auto& v) {
            return v->GetNode().template GetComponent<RectTransform>()->ScreenRect().Contains(
                Screen::FromDisplay(p));
        });
        return view && view->Data->ElementType() == MergeElementType::Item &&
               !view->Data->IsLocked && !view->Data->IsHidden;
    });
    ASSERT_GE(piece, 0);
    const auto point = [](Vec2 p) { return Format("{0} {1}", int(p.x), int(p.y)); };
    Play("drag " + point(_cells[piece]) + " " + point(_inventory) + "\n wait 1");
    ASSERT_EQ(Board()->MergeInventoryData.Count(), 1);
    Play("tap MergeWindow/Bottom/Inventory \n until-window MergeInventoryWindow \n tap " +
         point(_slot) + "\n tap MergeInventoryWindow/Close \n wait 1");
    ASSERT_EQ(Board()->MergeInventoryData.Count(), 0);
    Before = Count(isPaying);
    Quit();
}

// Each restart must hold what the first did; a kill that fell between a payment's two writes shows
// as a payment charged at the next start.
MergeKillTest::Outcome MergeKillTest::KillAgainAndAgain(bool isPaying) {
    Outcome outcome;
    for (int kill = 1; kill <= Kills(); ++kill) {
        const DateTime now = Start.AddMinutes(3 * kill);
        const int milliseconds = 150 + 170 * (kill % 8);
        SCOPED_TRACE(
            Format("kill {0} (seed {0}), {1} ms after the board showed", kill, milliseconds));
        PlayAndKill(Script(kill, isPaying), now, kill, milliseconds);
        const int settled = Logged.Count(SettledText);
        StartOnTheBoard(now.AddMinutes(1));
        const Holdings after = Count(isPaying);
        outcome.Bought = after.Purchases;
        outcome.Placed = QueuedPieces - after.Queued;
        outcome.Chests = after.Chests - Before.Chests;
        outcome.Pieces += Before.PiecesLeft - after.PiecesLeft;
        outcome.MidPayment += Logged.Count(SettledText) > settled ? 1 : 0;
        EXPECT_EQ(after, Before) << "after kill " << kill << " (seed " << kill << "):\n  "
                                 << Describe(after) << "\nbefore:\n  " << Describe(Before);
        if (isPaying) RestockTheShop();
        Quit();
    }
    return outcome;
}

// The spends, each on a cell of its own of one board: every piece of `PieceSpends`, and a chest
// that opens, whose speed-up costs what is left of its time. The shop's offers are sold out and
// kept until long after the runs, so that only new offers bought sell them again.
void MergeKillTest::PrepareTheSpends() {
    SetUtcNow(Start);
    StartGame();
    WaitForLogin();
    Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = Gems; });
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    ASSERT_TRUE(Settled());
    GameState::Progress().Locations.At("Location0")->Stars = 1;
    Get::ViewVars().GlobalLocationStars.SetValue(1);
    ASSERT_TRUE(RunUntil([] { return Board() && Board()->IsUnlocked; },
                         SpecialEventSystem::StartDelaySeconds * 90));
    CloseEventWindows();
    const auto economy = Get::Service<MergeService>()->Economy();

    List<GridPosition> empty;
    Board()->ForEachCell([&](const Shared<MergeElement>& e) {
        if (e && e->ElementType() == MergeElementType::Empty) empty.Add(e->Index);
    });
    List<std::pair<const PieceSpend*, Shared<MergeElement>>> laid;
    for (const PieceSpend& spend : PieceSpends) laid.Add({&spend, spend.Lay(economy)});
    const auto opening = Piece<MergeChest>(MergeElementType::Chest, "SmallChest", 1, economy);
    opening->OpenChest();
    laid.Add({&PieceSpends[0], opening});
    ASSERT_GE(empty.Count(), laid.Count()) << "the board has too few empty cells";
    for (int i = 0; i < laid.Count(); ++i) {
        laid[i].second->Index = empty[i];
        Board()->SetElement(empty[i], laid[i].second);
        ASSERT_EQ(laid[i].first->IsPaid(laid[i].second), false) << laid[i].first->Kind;
    }
    ASSERT_FALSE(Board()->MergeShopDataModel.IsEmpty()) << "the shop sells no pieces";
    const int kept = ToUnixTime32(DateTimeUtils::GetCurrentUnixTime() + 30 * 24 * 3600);
    for (MergeShopItemModel& offer : Board()->MergeShopDataModel) {
        offer.BuyCount = 0;
        offer.ItemExpiredTime = kept;
    }
    Get::ViewVars().MergeShopItemFinishRefreshTime.Edit() = kept;
    Get::Service<MergeStorageService>()->Save();

    // Each piece is tapped where its view shows it.
    Play("tap SpecialEventButton/Plate \n until-window MergeWindow");
    const auto field =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow)->FieldView();
    for (const auto& [spend, piece] : laid) {
        const auto view = field->SpawnedItems().FirstOrDefault(
            [&](const auto& v) { return v->Data.Get() == piece.Get(); });
        ASSERT_TRUE(view) << spend->Kind << " does not show";
        const Vec2 at = Screen::ToDisplay(
            view->GetNode().template GetComponent<RectTransform>()->ScreenRect().Center());
        const int price = piece.As<IGemSpenderElement>()->GemsCost();
        // What is left of the opening's time at the yes is the run's: any price up to the whole.
        const int least = piece == opening ? 1 : price;
        Spends.Add({.Kind = piece == opening ? "chest sped up while it opens" : spend->Kind,
                    .Taps = Format("tap {0} {1}\nwait 0.5\ntap InfoPanel/Gems/Buy\n", int(at.x),
                                   int(at.y)),
                    .Least = least,
                    .Most = price,
                    .IsPaid = PaidOnCell(piece->Index, spend->IsPaid)});
    }
    const int refresh =
        MergeConstants::GetInt(*economy, MergeConstants::Merge_ShopRefreshCost).value_or(0);
    ASSERT_GT(refresh, 0);
    Spends.Add({.Kind = "new offers in the shop",
                .Taps = "tap MergeWindow/Bottom/Shop\nuntil-window MergeShopWindow\n"
                        "tap MergeShopWindow/Refresh\nuntil-window MergeShopRefreshWindow\n"
                        "tap MergeShopRefreshWindow/Buy\n",
                .Least = refresh,
                .Most = refresh,
                .IsPaid = [](const MergeModel& board) -> std::optional<bool> {
                    return board.MergeShopDataModel.Any(
                        [](const MergeShopItemModel& offer) { return offer.BuyCount > 0; });
                }});
    Play("tap MergeWindow/Close \n wait 1");
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(2);
    Utils::FinishPendingWrites();
    Backend->Change([&](StandIn::Store& store) { Account = *store.FindUser(1); });
    Quit();
    Prepared = std::filesystem::path(_scratch.Path()) / "prepared";
    std::filesystem::copy(DataPath(""), Prepared, std::filesystem::copy_options::recursive);
    Now = DeviceClock()->UtcNow();
}

bool MergeKillTest::SpendAndKill(const BoardSpend& spend, int run, int microseconds) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::path(_scratch.Path()) / Format("run-{0}", run);
    const fs::path data = scratch / "data";
    fs::create_directories(scratch / "spent");
    fs::copy(Prepared, data, fs::copy_options::recursive);
    Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = Account; });
    const std::string settings =
        Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1}}})",
               Json(StandInBackend::ApiMap(Backend->Url())).ToString(),
               Json(Settings.BackendTokenScope).ToString());
    std::string script =
        "wait 3\ntap SpecialEventButton/Plate\nuntil-window MergeWindow\nwait 1\n" + spend.Taps +
        "until-window ConfirmWindow\nsave\ntap ConfirmWindow/Yes\n";
    // The game's clock keeps with the kill's after the yes, so that no chest opens and no spawner
    // refills by itself before the kill.
    for (int i = 0; i < 20000; ++i) script += "pace 0.2\n";
    bool hasAsked = false;
    {
        DriveProcess game((scratch / "spent").string(), data.string(), settings, script, Now);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The spend's writes follow the save within a frame or two, a few milliseconds at most.
        while (!hasAsked && !game.HasEnded() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            hasAsked = !DriveProcess::LastSave(game.Output()).empty();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        const bool wasRunning = !game.HasEnded();
        game.Kill();
        std::ifstream logFile(scratch / "spent" / "log.txt");
        const std::string log{std::istreambuf_iterator<char>(logFile), {}};
        EXPECT_TRUE(wasRunning && hasAsked) << "the game ended by itself\n" << log;
        EXPECT_EQ(log.find("\nerror"), std::string::npos) << log;
    }
    const fs::path own = DataPath("");
    for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
    fs::copy(data, own, fs::copy_options::recursive);
    fs::remove_all(scratch);
    // The requests of the killed run that the stand-in had not answered yet.
    Logged.TakeErrors("Couldn't connect to server");
    StartOnTheBoard(Now + TimeSpan::FromSeconds(60));
    return hasAsked;
}

TEST_F(MergeKillTest, KillingTheGameWhileTheBoardIsBusyLosesAndDuplicatesNothing) {
    PrepareTheBoard(false);
    const Outcome outcome = KillAgainAndAgain(false);
    // The game did play between the kills.
    EXPECT_GT(outcome.Bought, 0);
    EXPECT_GT(outcome.Placed, 0);
    std::cout << Format("Killed {0} times on the busy board: {1} refills bought, {2} queued pieces "
                        "placed; no piece lost or doubled, no gems lost or left unpaid; {3} kills "
                        "fell between the two writes of a payment.\n",
                        Kills(), outcome.Bought, outcome.Placed, outcome.MidPayment);
}

TEST_F(MergeKillTest, KillingTheGameWhileItBuysNeitherGivesNorTakesAnything) {
    PrepareTheBoard(true);
    const Outcome outcome = KillAgainAndAgain(true);
    EXPECT_GT(outcome.Bought, 0);
    EXPECT_GT(outcome.Chests, 0);
    EXPECT_GT(outcome.Pieces, 0);
    std::cout << Format("Killed {0} times while buying on the board: {1} refills of energy, {2} "
                        "chests and {3} pieces bought; {4} kills fell between the two writes of a "
                        "payment and were charged once at the next start; nothing given for free, "
                        "nothing lost.\n",
                        Kills(), outcome.Bought, outcome.Chests, outcome.Pieces,
                        outcome.MidPayment);
}

// Each of the board's spends, killed at a moment drawn from the kill's number around the player's
// "yes": the next start finds the spend whole, its price taken once and what it bought on the
// board, or not at all; no other spend is given, and the device and the stand-in agree on the gems.
TEST_F(MergeKillTest, KillingTheGameWhileItSpendsGemsOnTheBoardFindsEachSpendWholeOrNotAtAll) {
    PrepareTheSpends();
    std::string counts;
    int run = 0;
    for (const BoardSpend& spend : Spends) {
        SCOPED_TRACE(spend.Kind);
        int whole = 0, untouched = 0, midPayment = 0;
        for (int kill = 1; kill <= KillsOfEachSpend(); ++kill) {
            std::mt19937 random(static_cast<unsigned>(++run));
            // Half of the kills fall into the first moments, while the spend writes.
            const int microseconds = static_cast<int>(random() % (run % 2 ? 5000 : 700000));
            SCOPED_TRACE(Format("kill {0} of {1}, {2} µs after the save before the yes (seed {3})",
                                kill, KillsOfEachSpend(), microseconds, run));
            const int settled = Logged.Count(SettledText);
            if (!SpendAndKill(spend, run, microseconds)) {
                Quit();
                continue;
            }
            const int taken = Gems - static_cast<int>(GameState::Held(CurrencyType::Hard));
            int charges = 0;
            Backend->Change([&](StandIn::Store& store) {
                charges = store.FindUser(1)->CoinsChanges.Count() - Account.CoinsChanges.Count();
            });
            const std::optional<bool> isPaid = spend.IsPaid(*Board());
            EXPECT_TRUE(isPaid.has_value()) << "what the gems were to pay for is gone";
            if (isPaid == true)
                EXPECT_TRUE(taken >= spend.Least && taken <= spend.Most && charges == 1)
                    << "given for " << taken << " gems in " << charges << " charges; it costs "
                    << spend.Least << " to " << spend.Most;
            else
                EXPECT_TRUE(taken == 0 && charges == 0)
                    << taken << " gems taken in " << charges << " charges without being given";
            for (const BoardSpend& other : Spends) {
                if (&other != &spend)
                    EXPECT_EQ(other.IsPaid(*Board()), false) << other.Kind << " given with it";
            }
            whole += isPaid == true;
            untouched += isPaid == false && taken == 0;
            midPayment += Logged.Count(SettledText) > settled ? 1 : 0;
            Quit();
        }
        counts += Format("  {0}: {1} kills, {2} found whole, {3} found not spent, {4} between the "
                         "payment's two writes\n",
                         spend.Kind, KillsOfEachSpend(), whole, untouched, midPayment);
    }
    std::cout << "Killed while spending gems on the board, with the gems kept by the backend; "
                 "nothing given for free, nothing taken twice:\n"
              << counts;
}

} // namespace Testing
