// Every way of the game to take or give gems, played in a seeded sequence on one install against
// the backend stand-in, with the game killed, the disk filled or one write refused within any of
// them: gems bought in the store, the day's free gems, the board's energy and each purchase for
// gems outside the board, with plain restarts between; widened, the wheel's spin, a bundle and a
// manager of the store as well, and with HARTHOLD_PURCHASE_STAMPS set the stamp card's stamp. A
// kill leaves the data folder as it stood after a change of a file drawn from the sequence's seed
// (and, with the backend in reach, the backend as it stood then); a full disk takes every write
// from a drawn one on until the game ends; a refused write fails one drawn write and the game plays
// on. The next start settles with the backend in reach, and what must hold after each step is:
//   - a purchase whose goods the progress holds was charged its price on the backend once, and one
//     whose goods it does not hold was not charged: no goods without their gems;
//   - goods counted in purchases (coins) were given at most once;
//   - the store's gems were granted once for each sale the store made, and the day's free gems
//     once on the day's first claim;
//   - the device shows what the account holds, and nothing is left unconfirmed in the store.
// Across the sequence, the account ends with the gems bought and earned less those spent. A
// sequence that breaks prints itself with its seed. HARTHOLD_PURCHASE_KILL_SEEDS=FIRST[:COUNT]
// plays other sequences than the short set that CI plays.
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/text.h"
#include "features/model/feature_save_records.h"
#include "features/model/inventory_item.h"
#include "features/spin_wheel/spin_wheel_events.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "features/spin_wheel/spin_wheel_window.h"
#include "host/storage/data_folder.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_shop_view_origins.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "presentation/model/view_common_vars.h"
#include "shop/daily/daily_bonus_service.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/economy/gem_earns.h"
#include "state/economy/gem_purchases.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/model/popup_events.h"
#include "ui/windows/confirm_window.h"
#include "ui/windows/popup_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace Testing {
// Named: the test files of a folder build as one.
namespace PurchaseSequence {

namespace fs = std::filesystem;

// What befalls a stretch of play while it writes.
enum class Harm {
    None,
    KilledOutOfReach,
    KilledInReach,
    DiskFull,
    WriteRefused,
    KilledTwice,
    NearlyFullKilled
};

const char* NameOf(Harm harm) {
    switch (harm) {
    case Harm::None: return "played whole";
    case Harm::KilledOutOfReach: return "killed out of reach of the backend";
    case Harm::KilledInReach: return "killed in reach of the backend";
    case Harm::DiskFull: return "the disk filling up";
    case Harm::WriteRefused: return "a write refused";
    case Harm::KilledTwice:
        return "killed out of reach of the backend, and the next start killed as well";
    case Harm::NearlyFullKilled:
        return "on a disk with room for the small files alone, killed out of reach of the backend";
    }
    return "";
}

// The ways beside the purchases for gems, each made again and again.
constexpr auto GemPack = "GemPack";
constexpr auto DailyGems = "DailyGems";
constexpr auto BoardEnergy = "BoardEnergy";
// Sold a few times each: at most once in a sequence, as the purchases for gems.
constexpr auto BoardPiece = "BoardPiece";
constexpr auto BoardChest = "BoardChest";
// The claims, each paid once, named by their kind after this.
constexpr std::string_view EarnPrefix = "claim of ";
// The wheel's free spin, made ready again for each stretch that holds it: every slot pays gems.
constexpr auto WheelSpin = "WheelSpin";
// A bundle of the store: gems and coins for hours of the inn's income, kept in the inventory.
constexpr auto StoreBundle = "StoreBundle";
constexpr auto StoreBundleId = "hearth_bundle";
constexpr int GemsInTheBundle = 600;
constexpr int HoursOfTheBundle = 480;
// A manager of the store, bought once and kept: at most once in a sequence.
constexpr auto StoreManager = "StoreManager";
constexpr auto StoreManagerId = "manager_double_profit";
// The stamp card's stamp of the day, made to pay gems, each day's stamp its own number of them.
constexpr auto StampCard = "StampCard";

const Earn* EarnOf(const std::string& kind) {
    if (!kind.starts_with(EarnPrefix)) return nullptr;
    for (const Earn& earn : Earns)
        if (kind.substr(EarnPrefix.size()) == earn.Kind) return &earn;
    return nullptr;
}

bool IsOfTheBoard(const std::string& kind) {
    return kind == BoardEnergy || kind == BoardPiece || kind == BoardChest || kind == "StorageSlot";
}

bool IsEarn(const std::string& kind) {
    return kind == GemPack || kind == DailyGems || kind == WheelSpin || kind == StoreBundle ||
           kind == StoreManager || kind == StampCard || EarnOf(kind);
}

// The coins for hours that the store's bundle gives, in the inventory.
int BundlesKept() {
    int kept = 0;
    for (const Shared<InventoryItem>& item : GameState::Progress().InventoryItems) {
        const Shared<RewardDataEntity> reward = item->FirstReward();
        if (reward && reward->GetRewardType() == RewardType::SoftCurrencyInH &&
            reward->GetRewardSubType() == ToText(HoursOfTheBundle))
            kept += item->Amount();
    }
    return kept;
}

// The gems of each slot of the wheel, as the sequence sets them at each start.
int GemsOfTheSlot(int slot) { return 3 + 4 * slot; }

void MakeTheWheelPayGems() {
    auto& slots = EconomyUtils::GetEconomy<SpinWheelEconomy>()->Rewards;
    for (int i = 0; i < slots.Count(); ++i) {
        slots[i] = Make<RewardArray>();
        slots[i]->HardCurrency = Make<HardCurrencyRewardEntity>(GemsOfTheSlot(i));
    }
    Get::ViewVars().GlobalLocationStars.SetValue(
        EconomyUtils::GetEconomy<SpinWheelEconomy>()->MinRequiredStars);
}

// The gems of each day's stamp, as the sequence sets them at each start.
int GemsOfTheStamp(int day) { return 2 + 3 * day; }

void MakeTheStampsPayGems() {
    for (const Shared<CardRewardData>& stamp : Get::GlobalEconomy().StampCardData) {
        stamp->RewardArray = Make<RewardArray>();
        stamp->RewardArray->HardCurrency =
            Make<HardCurrencyRewardEntity>(GemsOfTheStamp(stamp->Day));
    }
}

// Whether the widened sequences draw the stamp card too: only when HARTHOLD_PURCHASE_STAMPS is set,
// so that every seed played before draws the same sequence.
bool AreStampsDrawn() { return std::getenv("HARTHOLD_PURCHASE_STAMPS") != nullptr; }

// The sales of each product that the store's own record held once the changes before a kill were
// made: the transactions of the deliveries that reached its file, or its copy. Each is the store's,
// and must be given, whatever the kill took from the game.
std::map<std::string, int> SalesRecorded(const std::vector<NotingDisk::Step>& steps, size_t count) {
    std::map<std::string, std::string> written;
    std::map<std::string, std::set<std::string>> sales;
    for (size_t i = 0; i < count && i < steps.size(); ++i) {
        const NotingDisk::Step& step = steps[i];
        if (step.Bytes) written[step.Path] = *step.Bytes;
        const std::string name = fs::path(step.Path).filename().string();
        if (!step.From || !name.starts_with(StoreStandIn::RecordName) ||
            name.ends_with(".writing") || !written.contains(*step.From))
            continue;
        const Json file = Json::Parse(written.at(*step.From));
        for (const Json& delivery : file.At("Unconfirmed").Items())
            sales[delivery.At("Id").AsString()].insert(delivery.At("TransactionId").AsString());
    }
    std::map<std::string, int> counts;
    for (const auto& [product, transactions] : sales)
        counts[product] = static_cast<int>(transactions.size());
    return counts;
}

// The time of the last spin recorded, as ticks, 0 when none is.
std::int64_t LastSpin() {
    const auto& spins = GameState::Progress().SpinWheelModel->Spins;
    return spins.IsEmpty() ? 0 : spins.Last().SpinTimestamp.Ticks();
}

// What each claim pays, as it is made ready.
int GemsOfTheEarn(const std::string& kind) {
    static const std::map<std::string, int> gems{
        {"season pass", 25},      {"quest", 15},     {"quest book", 35},
        {"collectibles", 20},     {"rating", 30},    {"board order", 12},
        {"community thanks", 30}, {"inn event", 40}, {"event milestones", 5}};
    return gems.at(kind);
}

// A few ways played one after the other under one harm, then a start with the backend in reach;
// none of them is a plain start again.
struct Stretch {
    List<std::string> Ways;
    Harm Harmed = Harm::None;
    // Which change or write, drawn, and taken modulo the stretch's count of them.
    unsigned At = 0;
};

// A plain start comes a day later for half of the draws: the day's gems are paid again.
bool IsADayLater(const Stretch& stretch) { return stretch.Ways.IsEmpty() && stretch.At % 2 == 1; }

// The ways a file of the data folder is found spoilt: garbled, cut at a drawn byte, emptied, a bit
// flipped, all zeros, as it stood at the plain start before (put back from a backup, or by a sync
// that missed the rest), as it stood after the first start (gone if it was not there then), the
// same file of another install, a folder in its place, or, where it is JSON, of another shape, a
// drawn value of another kind, a drawn number at an edge of its kind, a drawn key named twice, a
// text that is no UTF-8, or a million arrays deep.
enum class Spoil {
    Garbled,
    Cut,
    Empty,
    FlippedBit,
    Zeros,
    Older,
    OfTheFirstStart,
    OfAnotherInstall,
    Folder,
    WrongShape,
    WrongKind,
    EdgeNumber,
    NamedTwice,
    InvalidUtf8,
    Deep
};
constexpr int SpoilCount = static_cast<int>(Spoil::Deep) + 1;

const char* NameOf(Spoil spoil) {
    switch (spoil) {
    case Spoil::Garbled: return "garbled";
    case Spoil::Cut: return "cut";
    case Spoil::Empty: return "empty";
    case Spoil::FlippedBit: return "with a bit flipped";
    case Spoil::Zeros: return "all zeros";
    case Spoil::Older: return "as it stood a start before";
    case Spoil::OfTheFirstStart: return "as it stood after the first start";
    case Spoil::OfAnotherInstall: return "of another install";
    case Spoil::Folder: return "a folder in its place";
    case Spoil::WrongShape: return "JSON of another shape";
    case Spoil::WrongKind: return "a value of another kind";
    case Spoil::EdgeNumber: return "a number at an edge of its kind";
    case Spoil::NamedTwice: return "a key named twice";
    case Spoil::InvalidUtf8: return "a text that is no UTF-8";
    case Spoil::Deep: return "a million arrays deep";
    }
    return "";
}

// The files that hold the login and its password, and the key that seals them.
bool IsOfTheLogin(const std::string& name) { return name.starts_with(".harthold/secrets."); }

// The files whose loss begins a new inn, signs up a new account or loses the goods that a stretch
// counts: spoilt at plain starts, where what they cost is checked, and not within a kill.
bool HoldsTheInnOrItsGoods(const std::string& name) {
    const std::string files[] = {std::string(ProgressStorageService::FILENAME_PROGRESS) + ".bin",
                                 std::string(Data::GameStatisticService::FileName) + ".bin",
                                 std::string(Data::InstallationDataStorageService::FileName) +
                                     ".bin",
                                 MergeStorageService::FileName, MergeRewardService::HeldFileName};
    return std::ranges::find(files, name) != std::end(files) || IsOfTheLogin(name);
}

struct Sequence {
    std::uint32_t Seed = 0;
    int GemsAtFirst = 0;
    List<Stretch> Stretches;
    // Each plain start finds a file spoilt.
    bool IsDamaging = false;

    std::string ToText() const {
        std::string text = Format("seed {0}, {1} gems at first:\n", Seed, GemsAtFirst);
        for (int i = 0; i < Stretches.Count(); ++i) {
            const Stretch& stretch = Stretches[i];
            text += Format("  {0}. ", i + 1);
            if (stretch.Ways.IsEmpty()) {
                text += IsADayLater(stretch) ? "start again a day later" : "start again";
                if (IsDamaging)
                    text += Format(", files of the data folder spoilt by draw {0}", stretch.At);
            } else {
                text += Format("{0}, {1}", Join(stretch.Ways, " + "), NameOf(stretch.Harmed));
                if (IsDamaging && stretch.Harmed == Harm::KilledTwice)
                    text +=
                        Format(", a file spoilt before the next start by draw {0}", stretch.At / 3);
            }
            text += "\n";
        }
        return text;
    }
};

bool GivesItems(const std::string& kind) {
    return kind == "Boost" || kind == "WeeklyPack" || kind == "RoomChest" || kind == StoreBundle;
}

// Two ways that one stretch never holds: a claim may give items, which three purchases and the
// store's bundle give too, and the board's order takes pieces whose worth counts what the board's
// shop sold.
bool Clash(const std::string& one, const std::string& other) {
    const auto ordersAfterSale = [](const std::string& order, const std::string& sale) {
        return order == std::string(EarnPrefix) + "board order" &&
               (sale == BoardPiece || sale == BoardChest);
    };
    // The quest is made ready by raising the bed, which the upgrade for gems raises too.
    const auto raisesTheBed = [](const std::string& quest, const std::string& upgrade) {
        return quest == std::string(EarnPrefix) + "quest" && upgrade == "GemUpgrade";
    };
    // The triple income is made ready by an absence, whose offline income is told before the
    // community's thanks: they wait for the player to close it.
    const auto waitsForTheIncome = [](const std::string& thanks, const std::string& triple) {
        return thanks == std::string(EarnPrefix) + "community thanks" && triple == "TripleIncome";
    };
    return (EarnOf(one) && GivesItems(other)) || (EarnOf(other) && GivesItems(one)) ||
           ordersAfterSale(one, other) || ordersAfterSale(other, one) || raisesTheBed(one, other) ||
           raisesTheBed(other, one) || waitsForTheIncome(one, other) ||
           waitsForTheIncome(other, one);
}

// Ways of which a sequence holds one: the book's reward ends its quests, whose claims are then
// no longer offered; the landmark's skip ends a step of its building, which the step sold for gems
// would start, and which changes the landmark's record as it ends.
const std::pair<std::string, std::string> OneOfTheTwo[] = {
    {std::string(EarnPrefix) + "quest", std::string(EarnPrefix) + "quest book"},
    {"LandmarkSkip", "LandmarkStep"}};

// A damaging sequence starts plainly more often: each of those starts finds files spoilt. A widened
// one adds the wheel's spin, the store's bundle and its manager to some stretches, drawn apart from
// the other ways, which stay as the seed drew them.
Sequence Draw(std::uint32_t seed, bool isDamaging = false, bool isWidened = false) {
    std::mt19937 random(seed);
    const auto below = [&](int count) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    // Each purchase for gems at most once: some are sold once a day or once at all. Two of them
    // never share a stretch, since some keep their goods in the same members of the progress.
    List<std::string> once;
    for (const char* kind : GemPurchaseKinds) once.Add(kind);
    once.Add(BoardPiece);
    once.Add(BoardChest);
    // Not the rating's: its window waits behind the others that a stretch leaves open, and a
    // claim not offered cannot be told from one lost. Nor the ads bonus's, added later, so that
    // every seed draws its sequence as before.
    for (const Earn& earn : Earns)
        if (std::string_view(earn.Kind) != "rating" && std::string_view(earn.Kind) != "ads bonus")
            once.Add(std::string(EarnPrefix) + earn.Kind);
    // Few gems at first, or plenty: purchases then wait for the gems that the stretch earns.
    const int firsts[] = {0, 20, 60, 3000};
    Sequence sequence{.Seed = seed, .GemsAtFirst = firsts[below(4)], .IsDamaging = isDamaging};
    const int count = 6 + below(5);
    bool isBoardBound = false;
    int days = 0;
    for (int i = 0; i < count; ++i) {
        Stretch stretch;
        if (below(isDamaging ? 3 : 8) != 0) {
            const int ways = 1 + below(3);
            // At most one purchase and one claim of those sold or paid once.
            bool isPurchaseTaken = false, isEarnTaken = false, isEnergyTaken = false;
            while (stretch.Ways.Count() < ways) {
                const int pick = below(5);
                const int at = once.IsEmpty() ? 0 : below(once.Count());
                // The order's small board stands in the board's place until a board's purchase
                // binds the board's own: made ready on a board bound before, it asks for nothing
                // that the board holds.
                const bool isOrderLate = !once.IsEmpty() && isBoardBound &&
                                         once[at] == std::string(EarnPrefix) + "board order";
                // The weekly pack is on sale for the first two days: sold after them, it gives
                // its coins, which the inn's income moves too, and marks nothing.
                const bool isOffSale = days >= 2 && !once.IsEmpty() && once[at] == "WeeklyPack";
                const bool isTaken =
                    !once.IsEmpty() &&
                    (isOffSale || (EarnOf(once[at]) ? isEarnTaken : isPurchaseTaken) ||
                     stretch.Ways.Any(
                         [&](const std::string& way) { return Clash(way, once[at]); }));
                if (pick < 2 && !isTaken && !once.IsEmpty() && !isOrderLate) {
                    const std::string picked = once[at];
                    stretch.Ways.Add(picked);
                    isBoardBound = isBoardBound || IsOfTheBoard(picked);
                    once.Remove(picked);
                    for (const auto& [one, other] : OneOfTheTwo) {
                        if (picked == one) once.Remove(other);
                        if (picked == other) once.Remove(one);
                    }
                    (EarnOf(picked) ? isEarnTaken : isPurchaseTaken) = true;
                } else if (pick == 2 && !isEnergyTaken) {
                    stretch.Ways.Add(BoardEnergy);
                    isEnergyTaken = isBoardBound = true;
                } else {
                    stretch.Ways.Add(pick == 3 ? DailyGems : GemPack);
                }
            }
            stretch.Harmed = static_cast<Harm>(below(7));
        }
        stretch.At = static_cast<unsigned>(random());
        days += IsADayLater(stretch);
        sequence.Stretches.Add(stretch);
    }
    if (!isWidened) return sequence;
    std::mt19937 apart(seed ^ 0x5bd1e995u);
    bool isManagerDrawn = false;
    for (Stretch& stretch : sequence.Stretches) {
        if (stretch.Ways.IsEmpty()) continue;
        // Anywhere among the stretch's ways.
        for (const char* kind : {WheelSpin, StoreBundle}) {
            const bool isDrawn = apart() % 3 == 0;
            const auto at = static_cast<int>(apart() % (stretch.Ways.Count() + 1));
            // The bundle's item beside another's: the inventory could not tell them apart.
            const auto clashes = [&](const std::string& way) {
                return Clash(way, kind) || (GivesItems(way) && GivesItems(kind));
            };
            if (isDrawn && !stretch.Ways.Any(clashes)) stretch.Ways.Insert(at, kind);
        }
        const auto at = static_cast<int>(apart() % (stretch.Ways.Count() + 1));
        if (!isManagerDrawn && apart() % 4 == 0) {
            stretch.Ways.Insert(at, StoreManager);
            isManagerDrawn = true;
        }
    }
    if (!AreStampsDrawn()) return sequence;
    // Of its own draw, after the rest: claimed at most once a day, as the card offers it.
    std::mt19937 stamps(seed ^ 0x2f6b43a1u);
    for (Stretch& stretch : sequence.Stretches)
        if (!stretch.Ways.IsEmpty() && stamps() % 3 == 0)
            stretch.Ways.Insert(static_cast<int>(stamps() % (stretch.Ways.Count() + 1)), StampCard);
    return sequence;
}

class PurchaseKillSequenceTest : public GemsOnTheBackend,
                                 public testing::WithParamInterface<std::uint32_t> {
protected:
    static constexpr int GemsInAPouch = 60;

    void SetUp() override {
        Settings.StoreTestMode = true;
        // The community's invitation, which one claim thanks for.
        Settings.CommunityUrl = "https://chat.test/join";
    }

    void Start() {
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        // The account that the install logs in with: a login lost with its file signs up anew.
        ASSERT_TRUE(SettledWith([this] { return GemsInUse(); }))
            << "the device holds " << GameState::Held(CurrencyType::Hard) << " gems, the backend "
            << GemsInUse();
        CloseTheWindows();
    }
    // The windows that a start or a harm opened by themselves, such as the new bundles and the
    // notice of saves that fail, closed as the player closes them: a window that a claim opens
    // waits for a free screen.
    // The notices of files that could not be read are noted in `Told` as they are closed.
    void CloseTheWindows() {
        for (int window = 0; window < 8; ++window) {
            if (GameState::IsShown(PopupType::ConfirmWindow))
                Told.Add(PopupManager::Instance()
                             ->GetPopupByType<ConfirmWindow>(PopupType::ConfirmWindow)
                             ->GetNode()
                             .Find("Description")
                             ->GetComponent<Text>()
                             ->GetText());
            PopupManager::Instance()->CloseAllEscapables();
            RunFor(1);
            if (!GameState::IsShown(PopupType::ConfirmWindow)) break;
        }
    }
    // The files of the data folder, by their paths in it, with their bytes.
    std::map<std::string, std::string> FilesNow() const {
        std::map<std::string, std::string> files;
        const fs::path folder = Folder;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).string()] =
                    Host::Disk().Read(entry.path().string()).value_or("");
        return files;
    }

    // One file of the data folder, or two, drawn by `draw` and spoilt in drawn ways while no
    // process runs; within a kill, one that holds neither the inn nor its goods. What was spoilt,
    // by name, with how.
    std::map<std::string, std::string> SpoilFiles(unsigned draw, bool isWithinAKill) {
        std::mt19937 random(draw);
        const auto below = [&](std::size_t count) {
            return count == 0 ? 0 : static_cast<std::size_t>(random() % count);
        };
        const std::map<std::string, std::string> now = FilesNow();
        // The content's many files, which come back from the package, are drawn as one.
        std::vector<std::string> names, content;
        for (const auto& [name, bytes] : now) {
            if (isWithinAKill && HoldsTheInnOrItsGoods(name)) continue;
            (name.starts_with("Content/") ? content : names).push_back(name);
        }
        std::map<std::string, std::string> spoilt;
        const int files = !isWithinAKill && below(4) == 0 ? 2 : 1;
        for (int one = 0; one < files && !names.empty(); ++one) {
            const bool isContent = !content.empty() && below(names.size() + 1) == 0;
            const std::string name =
                isContent ? content[below(content.size())] : names[below(names.size())];
            if (spoilt.contains(name)) continue;
            const Spoil spoil = static_cast<Spoil>(below(SpoilCount));
            spoilt[name] = SpoilFile(name, now.at(name), spoil, random());
        }
        return spoilt;
    }

    // The file spoilt that way, `place` drawing where; how it was spoilt.
    std::string SpoilFile(const std::string& name, const std::string& bytes, Spoil spoil,
                          unsigned place) {
        const std::string path = (fs::path(Folder) / name).string();
        // No process runs: the disk itself.
        Host::Disk disk;
        std::string how = NameOf(spoil);
        const auto inPlace = [&](std::optional<std::string> spoilt) {
            if (!spoilt) {
                how += ", none there: garbled";
                spoilt = FileDamage::Garbled(bytes);
            }
            disk.Write(path, *spoilt);
        };
        const auto asIn = [&](const std::map<std::string, std::string>& folder) {
            const auto then = folder.find(name);
            if (then == folder.end()) {
                how += ", none then: gone";
                fs::remove(path);
            } else {
                if (then->second == bytes) how += ", as now";
                disk.Write(path, then->second);
            }
        };
        switch (spoil) {
        case Spoil::Garbled: inPlace(FileDamage::Garbled(bytes)); break;
        case Spoil::Cut: {
            const std::size_t at = bytes.empty() ? 0 : place % bytes.size();
            how += Format(" after {0} of {1} bytes", at, bytes.size());
            inPlace(bytes.substr(0, at));
            break;
        }
        case Spoil::Empty: inPlace(""); break;
        case Spoil::FlippedBit: inPlace(FileDamage::FlippedBit(bytes)); break;
        case Spoil::Zeros: inPlace(FileDamage::Zeros(bytes)); break;
        case Spoil::Older: asIn(StartBefore); break;
        case Spoil::OfTheFirstStart: asIn(FirstStart); break;
        case Spoil::OfAnotherInstall: asIn(AnotherInstall); break;
        case Spoil::Folder:
            fs::remove(path);
            fs::create_directory(path);
            disk.Write(path + "/inside", bytes);
            break;
        case Spoil::WrongShape: inPlace(FileDamage::Reshaped(bytes)); break;
        case Spoil::WrongKind: {
            const std::size_t kinds = FileDamage::KindsIn(bytes);
            inPlace(kinds ? FileDamage::Rekinded(bytes, place % kinds) : std::nullopt);
            break;
        }
        case Spoil::EdgeNumber: {
            const std::size_t edges = FileDamage::EdgesIn(bytes);
            inPlace(edges ? FileDamage::Edged(bytes, place % edges) : std::nullopt);
            break;
        }
        case Spoil::NamedTwice: {
            const std::size_t keys = FileDamage::KindsIn(bytes);
            inPlace(keys ? FileDamage::NamedTwice(bytes, place % keys) : std::nullopt);
            break;
        }
        case Spoil::InvalidUtf8: inPlace(FileDamage::InvalidUtf8(bytes)); break;
        case Spoil::Deep: inPlace(FileDamage::Deep()); break;
        }
        return how;
    }

    // The files of another install on this device, as its first start left them, out of reach of
    // the backend: its own key, its own device and its own inn.
    void InstallAnother() {
        Backend.Stop();
        StartGame();
        RunFor(3);
        Save();
        Quit([&] {
            AnotherInstall = FilesNow();
            for (const auto& entry : fs::directory_iterator(Folder)) fs::remove_all(entry.path());
        });
        Backend.Resume();
        Logged.TakeErrors("");
    }

    void Save() {
        if (Get::Service<MergeStorageService>()->Model())
            Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
    }
    // Bound once: binding again reads the board anew from its file.
    static void BindTheBoard() {
        const auto economy = EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
        if (Get::Service<MergeService>()->Economy() != economy)
            Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    }

    // The ways beside the purchases for gems, as purchases: their goods are what the account
    // gains, which `Gained` checks.
    Purchase WayOf(const std::string& kind) {
        if (kind == GemPack)
            return {{}, {}, [] {
                        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
                    }};
        if (kind == DailyGems)
            return {{}, {}, [] { ViewEventBus::Publish(EventRequestShopFreeOffer{}); }};
        if (kind == StoreBundle)
            return {
                {},
                {},
                [] { ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = StoreBundleId}); },
                false,
                BundlesKept};
        if (kind == StoreManager)
            return {{},
                    {},
                    [] {
                        ViewEventBus::Publish(
                            EventRequestPurchaseIapItem{.ItemId = StoreManagerId});
                    },
                    false,
                    [] {
                        const auto& installation =
                            *Get::Service<Data::InstallationDataStorageService>()->Model();
                        return installation.Managers.CountIf([](ManagerOfferType type) {
                            return type == ManagerOfferType::DoubleProfitRegular;
                        });
                    }};
        if (kind == BoardEnergy)
            return {{},
                    [] {
                        // Asked only with the energy short of full.
                        BindTheBoard();
                        Get::Service<MergeStorageService>()->Model()->Energy = 0;
                        // The refills are counted for each day: a new day's count begins at 0
                        // when the next price is asked.
                        Get::Service<MergeEnergyPurchaseService>()->GetFullEnergyCost();
                    },
                    [this] {
                        Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
                        Confirm();
                    },
                    true,
                    [] {
                        BindTheBoard();
                        return Get::Service<MergeStorageService>()->Model()->EnergyPurchaseCount;
                    }};
        if (kind == BoardPiece || kind == BoardChest)
            return {{},
                    [] { BindTheBoard(); },
                    [this, kind] {
                        // The shop's first offer, while it has one.
                        const auto& pieces = Get::ViewVars().MergeShopItemsViewOrigins.Value();
                        const auto& chests = Get::ViewVars().MergeChestShopOrigins.Value();
                        if (kind == BoardPiece && !pieces.IsEmpty())
                            ViewEventBus::Publish(
                                EventMergeItemPurchased{.ViewOrigin = pieces.First()});
                        else if (kind == BoardChest && !chests.IsEmpty())
                            ViewEventBus::Publish(
                                EventMergeChestPurchased{.ViewOrigin = chests.First()});
                        else
                            return;
                        Confirm();
                    },
                    true,
                    // What the board holds that its shop sells, at its price, less its energy.
                    [] {
                        BindTheBoard();
                        const auto& board = *Get::Service<MergeStorageService>()->Model();
                        MergeModel refills;
                        refills.EnergyPurchaseCount = board.EnergyPurchaseCount;
                        const auto economy = EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
                        return static_cast<int>(Merge::PurchasesWorth(board, *economy) -
                                                Merge::PurchasesWorth(refills, *economy));
                    }};
        if (kind == StampCard)
            return {{}, MakeTheStampsPayGems, [] { ViewEventBus::Publish(EventClaimStampCard{}); }};
        if (kind == WheelSpin)
            return {{},
                    [] {
                        MakeTheWheelPayGems();
                        GameState::Progress().SpinWheelModel->NextFreeSpinTime =
                            DateTime::UtcNow().AddMinutes(-1);
                    },
                    [this] { SpinTheWheel(); }};
        if (const Earn* earn = EarnOf(kind)) return {{}, earn->MakeReady, earn->Claim};
        return PurchaseOf(kind);
    }

    // The free spin, while the wheel offers it, made as the window's button makes it, and played
    // until its prize is recorded.
    void SpinTheWheel() {
        if (!Get::Service<SpinWheelProgressService>()->IsFreeSpinAvailable()) return;
        const std::int64_t before = LastSpin();
        constexpr PopupType wheel = PopupType::SpinWheelWindow;
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = wheel});
        const auto window = [] {
            return PopupManager::Instance()->GetPopupByType<SpinWheelWindow>(wheel);
        };
        // What stood in the spin's way, where it was not recorded.
        const auto state = [&] {
            return Format("the window {0}, {1}, the free spin {2}, last window opened {3}",
                          GameState::IsShown(wheel) ? "shown" : "not shown",
                          window() && window()->IsInTransition() ? "turning" : "still",
                          Get::Service<SpinWheelProgressService>()->IsFreeSpinAvailable()
                              ? "offered"
                              : "taken",
                          Engine::NameOf(PopupManager::Instance()->GetLastOpenPopupType()));
        };
        if (!RunUntil([&] { return GameState::IsShown(wheel) && window(); }, 3)) {
            ADD_FAILURE() << "the wheel's window did not open: " << state();
            return;
        }
        ViewEventBus::Publish(EventSpinButtonPressed{.SpinType = SpinWheel::Data::SpinType::Free});
        // Four to six turns, then four seconds of the prize: recorded 7.1 to 9.1 s after the press.
        EXPECT_TRUE(RunUntil([&] { return LastSpin() != before; }, 15))
            << "the wheel's spin was not recorded: " << state();
        EXPECT_TRUE(RunUntil([&] { return !window() || !window()->IsInTransition(); }, 3))
            << "the wheel turns on: " << state();
        PopupManager::Instance()->CloseAllEscapables();
        RunFor(1);
    }

    // A way of the stretch: what it is, its goods before, and the price that the device took when
    // it was bought (0 if it was not sold).
    struct Way {
        std::string Kind;
        Purchase Buying;
        std::string GoodsBefore;
        int GivenBefore = 0;
        int Price = 0;
    };

    // Plays the ways of a stretch under its harm, and after a harm starts again with the backend
    // in reach. Where the harm fell; `isEverySaleMade` tells whether the store made each sale
    // asked, which a kill before the store's own record of it undoes.
    std::string PlayStretch(const Stretch& stretch, List<Way>& ways, bool& isEverySaleMade) {
        isEverySaleMade = stretch.Harmed == Harm::None || stretch.Harmed == Harm::DiskFull ||
                          stretch.Harmed == Harm::WriteRefused;
        SalesAtTheKill.clear();
        IsStoresRecordSpoilt = false;
        const FolderAtStep folder(DataPath(""));
        const auto buy = [&] {
            for (Way& way : ways) {
                const float held = GameState::Held(CurrencyType::Hard);
                way.Buying.Buy();
                way.Price = static_cast<int>(held - GameState::Held(CurrencyType::Hard));
                // The store's gems and a claim's come a few frames later: before the next price.
                if (IsEarn(way.Kind)) RunFor(2);
            }
        };
        // Plays the ways on that disk, and gives the changes of files that it noted, with the
        // real disk back.
        const auto playOn = [&](const std::shared_ptr<NotingDisk>& disk) {
            Process::Current().Provide<IFileSystem>(disk);
            buy();
            RunFor(2);
            Utils::FinishPendingWrites();
            Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
            return disk->Steps();
        };
        const auto pick = [&](size_t count) {
            return static_cast<size_t>(stretch.At % (count + 1));
        };
        std::string where;
        switch (stretch.Harmed) {
        case Harm::None:
            buy();
            RunFor(2);
            return where;
        case Harm::KilledOutOfReach: {
            Backend.Stop();
            const std::vector<NotingDisk::Step> steps = DiskStepsOf(buy);
            const size_t count = pick(steps.size());
            where = Format("after {0} of {1} changes", count, steps.size());
            SalesAtTheKill = SalesRecorded(steps, count);
            Quit([&] { folder.PutBack(steps, count); });
            Backend.Resume();
            break;
        }
        case Harm::KilledTwice: {
            // The start after the kill, still out of reach, settles what the kill left: charges
            // records, hands earns over, takes the store's sales again; it is killed in its turn.
            Backend.Stop();
            const std::vector<NotingDisk::Step> steps = DiskStepsOf(buy);
            const size_t count = pick(steps.size());
            SalesAtTheKill = SalesRecorded(steps, count);
            std::optional<FolderAtStep> killed;
            // In a damaging sequence, a file is found spoilt between the two kills.
            std::map<std::string, std::string> spoilt;
            const std::vector<NotingDisk::Step> again = StartNoted(
                [&] {
                    folder.PutBack(steps, count);
                    if (IsDamaging) spoilt = SpoilFiles(stretch.At / 3, true);
                },
                killed);
            const size_t second = static_cast<size_t>(stretch.At / 7 % (again.size() + 1));
            where = Format("after {0} of {1} changes, and the start after {2} of {3}", count,
                           steps.size(), second, again.size());
            for (const auto& [name, how] : spoilt) {
                where += Format(", {0} {1} between", name, how);
                IsStoresRecordSpoilt =
                    IsStoresRecordSpoilt ||
                    fs::path(name).filename().string().starts_with(StoreStandIn::RecordName);
            }
            Quit([&] { killed->PutBack(again, second); });
            Backend.Resume();
            break;
        }
        case Harm::KilledInReach: {
            const auto disk = std::make_shared<NotingDiskAnd<StandIn::Account>>([this] {
                StandIn::Account now;
                Backend->Change([&](StandIn::Store& store) { now = *store.FindUser(1); });
                return now;
            });
            const std::vector<NotingDisk::Step> steps = playOn(disk);
            const size_t count = pick(steps.size());
            where = Format("after {0} of {1} changes", count, steps.size());
            SalesAtTheKill = SalesRecorded(steps, count);
            const StandIn::Account then = disk->After(count);
            Quit([&] {
                folder.PutBack(steps, count);
                Backend->Change([&](StandIn::Store& store) {
                    *store.FindUser(1) = then;
                    store.SaveAccounts();
                });
            });
            break;
        }
        case Harm::DiskFull: {
            // A count drawn among the writes that a purchase makes.
            const unsigned room = stretch.At % 12;
            where = Format("after {0} writes", room);
            // The store keeps its sales on its side, which no full disk of the phone refuses.
            Process::Current().Provide<IFileSystem>(
                std::make_shared<FillingDisk>(room, StoreStandIn::RecordName));
            buy();
            RunFor(2);
            Utils::FinishPendingWrites();
            Quit();
            break;
        }
        case Harm::NearlyFullKilled: {
            // Room for the ledger's file, the board's and the store's, not for the progress.
            const auto disk = std::make_shared<NearlyFullDisk>(
                Files::Read(
                    DataPath(std::string(ProgressStorageService::FILENAME_PROGRESS) + ".bin"))
                    ->size() /
                2);
            Backend.Stop();
            const std::vector<NotingDisk::Step> steps = playOn(disk);
            const size_t count = pick(steps.size());
            where = Format("after {0} of {1} changes", count, steps.size());
            SalesAtTheKill = SalesRecorded(steps, count);
            Quit([&] { folder.PutBack(steps, count); });
            Backend.Resume();
            break;
        }
        case Harm::WriteRefused: {
            const auto disk = std::make_shared<RefusingOnceDisk>(stretch.At % 12);
            playOn(disk);
            where = Format("write {0} ({1})", stretch.At % 12, disk->Refused());
            // The store's own record refused, the sale goes on: the store holds it, and delivers
            // it in this run.
            RunFor(2);
            Save();
            Quit();
            break;
        }
        }
        // What the harm left: the requests the ledger made out of reach or that a kill cut, the
        // writes a full disk refused.
        Logged.TakeErrors("Couldn't connect to server");
        Logged.TakeErrors("No space left on device");
        Logged.TakeErrors("Save FAILED");
        Start();
        return where;
    }

    // The sales that the store's record held at the kill of the stretch, by product.
    std::map<std::string, int> SalesAtTheKill;
    // How many of `asked` sales of the product the store made: each, where nothing undid its
    // record.
    int SalesMade(const std::string& product, int asked, bool isEverySaleMade) const {
        if (isEverySaleMade) return asked;
        const auto made = SalesAtTheKill.find(product);
        return made == SalesAtTheKill.end() ? 0 : made->second;
    }
    // Whether the store's own file was spoilt between two kills, which may lose its record of a
    // sale: the store's side, which a device does not hold.
    bool IsStoresRecordSpoilt = false;
    // Whether `given` of `asked` is what the store's `sold` owe: each, or with the store's record
    // spoilt, any of them.
    bool IsGivenAsSold(int given, int sold, int asked) const {
        return IsStoresRecordSpoilt ? given >= 0 && given <= asked : given == sold;
    }

    // Whether the plain starts and the kills twice find files spoilt; the data folder as it stood
    // at the first start, at the plain start before, and another install's; the player's login.
    bool IsDamaging = false;
    std::string Folder;
    std::map<std::string, std::string> FirstStart, StartBefore, AnotherInstall;
    std::string Login;
    // The descriptions of the notices closed since it was last cleared.
    List<std::string> Told;

    void PlayAndCheck(const Sequence& sequence) {
        SCOPED_TRACE(sequence.ToText());
        IsDamaging = sequence.IsDamaging;
        Folder = DataPath("");
        if (IsDamaging) InstallAnother();
        Start();
        if (HasFatalFailure()) return;
        Login = Outside<IPreferences>().GetString("LoginKey");
        HoldOnTheBackend(sequence.GemsAtFirst);
        // Kept by the stand-in through its stops too.
        Backend->Change([](StandIn::Store& store) { store.SaveAccounts(); });
        IsSaleOptional = true;
        if (IsDamaging) {
            Save();
            FirstStart = StartBefore = FilesNow();
        }
        int gems = sequence.GemsAtFirst;
        int bought = 0, earned = 0, spent = 0;
        bool isDailyPaid = false, isStampPaid = false;
        // The store's sales given so far, by product, as the installation must count them.
        std::map<std::string, int> salesGiven;
        for (const auto& [product, count] : GameState::Installation().IapPurchaseData)
            salesGiven[product] = count;
        // The purchases for gems given so far whose kind the installation counts.
        std::map<std::string, int> countedGiven;
        // What each stretch came to, told at the end.
        std::string told;
        for (int i = 0; i < sequence.Stretches.Count() && !HasFailure(); ++i) {
            const Stretch& stretch = sequence.Stretches[i];
            SCOPED_TRACE(Format("stretch {0}", i + 1));
            if (stretch.Ways.IsEmpty()) {
                Save();
                const std::optional<std::string> inn = GameState::Progress().UserID;
                const std::string folder = DataPath("");
                // A progress lost begins a new inn and says so; the cloud's copy, if it holds one,
                // brings the inn back.
                bool isCopied = false;
                Backend->Change([&](StandIn::Store& store) {
                    isCopied = store.CopyBook.Copies.Any(
                        [](const StandIn::CloudCopy& copy) { return copy.UserId == 1; });
                });
                const int begun = Logged.Count("New progress created");
                const int accounts = Backend.AccountCount();
                std::map<std::string, std::string> spoilt;
                Quit([&] {
                    if (!sequence.IsDamaging) return;
                    std::map<std::string, std::string> files = FilesNow();
                    spoilt = SpoilFiles(stretch.At, false);
                    StartBefore = std::move(files);
                });
                if (IsADayLater(stretch)) {
                    Pass(TimeSpan::FromDays(1));
                    isDailyPaid = isStampPaid = false;
                }
                Told.Clear();
                Start();
                if (HasFatalFailure()) break;
                if (!sequence.IsDamaging) continue;
                List<std::string> spoilings;
                for (const auto& [name, how] : spoilt) spoilings.Add(name + " " + how);
                const std::string named = Join(spoilings, " and ");
                // The damage lost nothing that the backend keeps, gave nothing, and left the inn
                // and the login; a file that held them lost is told of.
                const bool isBegunAnew = Logged.Count("New progress created") > begun;
                const auto isSpoilt = [&](const std::function<bool(const std::string&)>& is) {
                    return std::ranges::any_of(spoilt,
                                               [&](const auto& one) { return is(one.first); });
                };
                const bool isLoginLost = Backend.AccountCount() > accounts ||
                                         Outside<IPreferences>().GetString("LoginKey") != Login;
                if (isLoginLost) {
                    EXPECT_TRUE(isSpoilt(IsOfTheLogin))
                        << "a new account was signed up while the player's login and password "
                           "were on the device";
                    EXPECT_EQ(BackendGems(), gems) << "the damage moved the account's gems";
                    EXPECT_EQ(GameState::Held(CurrencyType::Hard), GemsInUse());
                    CloseTheWindows();
                    EXPECT_FALSE(Told.IsEmpty()) << "the login went without a word";
                    told += Format("  {0}. {1}: the login lost{2}, the account holds {3}, the new "
                                   "one {4}; no more is played\n",
                                   i + 1, named, Told.IsEmpty() ? "" : ", told", BackendGems(),
                                   GemsInUse());
                    Logged.TakeErrors("");
                    break;
                }
                if (isBegunAnew)
                    EXPECT_TRUE(isSpoilt([](const std::string& name) {
                        return name == std::string(ProgressStorageService::FILENAME_PROGRESS) +
                                           ".bin" ||
                               name.starts_with(".harthold/apart");
                    })) << "a new inn was begun where no file that holds it was spoilt";
                if (isBegunAnew && isCopied)
                    EXPECT_TRUE(RunUntil([&] { return GameState::Progress().UserID == inn; }, 10))
                        << "a new inn was begun, and the cloud's copy did not come back";
                // The cloud's copy may hold purchases whose charge had not been made: they are
                // charged with the goods that come back. Else no gem moves.
                if (isBegunAnew && isCopied) {
                    EXPECT_LE(BackendGems(), gems) << "the damage gave gems";
                    spent += gems - BackendGems();
                    gems = BackendGems();
                } else {
                    EXPECT_EQ(BackendGems(), gems) << "the damage moved gems";
                }
                EXPECT_EQ(GameState::Held(CurrencyType::Hard), BackendGems());
                // What the damaged file's read told.
                Logged.TakeErrors("");
                CloseTheWindows();
                if (isBegunAnew)
                    EXPECT_FALSE(Told.IsEmpty()) << "a new inn was begun without a word";
                told += Format("  {0}. {1}: {2}{3}, the account holds {4}\n", i + 1, named,
                               !isBegunAnew ? "the inn kept"
                               : isCopied   ? "a new inn, the cloud's copy back"
                                            : "a new inn, no cloud copy",
                               Told.IsEmpty() ? "" : ", told", BackendGems());
                continue;
            }
            List<Way> ways;
            for (const std::string& kind : stretch.Ways) ways.Add({kind, WayOf(kind)});
            // The energy's last: the others may read the board anew from its file, and with it a
            // count of refills that the new day has not yet begun again.
            for (const bool isEnergy : {false, true})
                for (Way& way : ways)
                    if (way.Buying.Prepare && (way.Kind == BoardEnergy) == isEnergy)
                        way.Buying.Prepare();
            Save();
            for (Way& way : ways) {
                way.GoodsBefore =
                    way.Kind == WheelSpin ? std::to_string(LastSpin()) : GoodsOf(way.Buying);
                way.GivenBefore = way.Buying.Given ? way.Buying.Given() : 0;
            }
            bool isEverySaleMade = true;
            const std::string where = PlayStretch(stretch, ways, isEverySaleMade);
            if (HasFatalFailure()) break;
            // The claims offered again are taken, as the store delivers its sales again.
            if (stretch.Ways.Contains(DailyGems)) {
                ViewEventBus::Publish(EventRequestShopFreeOffer{});
                RunFor(2);
            }
            if (stretch.Ways.Contains(WheelSpin)) {
                MakeTheWheelPayGems();
                SpinTheWheel();
            }
            if (stretch.Ways.Contains(StampCard)) {
                MakeTheStampsPayGems();
                ViewEventBus::Publish(EventClaimStampCard{});
                RunFor(2);
            }
            for (const std::string& kind : stretch.Ways) {
                if (const Earn* earn = EarnOf(kind)) {
                    earn->MakeReady();
                    RunFor(1);
                    earn->Claim();
                    RunFor(2);
                }
            }
            ASSERT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                                   << " gems, the backend " << BackendGems();
            const int now = BackendGems();
            const int gained = now - gems;
            told += Format("  {0}. {1}: the account {2} {3};", i + 1, where,
                           gained < 0 ? "paid" : "gained", std::abs(gained));
            // What the ways other than the store's account for; the store's sales make the rest.
            int owed = 0;
            int pouches = 0;
            // The store's bundles whose item was given: their gems come with them.
            int bundles = 0;
            for (const Way& way : ways) {
                if (way.Kind == GemPack) {
                    ++pouches;
                    told += " a pouch;";
                    continue;
                }
                if (way.Kind == StoreBundle) {
                    const int given = way.Buying.Given() - way.GivenBefore;
                    const int sold = SalesMade(StoreBundleId, 1, isEverySaleMade);
                    EXPECT_TRUE(IsGivenAsSold(given, sold, 1))
                        << "the store's bundle gave its item " << given << " times for " << sold
                        << " sales";
                    bundles += given;
                    told += Format(" the store's bundle, {0};", given == 1 ? "given" : "not given");
                    continue;
                }
                if (way.Kind == StoreManager) {
                    // Kept once bought, in the installation's data: given with its sale, and with
                    // no other.
                    const int given = way.Buying.Given() - way.GivenBefore;
                    const int sold = SalesMade(StoreManagerId, 1, isEverySaleMade);
                    EXPECT_TRUE(IsGivenAsSold(given, sold, 1))
                        << "the store's manager given " << given << " times for " << sold
                        << " sales";
                    salesGiven[StoreManagerId] += given;
                    told +=
                        Format(" the store's manager, {0};", given == 1 ? "given" : "not given");
                    continue;
                }
                if (way.Kind == StampCard) {
                    // The day's stamp, once: the card's count of stamps names it.
                    const int stamp =
                        isStampPaid ? 0 : GemsOfTheStamp(GameState::Progress().LastStampCard);
                    owed += stamp;
                    earned += stamp;
                    isStampPaid = true;
                    told += " the day's stamp;";
                    continue;
                }
                if (way.Kind == DailyGems) {
                    const int daily = Get::Service<Shop::DailyBonusService>()->GetRewardAmount();
                    if (!isDailyPaid) owed += daily;
                    earned += isDailyPaid ? 0 : daily;
                    isDailyPaid = true;
                    told += " the day's gems;";
                    continue;
                }
                if (way.Kind == WheelSpin) {
                    // Spun once, and paid the gems of the slot it stopped on.
                    const auto& spins = GameState::Progress().SpinWheelModel->Spins;
                    EXPECT_FALSE(Get::Service<SpinWheelProgressService>()->IsFreeSpinAvailable())
                        << "the wheel offers its free spin again";
                    const bool isSpun = std::to_string(LastSpin()) != way.GoodsBefore;
                    EXPECT_TRUE(isSpun) << "the wheel's spin was not recorded";
                    const int gems = isSpun ? GemsOfTheSlot(spins.Last().RewardIndex) : 0;
                    owed += gems;
                    earned += gems;
                    told += Format(" the wheel's spin, {0} gems;", gems);
                    continue;
                }
                if (const Earn* earn = EarnOf(way.Kind)) {
                    owed += GemsOfTheEarn(earn->Kind);
                    earned += GemsOfTheEarn(earn->Kind);
                    told += Format(" {0};", way.Kind);
                    if (earn->ExpectWhole) earn->ExpectWhole();
                    continue;
                }
                const bool isGiven = GoodsOf(way.Buying) != way.GoodsBefore;
                told += Format(" {0} {1}, sold for {2};", way.Kind, isGiven ? "given" : "not given",
                               way.Price);
                EXPECT_FALSE(isGiven && way.Price == 0)
                    << way.Kind << " given without being sold\nbefore:\n"
                    << way.GoodsBefore << "after:\n"
                    << GoodsOf(way.Buying);
                const int given = way.Buying.Given ? way.Buying.Given() - way.GivenBefore : 0;
                if (way.Kind == BoardPiece || way.Kind == BoardChest)
                    EXPECT_EQ(given, isGiven ? way.Price : 0)
                        << "the board holds goods worth " << given << " of " << way.Kind;
                else if (way.Buying.Given)
                    EXPECT_LE(given, 1) << way.Kind << " given " << given << " times";
                if (isGiven) owed -= way.Price;
                spent += isGiven ? way.Price : 0;
                // The installation counts bought, for the offers that open on it, what the
                // progress holds: a spoilt file of the installation may lose the count.
                if (way.Buying.Counted) {
                    countedGiven[way.Kind] += isGiven;
                    if (!IsDamaging)
                        EXPECT_EQ(way.Buying.Counted(), countedGiven[way.Kind])
                            << "the installation's count of " << way.Kind;
                }
            }
            const int fromTheStore = gained - owed - GemsInTheBundle * bundles;
            // A sale that the store recorded is given, whatever the kill took from the game.
            const int pouchesSold = SalesMade("gems_pouch", pouches, isEverySaleMade);
            EXPECT_TRUE(fromTheStore % GemsInAPouch == 0 &&
                        IsGivenAsSold(fromTheStore / GemsInAPouch, pouchesSold, pouches))
                << "the account gained " << gained << " where the purchases and claims owed "
                << owed << ", " << pouches << " pouches were bought and the store sold "
                << pouchesSold;
            bought += fromTheStore + GemsInTheBundle * bundles;
            salesGiven["gems_pouch"] += fromTheStore / GemsInAPouch;
            salesGiven[StoreBundleId] += bundles;
            // Counted once for each sale given, also where the store delivered it again after a
            // kill: the counts open and close the catalogue's bundles. A spoilt file of the
            // installation may lose them.
            if (!IsDamaging) {
                for (const auto& [product, given] : salesGiven)
                    EXPECT_EQ(GameState::Installation().IapPurchaseData.GetOr(product), given)
                        << "the installation's count of " << product << "'s sales";
            }
            told += "\n";
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), now);
            EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
            gems = now;
            // The notices that the harm raised: the progress not saved, the ledger's lost changes.
            Logged.TakeErrors("");
            CloseTheWindows();
        }
        if (!HasFailure()) {
            Save();
            Quit();
            Start();
            EXPECT_EQ(BackendGems(), sequence.GemsAtFirst + bought + earned - spent)
                << "bought " << bought << ", earned " << earned << ", spent " << spent;
        }
        std::cout << (HasFailure() ? "BROKE " : "") << sequence.ToText() << "came to:\n" << told;
        Logged.TakeErrors("");
    }
};

List<std::uint32_t> Seeds() {
    List<std::uint32_t> seeds = SeedsToPlay("HARTHOLD_PURCHASE_KILL_SEEDS", 4);
    // Beside the short set, a seed that once broke: 7 kept the board's energy free, bought on a
    // nearly full disk with the gems of a pouch and killed.
    if (!std::getenv("HARTHOLD_PURCHASE_KILL_SEEDS")) seeds.Add(7);
    return seeds;
}

TEST_P(PurchaseKillSequenceTest, EveryPurchaseKilledAnywhereIsChargedOnceForItsGoods) {
    PlayAndCheck(Draw(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Seeded, PurchaseKillSequenceTest, testing::ValuesIn(Seeds().Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

// The same sequences with the wheel's free spin, a bundle of the store and, once, a manager of the
// store in some stretches, drawn apart from their other ways so that each seed plays the rest as
// before: the spin is made once under each harm and pays the gems of its slot once; the bundle
// gives its item once for each sale the store made, and its gems with it, never one without the
// other; the manager is kept exactly when the store sold it. With HARTHOLD_PURCHASE_STAMPS set, the
// stamp card's stamp is claimed in some stretches too, and pays the gems of the day's stamp once a
// day.
class WidenedSequenceTest : public PurchaseKillSequenceTest {};

TEST_P(WidenedSequenceTest, TheWheelTheStoresBundleAndItsManagerKilledAnywhereGiveOnce) {
    PlayAndCheck(Draw(GetParam(), false, true));
}

// CI plays seed 2, which buys the bundle and the manager, and spins, under kills.
List<std::uint32_t> WidenedSeeds() {
    if (std::getenv("HARTHOLD_PURCHASE_KILL_SEEDS"))
        return SeedsToPlay("HARTHOLD_PURCHASE_KILL_SEEDS", 1);
    return {2};
}

INSTANTIATE_TEST_SUITE_P(Seeded, WidenedSequenceTest, testing::ValuesIn(WidenedSeeds().Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

// The same sequences, with one file of the data folder, or two, spoilt before each plain start, any
// of those the game writes, in any of the ways of `Spoil`, and one more spoilt between the two
// kills of a stretch killed twice. After each start: no start fails; the account keeps its gems and
// the device shows them; the inn is kept, or where a file that holds it is lost it comes back from
// the cloud's copy where there is one, and the player is told; the login is the player's own,
// unless a file of the login was spoilt, which the player is told of and which ends the sequence.
// The purchases and claims after are checked as in the plain sequences: nothing given.
class DamagedFileSequenceTest : public PurchaseKillSequenceTest {};

TEST_P(DamagedFileSequenceTest, AFileSpoiltBetweenTwoStartsGivesNothingAndKeepsTheInn) {
    PlayAndCheck(Draw(GetParam(), true));
}

List<std::uint32_t> DamagingSeeds() {
    List<std::uint32_t> seeds = SeedsToPlay("HARTHOLD_PURCHASE_KILL_SEEDS", 3);
    // Beside the short set, seeds that once broke: 339 found the login's protected storage gone,
    // and the game signed in with a new account without a word; 135 lost the settings with the
    // save, and the new inn never asked the cloud for the copy of the old; 216 found one copy of
    // the saves' key put back from another install between two kills, lost every save file with
    // the ledger's unsent spend, and gave the board's energy free; 27 lost the settings and the
    // protected storage together, and the login went without a word; 232 lost the save with the
    // mark of the day's claim, claimed the day's gems again, which the account had already, and out
    // of reach bought a board chest with them that the backend then refused to charge.
    if (!std::getenv("HARTHOLD_PURCHASE_KILL_SEEDS")) seeds.AddRange({27, 135, 216, 232, 339});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeded, DamagedFileSequenceTest, testing::ValuesIn(DamagingSeeds().Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

// The damaging sequences widened with the wheel's spin, the store's bundle and its manager: a file
// spoilt before a start neither gives one of them twice nor takes the bundle's gems from its item.
class DamagedWidenedSequenceTest : public PurchaseKillSequenceTest {};

TEST_P(DamagedWidenedSequenceTest, AFileSpoiltBetweenTwoStartsGivesTheWheelAndTheStoreOnce) {
    PlayAndCheck(Draw(GetParam(), true, true));
}

INSTANTIATE_TEST_SUITE_P(Seeded, DamagedWidenedSequenceTest,
                         testing::ValuesIn(WidenedSeeds().Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

} // namespace PurchaseSequence
} // namespace Testing
