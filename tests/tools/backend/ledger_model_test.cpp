// A model test of the gems, as a bank's ledger is tested against its database: seeded random
// sequences of play (buying, earning and spending gems, claiming the season pass, quitting, being
// killed, also while a claim is made, pausing while the clocks move on, starting again, also
// while "Two saves" asks, with the device's clock set back now and then) and of trouble (logins
// refused for a while, a wiped backend, a whole run against an empty backend in place of the
// player's, a backend that stalls, restarts, loses, repeats or delays an answer, answers only
// after the game gave up, answers a balance that lies, once or several times, or is out of
// reach; and a login refused by the token's answer alone, while the backend still holds it and
// another device may play it, at one start or several in a row, a token renewed later in a run
// refused, a token given while every other request is refused, a token answered 500 or cut, a
// sign-up whose answer is lost or that reaches the backend twice; and a hostile backend that
// answers a token or the balances of another user of its own, says done of a change that it never
// applied, or answers a balance or a copy of the progress with an earlier answer, replayed; the
// device's clock run a day ahead for a start, the link of a platform account moved to a third login
// between starts, and two folders killed at once; and one token request of a run refused alone,
// among them the one of the login that stood in for a refused one as the refused one holds again,
// or answered 500 alone; a kill just after the sign-up of the login that is to stand in for a
// refused one, and every request but the logins' refused as a login; and on the device, one file of
// its data folder damaged between two runs, any of them, in the ways that a disk, a cut write, a
// backup put back or a hand leaves one; and two folders played at the same moment, as a player
// with the game open on both devices, neither killed with the other; and the answer of a link or
// an unlink of the platform account lost on its way back once the backend carried it out, the
// start's link asked again or a sign-out's; and a sale of a gem pack that the store delivers once
// more, as a store whose confirmation was lost delivers the last one again, or as the store of the
// platform account delivers one not yet confirmed on the player's other device too), played by the
// real harthold-drive against the backend stand-in through a proxy on this machine, on one device
// or on two folders that share a player through one platform account, with sign-outs, sign-ins and
// "Two saves". A few sequences that random draws seldom meet are written out, among them balance
// answers that lie, a whole run on an empty backend and the two folders playing side by side. Once
// a sequence has settled, what must hold is checked:
//   - across the accounts of the player (the one each device uses, each device's own, which
//     holds what a device kept when it linked the platform account, and the one that holds the
//     link of each of the player's platform accounts, reached by signing in there), the gems held
//     are the gems bought and earned less the gems spent. A login that a device gave up for good is
//     not counted: the stand-in keeps its figure, but what it held as far as the device knew has
//     moved to the account in use, and counting both would count those gems twice. So too a login
//     that a device forgot when its progress was cleared, given up at its next start. The
//     backend moves the link of a platform account to a third login as a third install of the
//     player would take it, whose own login that is: the third login is counted;
//   - no gem of the player's reaches a stranger whose token or balance a hostile backend answered,
//     nor any of the stranger's the player;
//   - every spend gave exactly its chest, and no chest came without its gems: on each device, its
//     own chests from one start to the next, as long as no cloud copy replaced its save; and on
//     one device, whose copies in the cloud are all its own, "Two saves" never asks as the run
//     opens unless its inn was lost, as an earlier copy would take away what was bought since;
//   - each device shows the balance of the account it uses.
// A damaged file costs nothing of that, as every other file still holds what it held; nor does the
// save or its copy damaged alone, as the other holds the inn whole. The one exception is both of
// them damaged, with no run between that wrote them alike again: the game tells the player of the
// inn's loss, and the inn that takes its place (the cloud's copy, an older save, or a new one)
// holds the chests of its own, so that the device's chests are counted again from its next start,
// and a claim of the season pass made again on an older save may give the pass's chests again (its
// gems, never), while a new inn's claim of the pass is a claim of its own, paid again. A damaged
// file is printed in the ending of the run that it came before, by its name. A sequence that breaks
// one of them is printed whole with its seed, to be played again. A kill is timed from what the run
// prints, and the run plays on the real clock from there, rather than as fast as its virtual waits
// allow, so that the kill lands within the step the sequence says.
//
// One case is left as the backend's rules make it: two devices of one player spend the same gems
// while one of them, or both, is out of reach, so that neither can know of the other's spend; the
// backend refuses the spend that reaches it later, and that device then shows the backend's
// balance, its chest kept. A spend made out of reach stays so through the runs that cannot send it
// (on an empty backend in the player's backend's place, or with its login refused). The test
// counts how often it meets that case.
//
// Nor can the backend tell that two grants of a sale are one: where the store of the platform
// account delivers a sale not yet confirmed on both of the player's devices, each grants it to the
// account that it plays on, under the same change ids, which one account applies once; played on
// two accounts, the player has its gems twice. The test counts the gems of each account past the
// first that applied such a sale as the player's, and how often it meets it. A grant made for a
// login that the backend lost since moves with the device's share of it, under the move's id: where
// the stores of both devices confirmed such a sale, the player may hold its gems once more.
//
// Nor can a spend reach a linked player whom the other device's sign-out unlinked from the platform
// account before the spend reached it: the device gives those gems back, tells the player, and
// the player's account keeps them. The test counts them as not spent, and how often it meets it.
//
// Nor, after a wiped backend, can a device always take back what it spent of the lost account's
// gems beyond what it put there: it moves that as a spend to the account that it plays on, and
// when that account lacks the gems then (the other device's share went to another account, or
// has not moved yet), the backend refuses it, and the player keeps them. Taken later instead,
// from whatever the player buys next, they would charge a purchase for gems spent long before.
// The test counts those gems as the player's, and how often it meets it. But where the other
// device left that account before the backend lost it, taking along what it read there (the first
// device's spends already off it), there was nothing to take back: refused, that spend leaves the
// player what the player had, and the test counts how often it meets that too. The device cannot
// tell the two apart, and takes back in both (gone through, the second would lose those gems, where
// the first, left alone, would give them twice). So too where the other device gave up its own
// login there with no more than the account held as it read it, the first device's spends off it.
//
// Nor can a device tell a change that the backend said done of and never applied from a change that
// another device's spend followed: it shows the balance that it reads, and the player lacks that
// change (a purchase's gems), or keeps it (a spend's). The test owes the player no such change,
// unless it was sent again and applied, or the account it was forgotten on was given up since and
// the device moved its whole share of it, the change with it. Where what left that account went by
// a balance read after the change was forgotten (the device's share kept within what it read, or
// the other devices' part read from the account), the player lacks a forgotten purchase there too;
// but where another install changed that account as well, its part there may have carried the
// purchase, as it moved whole or as read, and the test takes either; and the player keeps a
// forgotten spend's gems that the other devices' part, read there after it, carried away. A whole
// move is one of that account's share: a verdict about another login moves nothing of it, nor does
// a give-up of the login that leaves its gems with its link; and a login given up with no more
// than the device read there is done with, so that a backend that loses its account later moves
// nothing of what stayed behind. A spend forgotten on an account that a wiped backend lost, which
// one device alone played, is owed only down to nothing: the device moves no share of such an
// account below nothing, and the model counts what that account held as far as the changes it
// applied go (the forgotten spend among them) and the device's changes that waited for it unsent,
// so that the player keeps what of the spend that count fell below nothing by. A balance that lies
// at every read of a start is shown as the device reads it, too. A spend that a forgotten earn or
// purchase would have paid for is refused, the chest kept: the backend's doing as well. Where the
// player lacks that change, the player keeps the spend's gems; where it moved along with the
// device's share of a login given up, the share moved with the refused spend in it, and the
// change paid for the spend after all.
//
// HARTHOLD_LEDGER_SEEDS=FIRST[:COUNT] chooses the sequences, and HARTHOLD_LEDGER_SECONDS=N plays
// one seed after another from FIRST for that long; scripts/ledger-model runs it so. A sequence
// has 7 runs, or 12 when played for a time; HARTHOLD_LEDGER_RUNS=N says otherwise. A sequence
// that broke prints the settings that play it again.
// HARTHOLD_LEDGER_DRAWN=1 prints the sequences of the seeds without playing them,
// HARTHOLD_LEDGER_LEAVING=0 draws them without the ways of leaving a linked player, and
// HARTHOLD_LEDGER_EMPTY=0 without an empty backend, HARTHOLD_LEDGER_CUTS=0 without the kills
// within a sign-out, a sign-in or a clear of the progress, HARTHOLD_LEDGER_REFUSALS=0 without the
// logins refused or answered wrongly by the proxy (and so does any of the three before),
// HARTHOLD_LEDGER_HOSTILE=0 without the hostile backend's answers, the clock run ahead, the link
// moved away and the two folders killed at once (and so does any of the four before),
// HARTHOLD_LEDGER_SINGLED=0 without a token request refused or answered 500 alone (and so does any
// of the five before), HARTHOLD_LEDGER_SIGNUPS=0 without a kill just after a stand-in's sign-up
// nor the other requests refused as a login (and so does any of the six before),
// HARTHOLD_LEDGER_DAMAGE=0 without a file of the device's data folder damaged before a run (and so
// does any of the seven before), HARTHOLD_LEDGER_TOGETHER=0 without two folders played at the same
// moment unless killed at once (and so does any of the eight before),
// HARTHOLD_LEDGER_LINKANSWERS=0 without a link's answer lost (and so does any of the nine before),
// HARTHOLD_LEDGER_SALESAGAIN=0 without a sale of the store delivered again (and so does any of the
// ten before), as seeds found before those were drawn, and
// HARTHOLD_LEDGER_PASSING=0 ends a run at a spend that the gems shown cannot pay rather than
// passing it by, as seeds found before played it.
// HARTHOLD_LEDGER_SAVECOPY=0 leaves the copies of the save and of the installation's data out of
// the files a damage may fall on, as before they were kept twice, and counts a damaged save as the
// inn's loss, as the model then did; HARTHOLD_LEDGER_SECRETCOPY=0 leaves the protected storage's
// copy out of them, as before that was kept twice.
// HARTHOLD_LEDGER_KEEP=FOLDER keeps the runs of each sequence that broke there, logs and all, with
// the backend's files.
#include "content/cdn_utils.h"
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "engine/platform/kits/stand_ins.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/data_folder.h"
#include "host/storage/temporary_folder.h"
#include "online/replaced_saves.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/file_damage.h"
#include "support/kept_lists.h"
#include "support/loopback_proxy.h"

#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace Testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int PackGems = 60;
// The store's product of the pack.
constexpr const char* PackProduct = "gems_pouch";
constexpr int ChestGems = 30;
// A common chest holds this many shards in all.
constexpr int ChestShards = 6;
constexpr const char* PlatformAccount = "keeper@example";
// The platform account that a device of two folders switches to, and back from.
constexpr const char* OtherPlatformAccount = "other@example";
constexpr const char* CoinsPath = "/api/v2/coins";
constexpr int NotEnoughCoins = 48;
constexpr int InvalidCredentials = 20;
constexpr const char* TokenPath = "/connect/token";
constexpr const char* SignUpPath = "/connect/signup";
constexpr const char* ProgressPath = "/api/v1/hartholdprogress";
// The requests of a platform account's link.
constexpr const char* ProviderAccountsPath = "/api/v1/provideraccounts";
// What the stranger whom a hostile backend mixes the player up with holds.
constexpr int StrangerGems = 90;
// The source of the change that moves a device's share of an account given up.
constexpr const char* MovedGemsSource = "DeviceGems";
// The source of the device's question whether an account applied an id: a spend of more gems than
// any balance holds, which the backend refuses, or answers as the change that it already made under
// that id.
constexpr const char* AskedIdSource = "AppliedHere";
// The source of the spend that proves a balance before a move of what it holds, and of the earn
// that puts it back: together they change nothing, and refused the spend owes nothing.
constexpr const char* BalanceCheckSource = "BalanceCheck";
// A run to be killed plays on the real clock where the kill is timed from, for the kill's delay and
// this much more, so that the kill lands there even when the machine is slow to kill it.
constexpr double KillMarginSeconds = 1;
// The most that a kill in "Two saves" comes after the question shows, and how long of it the
// question waits for the player's answer.
constexpr int QuestionKillMs = 400;
constexpr double QuestionAskingSeconds = 0.15;

// `Away` pauses the game and moves its clocks on, as a player who leaves it open does; `ClaimPass`
// takes every reward of the season pass from the developer's menu, which pays gems and chests once;
// `ClaimDaily` takes the day's free gems in the shop, once a day for each device; `ClearProgress`,
// from the developer's buttons in the settings, deletes the platform account's link wherever it
// is and makes the device forget its login, so that its next start signs up anew.
enum class Act { Buy, Earn, Spend, SignOut, SignIn, Away, ClaimPass, ClaimDaily, ClearProgress };
enum class Trouble {
    None,
    OutOfReach,
    Stall,
    Restart,
    DropChange,
    RepeatChange,
    LateChange,
    DropBalance,
    // The answer of a change comes only after the game has given it up, and the game sends it
    // again.
    AnswerAfterGivingUp,
    // The game is killed while "Two saves" asks, or just after the player answered.
    KillInQuestion,
    // The balance that the game asks for after the run's first change is answered higher, lower
    // or below 0 than the backend holds it, as a lying backend would; the answers before and after
    // it are true.
    BalanceHigher,
    BalanceLower,
    BalanceNegative,
    // The next three balances that the game asks for, each answered 100 higher.
    BalanceHigherThrice,
    // The balances that the game asks for from the tap of the run's first sign-out on, two of
    // them, among them the one that the sign-out reads to take a player's gems along: answered
    // 10 lower, or 100 higher.
    SignOutBalanceLower,
    SignOutBalanceHigher,
    // The run's first token request is answered as a wrong login or password, while the backend
    // still holds the login and every later request reaches it: the device signs up anew and
    // keeps the login aside, as the other device of the player may go on playing it.
    FirstLoginRefused,
    // Every token request after the run's first one is answered so: a token renewed after a
    // pause, and the logins that a start asks one after another (a login refused before, the one
    // that stood in for it, a login in doubt).
    LaterLoginsRefused,
    // The token requests reach the backend, and every other request is answered 401, or 403, as
    // by a backend that does not take the tokens of the one that gave them.
    RequestsUnauthorized,
    RequestsForbidden,
    // Every token request of the run is answered 500, or with its answer cut short.
    LoginAnswered500,
    LoginAnswerCut,
    // The run's first token request is refused as above, and the sign-up that follows reaches the
    // backend but its answer is lost, or it reaches the backend twice.
    SignUpAnswerLost,
    SignUpTwice,
    // Every token request of the run is answered with a token of another user of the same
    // backend, a stranger to the player who holds gems of their own, as a backend that mixes its
    // users up would answer it.
    TokenOfAStranger,
    // Every balance that the game asks for in the run is answered with the stranger's.
    BalanceOfAStranger,
    // The run's first change of the gems is answered as done, and the backend forgets it at once,
    // as one that never applied it: a change sent again later is applied then.
    ChangeDoneUnapplied,
    // The balance that the game asks for after the run's first change is answered with the answer
    // of the balance asked before it, replayed.
    StaleBalance,
    // The copy of the progress that the start fetches is answered as an earlier start's fetch
    // was, replayed.
    StaleCopy,
    // The run's second token request alone is answered as a wrong login or password, while the
    // backend still holds that login: at a start where a login refused before holds again, the
    // login that stood in for it, asked next, is refused alone.
    SecondLoginRefused,
    // The run's first token request alone is answered 500, and every later one reaches the
    // backend: the game asks again later in the run.
    FirstLoginAnswered500,
    // The run's first token request is refused as above, and the game is killed that long after
    // the answer of the sign-up that follows has reached it, while it takes the login that is to
    // stand in: half taken, for the next start to find.
    KilledAfterSignUp,
    // The token requests and sign-ups reach the backend, and every other request is answered as a
    // refused login, as by a backend that refuses the login wherever the token is shown.
    RequestsRefusedAsLogins
};

const char* NameOf(Act act) {
    switch (act) {
    case Act::Buy: return "buy";
    case Act::Earn: return "earn";
    case Act::Spend: return "spend";
    case Act::SignOut: return "sign out";
    case Act::SignIn: return "sign in";
    case Act::Away: return "away";
    case Act::ClaimPass: return "claim the season pass";
    case Act::ClaimDaily: return "claim the daily gems";
    case Act::ClearProgress: return "clear the progress";
    }
    return "?";
}

const char* NameOf(Trouble trouble) {
    switch (trouble) {
    case Trouble::None: return "no trouble";
    case Trouble::OutOfReach: return "out of reach";
    case Trouble::Stall: return "a stall";
    case Trouble::Restart: return "a restart of the backend";
    case Trouble::DropChange: return "a change's answer lost";
    case Trouble::RepeatChange: return "a change sent on twice";
    case Trouble::LateChange: return "a change's answer late";
    case Trouble::DropBalance: return "a balance's answer lost";
    case Trouble::AnswerAfterGivingUp: return "a change answered after the game gave it up";
    case Trouble::KillInQuestion: return "a kill in \"Two saves\"";
    case Trouble::BalanceHigher: return "a balance answered 100 higher";
    case Trouble::BalanceLower: return "a balance answered 40 lower";
    case Trouble::BalanceNegative: return "a balance answered as -5";
    case Trouble::BalanceHigherThrice: return "three balances answered 100 higher";
    case Trouble::SignOutBalanceLower: return "the sign-out's balance answered 10 lower";
    case Trouble::SignOutBalanceHigher: return "the sign-out's balance answered 100 higher";
    case Trouble::FirstLoginRefused: return "the first token request refused";
    case Trouble::LaterLoginsRefused: return "the token requests after the first refused";
    case Trouble::RequestsUnauthorized: return "every request but the token's answered 401";
    case Trouble::RequestsForbidden: return "every request but the token's answered 403";
    case Trouble::LoginAnswered500: return "the token requests answered 500";
    case Trouble::LoginAnswerCut: return "the token answers cut";
    case Trouble::SignUpAnswerLost:
        return "the first token request refused, the sign-up's answer lost";
    case Trouble::SignUpTwice: return "the first token request refused, the sign-up sent twice";
    case Trouble::TokenOfAStranger: return "the token requests answered with a stranger's token";
    case Trouble::BalanceOfAStranger: return "the balances answered with a stranger's";
    case Trouble::ChangeDoneUnapplied: return "a change answered done and never applied";
    case Trouble::StaleBalance: return "a balance answered with the one before it";
    case Trouble::StaleCopy: return "the progress copy answered as an earlier start's";
    case Trouble::SecondLoginRefused: return "the second token request refused alone";
    case Trouble::FirstLoginAnswered500: return "the first token request answered 500 alone";
    case Trouble::KilledAfterSignUp:
        return "the first token request refused and a kill after the sign-up's answer";
    case Trouble::RequestsRefusedAsLogins:
        return "every request but the token's answered as a refused login";
    }
    return "?";
}

// The steps that change whom the device plays for, and write that to its files as they go: a kill
// while one is being done leaves it half done for the next start to find.
// Done to one file of a device's data folder between two runs, as the table of damaged files
// does it to each kept file (see damaged_files_test.cpp), in the ways that need no disk of the
// game's own: cut in half, a third of it garbled, emptied, grown to 100 MB, a folder, a link to
// /dev/zero or a pipe in its place, another of the folder's files in its place, its bytes all
// zeros, one bit flipped, as it stood at the end of the device's run before the last one (put back
// from a backup; gone if it was not there then), as it stood after the device's first run, JSON of
// another shape, cut short at a byte, a value of another kind, a number at an edge of its kind, a
// million arrays deep, the other folder's file of that name in its place (of two folders alone),
// a key named twice, or removed.
enum class Damage {
    Truncated,
    Garbled,
    Empty,
    Huge,
    Folder,
    EndlessLink,
    Pipe,
    OtherKind,
    Zeros,
    FlippedBit,
    Older,
    MuchOlder,
    WrongShape,
    Cut,
    WrongKind,
    EdgeNumber,
    Deep,
    NamedTwice,
    Gone,
    OfAnotherInstall
};

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::Truncated: return "truncated";
    case Damage::Garbled: return "garbled";
    case Damage::Empty: return "emptied";
    case Damage::Huge: return "grown to 100 MB";
    case Damage::Folder: return "a folder in its place";
    case Damage::EndlessLink: return "/dev/zero in its place";
    case Damage::Pipe: return "a pipe in its place";
    case Damage::OtherKind: return "another file in its place";
    case Damage::Zeros: return "zeros";
    case Damage::FlippedBit: return "a bit flipped";
    case Damage::Older: return "as of the run before";
    case Damage::MuchOlder: return "as of the first run";
    case Damage::WrongShape: return "JSON of another shape";
    case Damage::Cut: return "cut short";
    case Damage::WrongKind: return "a value of another kind";
    case Damage::EdgeNumber: return "a number at an edge of its kind";
    case Damage::Deep: return "a million arrays deep";
    case Damage::NamedTwice: return "a key named twice";
    case Damage::Gone: return "removed";
    case Damage::OfAnotherInstall: return "the other folder's in its place";
    }
    return "?";
}

// The save of the inn and its copy, by their paths in the data folder.
constexpr const char* SaveName = "progress.bin";
constexpr const char* SaveCopyName = "progress.bin.copy";

// One file of a device's data folder damaged before a run.
struct FileDamaged {
    Damage Way = Damage::Garbled;
    // The file, by its path in the data folder; where none is named, the one that lies this far
    // (from 0 to 1) down the names of the folder's files as the run begins, the content and the
    // saves that cloud copies replaced aside (no start reads them).
    std::string Name;
    double At = 0;
    // Where in the file a cut, a value of another kind, a number at an edge or a key named twice
    // falls: this far down its bytes, or its values.
    double Within = 0;
    // The named file's copy damaged alike, as before the file was kept twice its damage lost what
    // the file held.
    bool WithCopy = false;

    std::string ToText() const {
        return Format("{0}, {1}{2}",
                      Name.empty()
                          ? Format("its file {0}% down the names", static_cast<int>(At * 100))
                          : Name,
                      NameOf(Way), WithCopy ? ", with its copy" : "");
    }
};

// Whether each entry of the list is a sale as the store writes one: its product, its transaction,
// its kind and its receipt, each a text.
bool AreSales(const Json* list) {
    if (!list || !list->IsArray()) return false;
    for (const Json& sale : list->Items()) {
        if (!sale.IsObject()) return false;
        for (const char* key : {"Id", "TransactionId", "Kind", "Receipt"}) {
            const Json* value = sale.Find(key);
            if (!value || !value->IsString()) return false;
        }
        if (sale.At("Id").AsString().empty() || sale.At("TransactionId").AsString().empty())
            return false;
    }
    return true;
}

// The store's record of its deliveries in that file, where the store reads it as one: an object
// whose sales unconfirmed and kept are lists of sales, and whose subscriptions, if it names any,
// each have their product and end. A file damaged before the run reads as none, so that its
// copy is read instead: written back over both, a record of another shape would lose every sale.
std::optional<Json> StoreRecordIn(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const std::optional<std::string> text = Files::Read(path.string());
    if (!text) return std::nullopt;
    try {
        Json record = Json::Parse(*text);
        if (!record.IsObject() || !AreSales(record.Find("Unconfirmed")) ||
            !AreSales(record.Find("Owned")))
            return std::nullopt;
        if (const Json* subscribed = record.Find("Subscribed")) {
            if (!subscribed->IsArray()) return std::nullopt;
            for (const Json& each : subscribed->Items()) {
                const Json* id = each.IsObject() ? each.Find("Id") : nullptr;
                const Json* ends = each.IsObject() ? each.Find("Ends") : nullptr;
                if (!id || !id->IsString() || !ends || !ends->IsString() ||
                    !DateTime::Parse(ends->AsString()))
                    return std::nullopt;
            }
        }
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ChangesTheLogin(Act act) {
    return act == Act::SignOut || act == Act::SignIn || act == Act::ClearProgress;
}

// The troubles that the proxy gives one token request of a run alone (see `DrawSingledLogin`).
bool IsSingledLoginTrouble(Trouble trouble) {
    return trouble == Trouble::SecondLoginRefused || trouble == Trouble::FirstLoginAnswered500;
}

// The troubles of a refused login elsewhere than at its token request (see `DrawSignUpTrouble`).
bool IsSignUpTrouble(Trouble trouble) {
    return trouble == Trouble::KilledAfterSignUp || trouble == Trouble::RequestsRefusedAsLogins;
}

// The troubles that the proxy gives the logins alone (see `DrawRefusal`, `DrawSingledLogin`,
// `DrawSignUpTrouble`).
bool IsLoginTrouble(Trouble trouble) {
    return (static_cast<int>(trouble) >= static_cast<int>(Trouble::FirstLoginRefused) &&
            static_cast<int>(trouble) <= static_cast<int>(Trouble::SignUpTwice)) ||
           IsSingledLoginTrouble(trouble) || IsSignUpTrouble(trouble);
}

// The troubles of a hostile backend that answers for another user or with an old answer, or
// says done of what it never did (see `DrawHostile`).
bool IsHostile(Trouble trouble) {
    return static_cast<int>(trouble) >= static_cast<int>(Trouble::TokenOfAStranger) &&
           static_cast<int>(trouble) <= static_cast<int>(Trouble::StaleCopy);
}

struct Deed {
    Act What = Act::Buy;
    // Of `Earn`, and of `ClaimDaily` once the run has shown what it gave.
    int Gems = 0;
    // Of `Away`; of `ClaimDaily` once counted, the hours that the run was paused before it.
    int Hours = 0;
};

// One start of the game on one device, with what happens to the backend before and during it.
// Which answer of a request of the platform account's link a run loses: none, that of its first
// link or unlink, whichever comes first (most often the link that a start asks again), or that of
// the unlink of its first sign-out.
enum class LinkAnswer { Kept, FirstLost, SignOutLost };

// Which sale of a gem pack a run's store delivers once more: none; the last one that it delivered,
// as a store whose confirmation of it was lost delivers it again (one that it never delivered
// before it delivers twice); or one that the other folder's store delivered and the game there has
// not confirmed yet, as the store of the platform account shows a sale not yet confirmed on every
// device of it.
enum class SaleAgain { None, Here, OfTheOtherFolder };

struct Visit {
    int Device = 0;
    // After the run before, of either device.
    int Hours = 1;
    // The device's clock is set back this much for the run, as a player who plays with the
    // timers does; the next run finds it right again.
    int ClockBackHours = 0;
    List<Deed> Steps;
    Trouble Fault = Trouble::None;
    // Real seconds after the start, for a stall, which lasts as long again, and a restart.
    double FaultAt = 0;
    // Steps done before the kill; -1 plays to the end and quits.
    int KillAfter = -1;
    // Killed that long after the progress printed just before the tap of step `KillAfter` (from
    // 0), while that step is being done, rather than after it.
    bool KillsInStep = false;
    int KillDelayMs = 0;
    // Before the run: every login that the backend knows is refused until logins are accepted.
    bool RefusesLogins = false;
    bool AcceptsLogins = false;
    bool Wipes = false;
    // Of "Two saves": the cloud's or the device's.
    bool KeepsCloud = true;
    // The next run, on the other device, starts at the same moment as this one, and the two play
    // side by side.
    bool WithNext = false;
    // Of two folders: the device's platform account is another from this run on, the one it did
    // not use before (a switch, and a second one back).
    bool SwitchesAccount = false;
    // The run reaches an empty backend in place of the player's, as through a proxy that sends
    // every request to another stand-in, which knows no login; the next run reaches the player's
    // backend again, and what the run made on the empty one is out of every device's reach.
    bool ReachesAnEmptyBackend = false;
    // The device's clock runs that much ahead for the run, as a player who moves the date on to
    // hurry the timers does; the next run finds it right again.
    int ClockAheadHours = 0;
    // Of two folders: before the run, the backend moves the link of the device's platform account
    // from the login that holds it to a third one, new and empty, as if another install had taken
    // it.
    bool MovesLinkAway = false;
    // Of a run that plays with the next: when its kill comes, the next run is killed at the same
    // moment, the two folders killed at once.
    bool KillsBoth = false;
    // Written only: every request of the run that takes a platform account's link off a login is
    // answered 500 and reaches nothing, as a sign-out cut just before its unlink leaves it.
    bool DropsUnlinks = false;
    // Before the run, the store holds a sale of a gem pack that it delivered and that the game
    // never wrote, as a kill between the two leaves it: the store delivers it again as the game
    // starts.
    bool DeliversUnwrittenSale = false;
    // Before the run, one file of the device's data folder damaged.
    std::optional<FileDamaged> Damaged;
    // Of two folders: the answer of one request of the platform account's link is lost on its way
    // back, once the backend has carried the request out, as a connection cut there leaves it.
    LinkAnswer LostLinkAnswer = LinkAnswer::Kept;
    // Before the run, the store holds a sale delivered before once more (the player paid for it
    // once).
    SaleAgain DeliversSaleAgain = SaleAgain::None;

    // The progress printed by that number (from 1: the opening's) times the kill: the one before
    // the step's tap for a kill in the step, or else the one after the step before.
    int KillTimedBy() const { return 1 + 2 * KillAfter + (KillsInStep ? 1 : 0); }
    // The run plays on the real clock after the progress printed by that number: the one that
    // times the kill, or for a kill in the step the one just after its tap, so that the step has
    // been done and its work goes on while the kill comes.
    int PacedAfter() const { return KillTimedBy() + (KillsInStep ? 1 : 0); }

    std::string ToText() const {
        std::string text = Format("device {0}, {1} h later", "AB"[Device], Hours);
        if (ClockBackHours > 0) text += Format(", its clock {0} h behind", ClockBackHours);
        if (ClockAheadHours > 0) text += Format(", its clock {0} h ahead", ClockAheadHours);
        if (Wipes) text += ", the backend wiped first";
        if (ReachesAnEmptyBackend) text += ", an empty backend in its place for the run";
        if (RefusesLogins) text += ", logins refused from now";
        if (AcceptsLogins) text += ", logins accepted again first";
        if (SwitchesAccount) text += ", its platform account switched";
        if (MovesLinkAway) text += ", its platform account's link moved to a third login first";
        if (DeliversUnwrittenSale) text += ", a sale of the store not yet written";
        if (DropsUnlinks) text += ", its unlinks answered 500 and dropped";
        if (Damaged) text += ", a file damaged first: " + Damaged->ToText();
        if (LostLinkAnswer == LinkAnswer::FirstLost)
            text += ", the answer of its first request of the link lost";
        if (LostLinkAnswer == LinkAnswer::SignOutLost)
            text += ", the answer of its sign-out's unlink lost";
        if (DeliversSaleAgain == SaleAgain::Here) text += ", its store's last sale delivered again";
        if (DeliversSaleAgain == SaleAgain::OfTheOtherFolder)
            text += ", a sale of the other folder's store delivered there and here";
        text += ":";
        for (const Deed& step : Steps)
            text += step.What == Act::Earn   ? Format(" earn {0},", step.Gems)
                    : step.What == Act::Away ? Format(" away {0} h,", step.Hours)
                                             : Format(" {0},", NameOf(step.What));
        text += Format(" {0}", NameOf(Fault));
        if (Fault == Trouble::Stall || Fault == Trouble::Restart)
            text += Format(" at {0} ms", static_cast<int>(FaultAt * 1000));
        if (KillAfter >= 0)
            text += Format(KillsInStep ? ", killed {0} ms into step {1}"
                                       : ", killed {0} ms after step {1}",
                           KillDelayMs, KillsInStep ? KillAfter + 1 : KillAfter);
        if (Fault == Trouble::KillInQuestion)
            text += Format(", {0} ms after the question shows", KillDelayMs);
        if (Fault == Trouble::KilledAfterSignUp) text += Format(", {0} ms after it", KillDelayMs);
        text += KeepsCloud ? "; keeps the cloud's save" : "; keeps the device's save";
        if (WithNext) text += "; the next run plays at the same time";
        if (KillsBoth) text += ", and is killed with it";
        return text;
    }
};

struct Sequence {
    std::uint32_t Seed = 0;
    // Of a sequence written out rather than drawn.
    std::string Name;
    bool IsShared = false;
    // A spend that the gems shown cannot pay asks nothing, and the run goes on without it; else
    // the run ends there, as the sequences that every test run plays always have.
    bool PassesSpendsShort = false;
    List<Visit> Runs;

    std::string Title() const { return Name.empty() ? Engine::ToText(Seed) : Name; }
    std::string ToText() const {
        std::string text = Format("{0}{1}, {2}\n", Name.empty() ? "seed " : "", Title(),
                                  IsShared ? "two folders of one platform account" : "one device");
        for (int i = 0; i < Runs.Count(); ++i)
            text += Format("  run {0}: {1}\n", i + 1, Runs[i].ToText());
        return text;
    }
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.Title(); }

// The first runs of every sequence, which make the player and, with two folders, hand the player to
// the second one, untroubled.
Sequence Begun(bool isShared, std::string name = {}) {
    Sequence sequence{.Name = std::move(name), .IsShared = isShared};
    sequence.Runs.Add({.Device = 0, .Steps = {{Act::Buy}, {Act::Spend}}});
    if (isShared) {
        sequence.Runs.Add({.Device = 0, .Hours = 26, .Steps = {{Act::Earn, 7}}});
        sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {{Act::Buy}}});
    }
    return sequence;
}

// Which of the kinds drawn later a seed draws, so that a seed found before a kind was drawn plays
// what it played then.
struct Drawing {
    // Without it, only what the first two generators draw, as the sequences that every test run
    // plays have always been.
    bool IsWide = true;
    // The ways of leaving a linked player other than a sign-out (HARTHOLD_LEDGER_LEAVING=0 says
    // no).
    bool DrawsLeaving = true;
    // A run that reaches an empty backend (HARTHOLD_LEDGER_EMPTY=0 says no).
    bool DrawsEmptyBackend = true;
    // A kill while a sign-out, a sign-in or a clear of the progress is being done, with what it
    // writes to the device's files left half done (HARTHOLD_LEDGER_CUTS=0 says no).
    bool DrawsLeaveKills = true;
    // A login refused or answered wrongly by the proxy alone (HARTHOLD_LEDGER_REFUSALS=0 says no,
    // and so does any switch above that says no: a seed found then drew none).
    bool DrawsRefusals = true;
    // A hostile backend's answers for another user, replayed answers and changes said done and
    // never applied, a clock run ahead, a link moved to a third login and two folders killed at
    // once (HARTHOLD_LEDGER_HOSTILE=0 says no, and so does any switch above that says no).
    bool DrawsHostile = true;
    // One token request of a run refused or answered 500 alone (HARTHOLD_LEDGER_SINGLED=0 says no,
    // and so does any switch above that says no).
    bool DrawsSingledLogins = true;
    // A kill just after the sign-up of the login that is to stand in for a refused one, and every
    // request but the logins' refused as a login (HARTHOLD_LEDGER_SIGNUPS=0 says no, and so does
    // any switch above that says no).
    bool DrawsSignUpTroubles = true;
    // One file of a device's data folder damaged before a run (HARTHOLD_LEDGER_DAMAGE=0 says no,
    // and so does any switch above that says no).
    bool DrawsDamage = true;
    // Two folders played side by side, neither killed with the other (HARTHOLD_LEDGER_TOGETHER=0
    // says no, and so does any switch above that says no).
    bool DrawsTogether = true;
    // The answer of a request of the link lost after the backend carried it out
    // (HARTHOLD_LEDGER_LINKANSWERS=0 says no, and so does any switch above that says no).
    bool DrawsLostLinkAnswers = true;
    // A sale of the store delivered again (HARTHOLD_LEDGER_SALESAGAIN=0 says no, and so does any
    // switch above that says no).
    bool DrawsSalesAgain = true;
    // The copies of the save and of the installation's data among the files a damage may fall on
    // (HARTHOLD_LEDGER_SAVECOPY=0 says no, as before they were kept twice, so that a seed found
    // then damages the file it damaged).
    bool DamagesSaveCopy = true;
    // The protected storage's copy among them (HARTHOLD_LEDGER_SECRETCOPY=0 says no, as before the
    // protected storage was kept twice).
    bool DamagesSecretsCopy = true;

    static Drawing FromEnvironment() {
        const auto isOn = [](const char* name) {
            const char* value = std::getenv(name);
            return !value || std::string_view(value) != "0";
        };
        const bool isBefore = !isOn("HARTHOLD_LEDGER_LEAVING") || !isOn("HARTHOLD_LEDGER_EMPTY") ||
                              !isOn("HARTHOLD_LEDGER_CUTS");
        return {.DrawsLeaving = isOn("HARTHOLD_LEDGER_LEAVING"),
                .DrawsEmptyBackend = isOn("HARTHOLD_LEDGER_EMPTY"),
                .DrawsLeaveKills = isOn("HARTHOLD_LEDGER_CUTS"),
                .DrawsRefusals = !isBefore && isOn("HARTHOLD_LEDGER_REFUSALS"),
                .DrawsHostile = !isBefore && isOn("HARTHOLD_LEDGER_REFUSALS") &&
                                isOn("HARTHOLD_LEDGER_HOSTILE"),
                .DrawsSingledLogins = isOn("HARTHOLD_LEDGER_SINGLED"),
                .DrawsSignUpTroubles = isOn("HARTHOLD_LEDGER_SIGNUPS"),
                .DrawsDamage = isOn("HARTHOLD_LEDGER_DAMAGE"),
                .DrawsTogether = isOn("HARTHOLD_LEDGER_TOGETHER"),
                .DrawsLostLinkAnswers = isOn("HARTHOLD_LEDGER_LINKANSWERS"),
                .DrawsSalesAgain = isOn("HARTHOLD_LEDGER_SALESAGAIN"),
                .DamagesSaveCopy = isOn("HARTHOLD_LEDGER_SAVECOPY"),
                .DamagesSecretsCopy = isOn("HARTHOLD_LEDGER_SECRETCOPY")};
    }
    bool IsHostileDrawn() const { return DrawsRefusals && DrawsHostile; }
    bool IsSingledDrawn() const { return IsHostileDrawn() && DrawsSingledLogins; }
    bool IsSignUpTroubleDrawn() const { return IsSingledDrawn() && DrawsSignUpTroubles; }
    bool IsDamageDrawn() const { return IsSignUpTroubleDrawn() && DrawsDamage; }
    bool IsTogetherDrawn() const { return IsDamageDrawn() && DrawsTogether; }
    bool IsLostLinkAnswerDrawn() const { return IsTogetherDrawn() && DrawsLostLinkAnswers; }
    bool IsSaleAgainDrawn() const { return IsLostLinkAnswerDrawn() && DrawsSalesAgain; }
    // The settings that draw the same again.
    std::string ToSettings() const {
        return std::string(DrawsLeaving ? "" : " HARTHOLD_LEDGER_LEAVING=0") +
               (DrawsEmptyBackend ? "" : " HARTHOLD_LEDGER_EMPTY=0") +
               (DrawsLeaveKills ? "" : " HARTHOLD_LEDGER_CUTS=0") +
               (DrawsRefusals || !DrawsLeaving || !DrawsEmptyBackend || !DrawsLeaveKills
                    ? ""
                    : " HARTHOLD_LEDGER_REFUSALS=0") +
               (!DrawsRefusals || DrawsHostile ? "" : " HARTHOLD_LEDGER_HOSTILE=0") +
               (!IsHostileDrawn() || DrawsSingledLogins ? "" : " HARTHOLD_LEDGER_SINGLED=0") +
               (!IsSingledDrawn() || DrawsSignUpTroubles ? "" : " HARTHOLD_LEDGER_SIGNUPS=0") +
               (!IsSignUpTroubleDrawn() || DrawsDamage ? "" : " HARTHOLD_LEDGER_DAMAGE=0") +
               (!IsDamageDrawn() || DrawsTogether ? "" : " HARTHOLD_LEDGER_TOGETHER=0") +
               (!IsTogetherDrawn() || DrawsLostLinkAnswers ? ""
                                                           : " HARTHOLD_LEDGER_LINKANSWERS=0") +
               (!IsLostLinkAnswerDrawn() || DrawsSalesAgain ? ""
                                                            : " HARTHOLD_LEDGER_SALESAGAIN=0") +
               (!IsDamageDrawn() || DamagesSaveCopy ? "" : " HARTHOLD_LEDGER_SAVECOPY=0") +
               (!IsDamageDrawn() || DamagesSecretsCopy ? "" : " HARTHOLD_LEDGER_SECRETCOPY=0");
    }
};

// Now and then, in a run that drew no kill, a kill within its first sign-out, sign-in or clear of
// the progress: soon after the tap (and a sign-out's confirmation), while the leave or link writes
// the device's files and asks the backend, or a little later, once it may be done.
void DrawLeaveKill(Visit& run, std::mt19937& cut) {
    if (run.KillAfter >= 0 || run.Fault == Trouble::KillInQuestion) return;
    int at = 0;
    while (at < run.Steps.Count() && !ChangesTheLogin(run.Steps[at].What)) ++at;
    if (at == run.Steps.Count() || !std::bernoulli_distribution(0.35)(cut)) return;
    run.KillAfter = at;
    run.KillsInStep = true;
    run.KillDelayMs = std::uniform_int_distribution(0, 200)(cut);
}

// The refused logins and wrong login answers that the proxy alone gives (see `DrawRefusal`).
struct RefusalDraw {
    std::mt19937 Draw;
    // Of each device: the starts to come whose first token request is refused as well.
    int Left[2] = {0, 0};
};

// Now and then, in a run that drew no other trouble, a login refused or answered wrongly by the
// proxy alone. A first login refused is refused again, now and then, at the device's next one to
// four starts that draw no other trouble: the login kept aside is refused at start after start
// while the backend holds it all along, and given up once refused at enough of them.
void DrawRefusal(Visit& run, RefusalDraw& refusals) {
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(refusals.Draw); };
    int& left = refusals.Left[run.Device];
    if (run.Fault != Trouble::None) return;
    if (left > 0) {
        run.Fault = Trouble::FirstLoginRefused;
        --left;
        return;
    }
    if (!chance(0.2)) return;
    constexpr Trouble kinds[] = {
        Trouble::FirstLoginRefused,  Trouble::FirstLoginRefused,  Trouble::FirstLoginRefused,
        Trouble::LaterLoginsRefused, Trouble::LaterLoginsRefused, Trouble::RequestsUnauthorized,
        Trouble::RequestsForbidden,  Trouble::LoginAnswered500,   Trouble::LoginAnswerCut,
        Trouble::SignUpAnswerLost,   Trouble::SignUpTwice};
    run.Fault = kinds[std::uniform_int_distribution(0, 10)(refusals.Draw)];
    if (run.Fault == Trouble::FirstLoginRefused && chance(0.5))
        left = std::uniform_int_distribution(1, 4)(refusals.Draw);
}

// Now and then, in a run that drew no other trouble, a hostile
// backend's answer: a token or a balance of another user, a change said done and never applied, a
// balance or a copy of the progress replayed from an earlier answer; and in any run now and then
// the device's clock a day ahead, and with two folders the link of the device's platform account
// moved to a third login before the run.
void DrawHostile(Visit& run, std::mt19937& hostile, bool isShared) {
    // Drawn alike whatever the run drew before, so that a kind drawn before does not move the
    // rest.
    const bool isAnswered = std::bernoulli_distribution(0.15)(hostile);
    constexpr Trouble kinds[] = {Trouble::TokenOfAStranger,    Trouble::BalanceOfAStranger,
                                 Trouble::ChangeDoneUnapplied, Trouble::ChangeDoneUnapplied,
                                 Trouble::StaleBalance,        Trouble::StaleCopy};
    const Trouble kind = kinds[std::uniform_int_distribution(0, 5)(hostile)];
    const bool isAhead = std::bernoulli_distribution(0.06)(hostile);
    const int aheadHours = std::uniform_int_distribution(20, 30)(hostile);
    const bool movesLink = std::bernoulli_distribution(0.03)(hostile);
    if (run.Fault == Trouble::None && isAnswered) run.Fault = kind;
    if (run.ClockBackHours == 0 && isAhead) run.ClockAheadHours = aheadHours;
    run.MovesLinkAway = isShared && movesLink;
}

// Now and then, in a run that drew no other trouble, one token request refused or answered 500
// alone: the run's second one refused, most often at the device's start right after one whose
// first token request was refused, where the login refused then may hold again and the one that
// stood in for it is asked next; or the run's first one answered 500.
void DrawSingledLogin(Visit& run, std::mt19937& singled, Trouble before) {
    // Drawn alike whatever the run drew before, so that a kind drawn before does not move the
    // rest.
    const double draw = std::uniform_real_distribution(0.0, 1.0)(singled);
    const bool isRefusal = std::bernoulli_distribution(0.6)(singled);
    if (run.Fault != Trouble::None) return;
    if (before == Trouble::FirstLoginRefused && draw < 0.5)
        run.Fault = Trouble::SecondLoginRefused;
    else if (draw < 0.05)
        run.Fault = isRefusal ? Trouble::SecondLoginRefused : Trouble::FirstLoginAnswered500;
}

// Now and then, in a run that drew no other trouble and no kill and plays alone, a refused login
// elsewhere than at its token request: the first token request refused and the game killed within
// 300 ms of the answer of the sign-up that follows; or the token holding while every other request
// is refused as a login. And now and then, most often at a device's start right after one whose
// login was refused or where logins hold again, a sale of the store delivered before the start and
// never written by the game.
void DrawSignUpTrouble(Visit& run, std::mt19937& signUps, bool isAlone, Trouble before) {
    // Drawn alike whatever the run drew before, so that a kind drawn before does not move the
    // rest.
    const double draw = std::uniform_real_distribution(0.0, 1.0)(signUps);
    const int delayMs = std::uniform_int_distribution(0, 300)(signUps);
    const double sale = std::uniform_real_distribution(0.0, 1.0)(signUps);
    const bool isComeback = run.AcceptsLogins || before == Trouble::FirstLoginRefused ||
                            before == Trouble::KilledAfterSignUp ||
                            before == Trouble::LaterLoginsRefused;
    if (!run.ReachesAnEmptyBackend && (run.Fault == Trouble::None || IsLoginTrouble(run.Fault)) &&
        sale < (isComeback ? 0.5 : 0.05))
        run.DeliversUnwrittenSale = true;
    if (run.Fault != Trouble::None || run.KillAfter >= 0 || run.ReachesAnEmptyBackend || !isAlone)
        return;
    if (draw < 0.08) {
        run.Fault = Trouble::KilledAfterSignUp;
        run.KillDelayMs = delayMs;
    } else if (draw < 0.12) {
        run.Fault = Trouble::RequestsRefusedAsLogins;
    }
}

// Now and then, one file of the device's data folder damaged before the run, any file and any way
// alike; the other folder's file in its place only where there is another folder.
void DrawDamage(Visit& run, std::mt19937& damaged, bool isShared) {
    // Drawn alike whatever comes of them, so that one run's damage does not move the next one's.
    const bool isDamaged = std::bernoulli_distribution(0.2)(damaged);
    const int ways = static_cast<int>(isShared ? Damage::OfAnotherInstall : Damage::Gone);
    const auto way = static_cast<Damage>(std::uniform_int_distribution(0, ways)(damaged));
    const double at = std::uniform_real_distribution(0.0, 1.0)(damaged);
    const double within = std::uniform_real_distribution(0.0, 1.0)(damaged);
    if (isDamaged) run.Damaged = FileDamaged{.Way = way, .At = at, .Within = within};
}

// Now and then, of two folders, a run with a kill and the next one, on the other folder, drawn
// with no kill and no trouble of its own, played side by side and killed at the same moment.
void DrawBothKilled(Sequence& sequence, int from, std::mt19937& hostile) {
    for (int i = from; i + 1 < sequence.Runs.Count(); ++i) {
        Visit& first = sequence.Runs[i];
        const Visit& next = sequence.Runs[i + 1];
        const bool isAlone = next.KillAfter < 0 && next.Fault == Trouble::None && !next.Wipes &&
                             !next.RefusesLogins && !next.AcceptsLogins &&
                             !next.ReachesAnEmptyBackend && !next.MovesLinkAway &&
                             next.ClockBackHours == 0 && next.ClockAheadHours == 0;
        const bool isDrawn = std::bernoulli_distribution(0.25)(hostile);
        if (first.Device == next.Device || first.KillAfter < 0 || first.ReachesAnEmptyBackend ||
            first.Fault == Trouble::KillInQuestion || !isAlone || !isDrawn)
            continue;
        first.WithNext = first.KillsBoth = true;
        ++i;
    }
}

// The troubles that the proxy gives whichever request of the gems comes, and the backend's stall
// or restart: of two runs side by side, those that either device may meet.
bool IsSharedByBoth(Trouble trouble) {
    switch (trouble) {
    case Trouble::None:
    case Trouble::OutOfReach:
    case Trouble::Stall:
    case Trouble::Restart:
    case Trouble::DropChange:
    case Trouble::RepeatChange:
    case Trouble::LateChange:
    case Trouble::DropBalance:
    case Trouble::AnswerAfterGivingUp: return true;
    default: return false;
    }
}

// Now and then, of two folders, a run and the next one, on the other folder, played side by side
// from the same moment, as a player who has the game open on both devices: the first with a
// trouble that the backend gives whichever device asks, and a kill of its own or none; the next one
// drawn with no kill, and with no trouble but such a one, which gives way to the first's; and
// nothing done to the backend or to a clock before either. Drawn last, from a generator of its own,
// so that it moves nothing drawn before.
void DrawTogether(Sequence& sequence, int from, std::mt19937& together) {
    const auto isPlain = [](const Visit& run) {
        return !run.Wipes && !run.RefusesLogins && !run.AcceptsLogins &&
               !run.ReachesAnEmptyBackend && !run.MovesLinkAway && !run.DeliversUnwrittenSale &&
               run.ClockBackHours == 0 && run.ClockAheadHours == 0;
    };
    for (int i = from; i + 1 < sequence.Runs.Count(); ++i) {
        Visit& first = sequence.Runs[i];
        Visit& next = sequence.Runs[i + 1];
        const bool isDrawn = std::bernoulli_distribution(0.3)(together);
        if (!isDrawn || first.Device == next.Device || first.WithNext || next.WithNext ||
            sequence.Runs[i - 1].WithNext || !isPlain(first) || !IsSharedByBoth(first.Fault) ||
            !isPlain(next) || !IsSharedByBoth(next.Fault) || next.KillAfter >= 0)
            continue;
        first.WithNext = true;
        next.Fault = Trouble::None;
        ++i;
    }
}

// Now and then, of two folders, a run that plays alone loses the answer of a request of the
// platform account's link once the backend has carried it out: of its first one, whichever it is,
// or, of a run that signs out, of the unlink of that sign-out. Drawn last, from a generator of its
// own, so that it moves nothing drawn before.
void DrawLostLinkAnswer(Sequence& sequence, int from, std::mt19937& lost) {
    for (int i = from; i < sequence.Runs.Count(); ++i) {
        Visit& run = sequence.Runs[i];
        // Drawn alike whatever the run drew before, so that one run does not move the next one's.
        const bool isDrawn = std::bernoulli_distribution(0.1)(lost);
        const bool isSignOutsOwn = std::bernoulli_distribution(0.6)(lost);
        const bool isAlone = !run.WithNext && !sequence.Runs[i - 1].WithNext;
        if (!isDrawn || !isAlone) continue;
        const bool signsOut =
            run.Steps.Any([](const Deed& step) { return step.What == Act::SignOut; });
        run.LostLinkAnswer =
            signsOut && isSignOutsOwn ? LinkAnswer::SignOutLost : LinkAnswer::FirstLost;
    }
}

// Now and then, a run whose store delivers a sale once more: its own last one, or, of two folders,
// a new one that the other folder's store delivers too, as yet unconfirmed there. Only where an
// unwritten sale may be drawn: a run that plays alone and reaches the player's backend with no
// trouble but the logins', and, for the other folder's sale, both folders on one platform account
// and that folder's next run reaching the player's backend, unwiped, on that account still.
// Drawn last, from a generator of its own, so that it moves nothing drawn before.
void DrawSaleAgain(Sequence& sequence, int from, std::mt19937& again) {
    const auto takesSales = [](const Visit& run) {
        return !run.ReachesAnEmptyBackend && !run.Wipes &&
               (run.Fault == Trouble::None || IsLoginTrouble(run.Fault));
    };
    const auto isAlone = [&](int i) {
        return !sequence.Runs[i].WithNext && !sequence.Runs[i - 1].WithNext;
    };
    for (int i = from; i < sequence.Runs.Count(); ++i) {
        Visit& run = sequence.Runs[i];
        // Drawn alike whatever the run drew before, so that one run does not move the next one's.
        const bool isDrawn = std::bernoulli_distribution(0.2)(again);
        const bool isOtherFolders = std::bernoulli_distribution(0.7)(again);
        if (!isDrawn || !isAlone(i) || !takesSales(run)) continue;
        int next = i + 1;
        while (next < sequence.Runs.Count() && sequence.Runs[next].Device == run.Device) ++next;
        // A store shows its sales to the devices of its own platform account alone: both folders
        // use the same one for the run, and the other folder's next run switches to none.
        bool usesOther[2] = {false, false};
        for (int j = 0; j <= i; ++j)
            if (sequence.Runs[j].SwitchesAccount)
                usesOther[sequence.Runs[j].Device] = !usesOther[sequence.Runs[j].Device];
        const bool isOtherDrawn =
            sequence.IsShared && isOtherFolders && next < sequence.Runs.Count() &&
            usesOther[0] == usesOther[1] && !sequence.Runs[next].SwitchesAccount &&
            !sequence.Runs[next].ReachesAnEmptyBackend && !sequence.Runs[next].Wipes;
        run.DeliversSaleAgain = isOtherDrawn ? SaleAgain::OfTheOtherFolder : SaleAgain::Here;
    }
}

// The sequence of a seed. The first runs make the player, and with two folders hand the player
// to the second one, untroubled; the rest are drawn. Troubles and steps added later come from
// generators of their own, so that the first one still draws what it drew for a seed before: a
// balance that lies, in any run and more than once in a sequence; a pause that moves the clocks
// on; on one device the season pass claimed, often with a kill during the claim or just after, and
// claimed again in a later run; the day's free gems; and with two folders, the ways of leaving a
// linked player other than a sign-out, and a sign-out's read that lies; and a spend that the gems
// shown cannot pay is passed by; now and then a run that reaches an empty backend in place of the
// player's; and a kill while a sign-out, a sign-in or a clear of the progress is being done, in a
// run that drew no kill; and a login refused or answered wrongly by the proxy alone, in a run that
// drew no other trouble; and a hostile backend's answers, a clock run ahead, a link moved away and
// two folders killed at once; and one token request refused or answered 500 alone; and a kill just
// after the sign-up of a login that stands in, and the other requests refused as a login; and one
// file of the device's data folder damaged before a run; and two folders played side by side; and
// the answer of a request of the link lost; and a sale of the store delivered again.
// `drawing` says which of them a seed draws.
Sequence Draw(std::uint32_t seed, int runs, Drawing drawing = {}) {
    const bool isWide = drawing.IsWide;
    std::mt19937 draw(seed);
    std::mt19937 later(seed ^ 0x5bd1e995u);
    std::mt19937 wider(seed ^ 0x2545f491u);
    std::mt19937 daily(seed ^ 0x7f4a7c15u);
    std::mt19937 leaving(seed ^ 0x1b873593u);
    std::mt19937 emptied(seed ^ 0x68e31da5u);
    std::mt19937 cut(seed ^ 0x3c6ef372u);
    RefusalDraw refusals{.Draw = std::mt19937(seed ^ 0x510e527fu)};
    std::mt19937 hostile(seed ^ 0x9b05688cu);
    std::mt19937 singled(seed ^ 0x4cf5ad43u);
    std::mt19937 signUps(seed ^ 0x6a09e667u);
    // Of each device, the trouble of its run before.
    Trouble before[2] = {Trouble::None, Trouble::None};
    const auto leavingChance = [&](double p) { return std::bernoulli_distribution(p)(leaving); };
    const auto widerChance = [&](double p) { return std::bernoulli_distribution(p)(wider); };
    const auto widerBetween = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(wider);
    };
    bool isPassDrawn = false;
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(draw); };
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(draw);
    };
    Sequence sequence = Begun(chance(0.5));
    sequence.Seed = seed;
    sequence.PassesSpendsShort = isWide;
    bool isRefusing = false;
    bool signedOut[2] = {false, false};
    while (sequence.Runs.Count() < runs) {
        Visit run;
        run.Device = sequence.IsShared ? between(0, 1) : 0;
        run.Hours = chance(0.2) ? between(20, 30) : between(1, 3);
        for (int i = between(1, 3); i > 0; --i) {
            const int kind = between(0, 9);
            if (kind < 3) {
                run.Steps.Add({Act::Buy});
            } else if (kind < 5) {
                run.Steps.Add({Act::Earn, between(1, 40)});
            } else if (kind < 9 || !sequence.IsShared) {
                run.Steps.Add({Act::Spend});
            } else {
                bool& isOut = signedOut[run.Device];
                run.Steps.Add({isOut ? Act::SignIn : Act::SignOut});
                isOut = !isOut;
            }
        }
        const int trouble = between(0, 13);
        run.Fault = trouble <= 7 ? static_cast<Trouble>(trouble) : Trouble::None;
        run.FaultAt = std::uniform_real_distribution(0.5, 3.0)(draw);
        if (chance(0.2)) {
            run.KillAfter = between(0, run.Steps.Count());
            run.KillDelayMs = between(0, 100);
        }
        if (isRefusing && chance(0.5)) {
            run.AcceptsLogins = true;
            isRefusing = false;
        } else if (!isRefusing && chance(0.12)) {
            run.RefusesLogins = isRefusing = true;
        }
        run.Wipes = chance(0.04);
        run.KeepsCloud = chance(0.5);
        if (run.Fault == Trouble::None && std::bernoulli_distribution(0.3)(later)) {
            run.Fault = std::bernoulli_distribution(0.5)(later) ? Trouble::AnswerAfterGivingUp
                                                                : Trouble::KillInQuestion;
            if (run.Fault == Trouble::KillInQuestion && run.KillAfter < 0)
                run.KillDelayMs = std::uniform_int_distribution(0, QuestionKillMs)(later);
        }
        if (std::bernoulli_distribution(0.1)(later))
            run.ClockBackHours = std::uniform_int_distribution(2, 48)(later);
        if (!isWide) {
            sequence.Runs.Add(std::move(run));
            continue;
        }
        if (run.Fault == Trouble::None && widerChance(0.15)) {
            constexpr Trouble lies[] = {Trouble::BalanceHigher, Trouble::BalanceLower,
                                        Trouble::BalanceNegative, Trouble::BalanceHigherThrice};
            run.Fault = lies[widerBetween(0, 3)];
        }
        if (widerChance(0.12))
            run.Steps.Insert(widerBetween(0, run.Steps.Count()),
                             {.What = Act::Away, .Hours = widerBetween(2, 30)});
        if (!sequence.IsShared && widerChance(isPassDrawn ? 0.3 : 0.1)) {
            const int at = widerBetween(0, run.Steps.Count());
            run.Steps.Insert(at, {Act::ClaimPass});
            isPassDrawn = true;
            // Killed while the claim is being made and written, or soon after, the game may offer
            // it again.
            if (run.KillAfter < 0 && widerChance(0.5)) {
                run.KillsInStep = widerChance(0.5);
                run.KillAfter = run.KillsInStep ? at : at + 1;
                run.KillDelayMs = widerBetween(0, 800);
            }
        }
        if (std::bernoulli_distribution(0.1)(daily)) {
            const int at = std::uniform_int_distribution(0, run.Steps.Count())(daily);
            run.Steps.Insert(at, {Act::ClaimDaily});
            // A kill drawn before still comes after, or during, the step it was drawn for.
            if (at < run.KillAfter || (run.KillsInStep && at == run.KillAfter)) ++run.KillAfter;
            if (run.KillAfter < 0 && std::bernoulli_distribution(0.4)(daily)) {
                run.KillAfter = at + 1;
                run.KillDelayMs = std::uniform_int_distribution(0, 300)(daily);
            }
        }
        // Ways of leaving a linked player other than the sign-out, and a sign-out whose read of
        // what it takes along lies. The progress is cleared last in its run, after any kill drawn.
        if (drawing.DrawsLeaving && sequence.IsShared) {
            run.SwitchesAccount = leavingChance(0.05);
            if (leavingChance(0.03)) run.Steps.Add({Act::ClearProgress});
            const bool signsOut =
                run.Steps.Any([](const Deed& step) { return step.What == Act::SignOut; });
            if (signsOut && run.Fault == Trouble::None && leavingChance(0.3))
                run.Fault = leavingChance(0.5) ? Trouble::SignOutBalanceLower
                                               : Trouble::SignOutBalanceHigher;
        }
        if (drawing.DrawsEmptyBackend)
            run.ReachesAnEmptyBackend = std::bernoulli_distribution(0.04)(emptied);
        if (drawing.DrawsLeaveKills) DrawLeaveKill(run, cut);
        if (drawing.DrawsRefusals) DrawRefusal(run, refusals);
        if (drawing.IsHostileDrawn()) DrawHostile(run, hostile, sequence.IsShared);
        if (drawing.IsSingledDrawn()) DrawSingledLogin(run, singled, before[run.Device]);
        before[run.Device] = run.Fault;
        sequence.Runs.Add(std::move(run));
    }
    if (isWide && drawing.IsHostileDrawn() && sequence.IsShared)
        DrawBothKilled(sequence, Begun(true).Runs.Count(), hostile);
    // After the runs that play side by side are drawn, so that it does not move them.
    if (isWide && drawing.IsSignUpTroubleDrawn()) {
        Trouble last[2] = {Trouble::None, Trouble::None};
        for (int i = Begun(sequence.IsShared).Runs.Count(); i < sequence.Runs.Count(); ++i) {
            Visit& run = sequence.Runs[i];
            const bool isAlone = !run.WithNext && !sequence.Runs[i - 1].WithNext;
            DrawSignUpTrouble(run, signUps, isAlone, last[run.Device]);
            last[run.Device] = run.Fault;
        }
    }
    // Last, from a generator of its own, so that it moves nothing drawn before.
    if (isWide && drawing.IsDamageDrawn()) {
        std::mt19937 damaged(seed ^ 0x1f83d9abu);
        for (int i = Begun(sequence.IsShared).Runs.Count(); i < sequence.Runs.Count(); ++i)
            DrawDamage(sequence.Runs[i], damaged, sequence.IsShared);
    }
    if (isWide && drawing.IsTogetherDrawn() && sequence.IsShared) {
        std::mt19937 together(seed ^ 0x9e3779b9u);
        DrawTogether(sequence, Begun(true).Runs.Count(), together);
    }
    if (isWide && drawing.IsLostLinkAnswerDrawn() && sequence.IsShared) {
        std::mt19937 lost(seed ^ 0x85ebca6bu);
        DrawLostLinkAnswer(sequence, Begun(true).Runs.Count(), lost);
    }
    if (isWide && drawing.IsSaleAgainDrawn()) {
        std::mt19937 again(seed ^ 0xc2b2ae35u);
        DrawSaleAgain(sequence, Begun(sequence.IsShared).Runs.Count(), again);
    }
    return sequence;
}

// Lets the last step's changes reach the backend and its balance come back, or 20 seconds pass
// while they cannot, so that a kill soon after a step lands before the next one; then answers a
// question of the cloud that came late, closes what the steps leave open, from the top, and the
// windows that come by themselves, one after another: the one that asks for a rating after the
// first purchase, and the one of the earnings while away. A new game, which the player meets on
// taking an account's empty copy, has its tutorial passed, as on the device's first start; and the
// hand that points at the quest button is kept away, as it is then: while it shows, a notice that
// came meanwhile waits for the next touch, and comes up under the player's finger. A notice
// (`InfoWindow`) is closed too, its tree printed first, so that the model can tell which it was
// (see `UnlookedForNotice`).
constexpr const char* Tidy = R"(settle 20
skip-tutorial
if-window InfoWindow tree
if-window InfoWindow tap InfoWindow/Ok
if-window ChooseSaveWindow tap UseCloud
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
if-window CardsRewardWindow tap CardsRewardWindow/Continue
if-window CardChestWindow back
if-window ShopWindow back
if-window DebugMenu back
if-window SettingsWindowWithBackend back
wait 2
if-window RateWindow back
if-window OfflineIncomeWindow back
settle 20
if-window ChooseSaveWindow tap UseCloud
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
if-window InfoWindow tree
if-window InfoWindow tap InfoWindow/Ok
if-window RateWindow back
if-window OfflineIncomeWindow back
wait 1
)";

// Opens the settings, whose tree names the login. A notice that comes up under the finger takes
// the tap: it is answered, and the settings are asked for again.
constexpr const char* OpenSettings = R"(tap SettingsButton
wait 1
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
wait 1
if-shown SettingsButton tap SettingsButton
until-window SettingsWindowWithBackend
)";

// The developer's menu shows after five taps on the version, for the rest of the run.
const std::string DeveloperMenu =
    std::string(OpenSettings) + R"(if-window SettingsWindowWithBackend tap Version
if-window SettingsWindowWithBackend tap Version
if-window SettingsWindowWithBackend tap Version
if-window SettingsWindowWithBackend tap Version
if-window SettingsWindowWithBackend tap Version
wait 1
tap DeveloperMenu
until-window DebugMenu
)";

// What every start meets first, once its login (tried again a minute after a refusal), link and
// cloud copy have been answered, however long the backend takes: the account's progress found,
// "Two saves" (once more after a link declined), a link's notice, the gems of a refused login.
// While "Two saves" asks, the opening prints the screen's tree first, which names it. Of a notice
// that offers two answers, the player takes the second: told that the cloud's copy of the inn is
// empty or cannot be read, the player keeps the inn on the device. A notice that "Two saves"
// covers is answered after it. Then, as in `Tidy`, a new game has its tutorial passed.
// A run to be killed in "Two saves" plays on the real clock from the question's tree on: at first
// while the question shows, then after the answer, so that the kill lands in either.
std::string Opening(bool keepsCloud, bool pacesTheQuestion = false) {
    const std::string asking =
        pacesTheQuestion ? Format("if-window ChooseSaveWindow pace {0}\n", QuestionAskingSeconds)
                         : "";
    const std::string answered =
        pacesTheQuestion ? Format("pace {0}\n", QuestionKillMs / 1000.0 - QuestionAskingSeconds +
                                                    KillMarginSeconds)
                         : "";
    return Format(R"(settle 90
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
if-window ChooseSaveWindow tree
{1}if-window ChooseSaveWindow tap {0}
{2}settle 40
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
if-window ChooseSaveWindow tree
{1}if-window ChooseSaveWindow tap {0}
{2}settle 40
if-shown ConfirmWindow/No tap ConfirmWindow/No
if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes
skip-tutorial
wait 2
if-window RateWindow back
if-window OfflineIncomeWindow back
wait 1
save
)",
                  keepsCloud ? "UseCloud" : "UseLocal", asking, answered);
}

// The script with a pace after the line `save` numbered `save` (from 1), as long as the kill's
// delay and a margin: a kill timed from that save's print then lands that far into the game time
// after it, however fast the virtual waits would otherwise run on.
std::string PacedAfterSave(const std::string& script, int save, int delayMs) {
    std::string paced;
    int saves = 0;
    for (const std::string& line : Split(script, '\n')) {
        paced += line + "\n";
        if (line == "save" && ++saves == save)
            paced += Format("pace {0}\n", delayMs / 1000.0 + KillMarginSeconds);
    }
    return paced;
}

// The marker of a spend that asked to be confirmed, printed before its first save when it passes
// spends short (see `Sequence::PassesSpendsShort`): the confirmation's tree names it.
constexpr const char* SpendAsked = "ConfirmWindow";

// Each step prints the progress just before the tap that does it and just after, so that a kill
// between the two is known to leave it undecided. A sign-out asks to be confirmed, and the tidying
// of the next step confirms it; for a kill within it (`isKilledWithin`), the step confirms it at
// once, so that the kill lands while the sign-out is being done.
std::string ScriptOf(const Deed& step, bool passesSpendsShort, bool isKilledWithin = false) {
    std::string script = Tidy;
    switch (step.What) {
    case Act::Buy:
        script += "tap Gems/Plus\nuntil-window ShopWindow\nsave\ntap GemPack/Buy\nwait 0.5\nsave\n"
                  "wait 2\n";
        break;
    case Act::Spend:
        script += R"(tap Gems/Plus
until-window ShopWindow
tap CardChestWidget/Price
until-window CardChestWindow
tap CardChestWindow/Buy
)";
        // Passed by, the spend shows the shop instead of asking, and the saves come all the same.
        script += passesSpendsShort ? R"(wait-for-window ConfirmWindow 5
if-window ConfirmWindow tree
save
if-window ConfirmWindow tap ConfirmWindow/Yes
wait 0.5
save
wait-for-window CardsRewardWindow 30
)"
                                    : R"(until-window ConfirmWindow 5
save
tap ConfirmWindow/Yes
wait 0.5
save
until-window CardsRewardWindow
)";
        script += R"(wait 6
if-window CardsRewardWindow tap CardsRewardWindow/Continue
wait 6
if-window CardsRewardWindow tap CardsRewardWindow/Continue
wait 6
)";
        break;
    case Act::Earn:
        script += DeveloperMenu;
        script += Format(R"(tap GemsRow/Gems
type \b\b\b\b\b\b{0}
save
tap AddGems
wait 0.5
save
wait 1
)",
                         step.Gems);
        break;
    case Act::ClaimPass:
        // The progress is printed as soon as the claim is made, so that a kill soon after comes
        // while the claim is being written. Then the window of its chests shows their eight
        // cards one by one, each after the one before has come in.
        script += std::string(DeveloperMenu) + "save\ntap CollectPass\nsave\n";
        for (int card = 0; card < 14; ++card)
            script +=
                "wait 6\nif-shown CardsRewardWindow/Continue tap CardsRewardWindow/Continue\n";
        break;
    case Act::Away: script += Format("save\naway {0}\nsave\n", step.Hours * 3600); break;
    case Act::ClaimDaily:
        // The free part of the shop says before and after the tap whether today's gems were
        // taken.
        script += "tap Gems/Plus\nuntil-window ShopWindow\ntap MenuFree\nwait 1\ntree\nsave\n"
                  "if-shown DailyGems/Base tap DailyGems/Base\nwait 0.5\ntree\nsave\nwait 1\n";
        break;
    case Act::SignOut:
    case Act::SignIn:
        script += std::string(OpenSettings) + "save\ntap SignInOut\n";
        if (isKilledWithin && step.What == Act::SignOut)
            script += "wait-for-window ConfirmWindow 2\nif-shown ConfirmWindow/Yes tap "
                      "ConfirmWindow/Yes\n";
        script += "wait 0.5\nsave\nwait 4\n";
        break;
    case Act::ClearProgress:
        script += std::string(OpenSettings);
        for (int tap = 0; tap < 5; ++tap)
            script += "if-window SettingsWindowWithBackend tap Version\n";
        script += "wait 1\nsave\ntap ClearProgress\nwait 0.5\nsave\nwait 4\n";
        break;
    }
    return script;
}

// The shards that a device's cards hold, by the ladders of the economy.
class Shards {
public:
    Shards() {
        std::ifstream file(fs::path(__FILE__).parent_path() /
                           "../../../assets/content/Economy/GlobalEconomy.json");
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        const std::regex ladder(
            R"re("CardType":\s*"(\w+)",\s*"Ladder":\s*\{[^}]*?"Shards":\s*\[([0-9,\s]*)\])re");
        for (std::sregex_iterator it(text.begin(), text.end(), ladder), end; it != end; ++it) {
            List<int> steps;
            for (const std::string& number : Split((*it)[2].str(), ','))
                if (const auto value = ParseInt(Trim(number))) steps.Add(static_cast<int>(*value));
            _ladders.Set((*it)[1].str(), steps);
        }
    }
    bool IsRead() const { return !_ladders.IsEmpty(); }

    int Of(const Json& save) const {
        const Json* pets = save.Find("Pets");
        if (!pets || !pets->IsObject()) return 0;
        int shards = 0;
        for (const Json::Member& pet : pets->GetMembers()) {
            const List<int>* steps = _ladders.Find(pet.Key);
            const int level = static_cast<int>(pet.Value.At("L").AsInteger());
            for (int l = 0; steps && l < level && l < steps->Count(); ++l) shards += (*steps)[l];
            shards += static_cast<int>(pet.Value.At("C").AsInteger());
        }
        return shards;
    }

private:
    Map<std::string, List<int>> _ladders;
};

// The shards that one device's cards must hold, counted from its own chests and claims. A cloud
// copy that replaces its save brings the chests of the device that sent it, as of that device's
// last upload that landed, and the model does not follow uploads (they are dropped, stalled and cut
// by kills as any request is): from a start that replaced the save, the count begins again from
// what the device's next start shows. Between two replacements it is exact, so that a chest paid on
// one device and missing from its save breaks the sequence though the other holds chests enough.
class ChestsHeld {
public:
    // How the game's log tells that a cloud copy replaced the save, said before it is written.
    static constexpr const char* Replaced = "Selected cloud progress";

    // A start of the device ended: `log` is its log, `shards` what its first save showed (none
    // when it printed no save). Gives what is wrong with them, empty when nothing is.
    std::string Started(const std::string& log, std::optional<int> shards) {
        _isCounting = !Contains(log, Replaced);
        if (!_isCounting) {
            _shards.reset();
            return "";
        }
        if (!shards) return "";
        const std::optional<int> counted = std::exchange(_shards, shards);
        if (!counted || *counted == *shards) return "";
        return Format("opens with {0} shards where its own chests since its save was last replaced "
                      "give {1}",
                      *shards, *counted);
    }
    // A step of that start gave the device's cards these shards: a chest, or the season pass.
    void Given(int shards) {
        if (_isCounting && _shards) *_shards += shards;
    }
    // The start may have given shards that the model cannot count: the next start shows them.
    void Forget() { _shards.reset(); }

private:
    std::optional<int> _shards;
    bool _isCounting = false;
};

std::string EconomyText(const char* name) {
    std::ifstream file(fs::path(__FILE__).parent_path() / "../../../assets/content/Economy" / name);
    return {std::istreambuf_iterator<char>(file), {}};
}

// What the developer's menu claims of the season pass, by the economy: the reward of each index
// below the number of its levels (one level for each total of stars), their gems, and the shards
// of their chests, each of which holds its rarity's chest's shards.
struct PassRewards {
    int Gems = 0;
    int Shards = 0;
};

const PassRewards& SeasonPass() {
    static const PassRewards rewards = [] {
        const std::string chests = EconomyText("GlobalEconomy.json");
        Map<std::string, int> shardsOf;
        const std::regex chest(R"re("RarityType":\s*"(\w+)",\s*"TotalShards":\s*([0-9]+))re");
        for (std::sregex_iterator it(chests.begin(), chests.end(), chest), end; it != end; ++it)
            shardsOf.Set((*it)[1].str(), static_cast<int>(ParseInt((*it)[2].str()).value_or(0)));
        const auto number = [](const std::smatch& match, int group) {
            return static_cast<int>(ParseInt(match[group].str()).value_or(0));
        };
        struct Row {
            int Index = 0;
            int Gems = 0;
            int Shards = 0;
        };
        List<Row> rows;
        std::set<int> levels;
        const std::string pass = EconomyText("AllHartholdPass.json");
        const std::regex row(R"re(\{\s*"Index":\s*([0-9]+),\s*"Requirement":\s*([0-9]+),.*)re");
        const std::regex gems(R"re("HC":\s*\{\s*"_amount":\s*([0-9]+))re");
        const std::regex packs(
            R"re("PC":\s*\[\s*\{\s*"RarityType":\s*"(\w+)",\s*"_amount":\s*([0-9]+))re");
        for (const std::string& line : Split(pass, '\n')) {
            std::smatch match;
            if (!std::regex_search(line, match, row)) continue;
            Row each{.Index = number(match, 1)};
            levels.insert(number(match, 2));
            if (std::regex_search(line, match, gems)) each.Gems = number(match, 1);
            if (std::regex_search(line, match, packs)) {
                const int* shards = shardsOf.Find(match[1].str());
                each.Shards = (shards ? *shards : 0) * number(match, 2);
            }
            rows.Add(each);
        }
        PassRewards sum;
        for (const Row& each : rows) {
            if (each.Index >= static_cast<int>(levels.size())) continue;
            sum.Gems += each.Gems;
            sum.Shards += each.Shards;
        }
        return sum;
    }();
    return rewards;
}

struct Folder {
    std::string Folder;
    bool HasStarted = false;
    // The shards of the first save, before any chest.
    int FirstShards = -1;
    // Spends made while out of reach and not yet seen online since.
    int SpendsOutOfReach = 0;
    // The other device spent since this one last played in reach: the balance that it shows may
    // hold gems that are gone.
    bool IsOtherSpendUnseen = false;
    // The device read a balance higher than the account held, and has not played in reach since:
    // it may still show those gems, and spend them out of reach, spends that the backend refuses
    // when they reach it.
    bool ShowsALie = false;
    // The daily gems follow the backend's clock, which stands still through a sequence, and the
    // pauses of the run since the game read it: the day (UTC) on that clock when this device's gems
    // of the day were last paid. They are paid again on any later day, however few hours later.
    std::optional<DateTime> DailyGemsDay;
    // The gems of sign-out moves that a run announced and a kill may have kept from being sent:
    // the next start sends them.
    List<int> SignOutMovesUnsent;
    // Of two folders: the device plays with the other platform account.
    bool UsesOtherAccount = false;
    // What its own chests give its cards.
    ChestsHeld Chests;
    // Its files (the content and the saves that cloud copies replaced aside) as they stood after
    // its first run, its run before the last one, and its last one, for a file put back as it
    // stood then.
    Map<std::string, std::string> FirstFiles;
    Map<std::string, std::string> EarlierFiles;
    Map<std::string, std::string> LastFiles;
    // Its save was damaged once: the inn may be another since.
    bool IsInnDamaged = false;
    // The one of the save and its copy that a damage changed since a run last wrote both alike:
    // the other still holds the inn, and a damage of that one too takes it.
    std::string SaveDamagedAlone;
    // Of each login that its requests spoke for, the gems of its changes counted since its last
    // run that reached that login, which wait for it unsent; known as long as every run since was
    // out of reach of every request while it played that login, or spoke for other logins alone.
    struct Unsent {
        int Gems = 0;
        bool IsKnown = true;
    };
    Map<std::string, Unsent> UnsentOn;
    // The login that its requests last spoke for.
    std::string Playing;

    std::string PlatformAccountOf(bool isShared) const {
        if (!isShared) return "";
        return UsesOtherAccount ? OtherPlatformAccount : PlatformAccount;
    }
};

// What the player did, as the model counts it.
struct Ledger {
    int Bought = 0;
    int Earned = 0;
    int Spent = 0;
    int Chests = 0;
    // Sequences that met the two devices spending the same gems, one out of reach.
    bool MetSameGemsSpent = false;
    // Of them, both devices out of reach when they spent.
    bool MetSameGemsSpentBothOut = false;
    // Gems of spends that a device gave back, their linked player unlinked elsewhere.
    int GivenBack = 0;
    bool IsPassClaimed = false;
    // A kill came while the pass may have been claimed.
    bool IsPassUndecided = false;
    // Claims of the pass made again on an older save of the inn that claimed it, put in its place
    // for a damaged one: that save lacked the pass's chests, and the claim may give them again
    // (never its gems, whose ids are the first claim's).
    int PassChestsAgain = 0;
    // The pass is the inn's: the mark that the claims of the inn last seen carry (see
    // `GrantCountedClaim`), and how many inns before it claimed the pass. A new inn in the place
    // of a damaged save has a mark of its own, and its claim of the pass is another, paid again.
    std::string InnMark;
    int PassClaimsBefore = 0;
};

// Copies the folder with what it holds, a link as a link: a pipe that a damage left in a data
// folder is named by an empty file. Each copy is named by its path within the folder as written,
// not as the links in it lead: a damaged file that is a link to `/dev/zero` or to the other
// folder's file is copied as that link, inside `to`.
void CopyKept(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path copy = to / entry.path().lexically_relative(from);
        const fs::file_status status = entry.symlink_status();
        if (fs::is_directory(status))
            fs::create_directories(copy);
        else if (fs::is_symlink(status))
            fs::copy_symlink(entry.path(), copy);
        else if (fs::is_regular_file(status))
            fs::copy_file(entry.path(), copy);
        else
            std::ofstream{copy};
    }
}

// Whether the log tells that the backend may have lost a player that another login's link or
// another device reached, as `TellsOfAnAccountLost` below: a share of it moves whole with it.
bool TellsOfALinkedPlayerLost(const std::string& log) {
    static const char* const lossVerdicts[] = {"was lost with the login",
                                               "was given up while the login",
                                               "Another device gave up the user"};
    return std::any_of(std::begin(lossVerdicts), std::end(lossVerdicts),
                       [&](const char* verdict) { return Contains(log, verdict); });
}

// Whether the log tells that the backend may have lost an account that the device played: a login
// given up for its refusals or found lost, a linked player lost with one, a second refusal, a user
// given up while a login was refused too, or another device that named a user given up. A share
// that waits to hear whether the backend lost its account is told so in words close to the
// verdict's, and is no such loss.
bool TellsOfAnAccountLost(const std::string& log) {
    static const char* const lossVerdicts[] = {
        "later starts is given up", "hours: the backend lost it", "is refused too",
        "is refused itself",        "is handled as refused",      "or given up before, is given up",
    };
    return TellsOfALinkedPlayerLost(log) ||
           std::any_of(std::begin(lossVerdicts), std::end(lossVerdicts),
                       [&](const char* verdict) { return Contains(log, verdict); });
}

// Whether a run of that log may have moved the device's whole share of the account of `login`,
// uncounted by its reads: as it does where the backend may have lost the account (a login given up
// for its refusals or found lost, a linked player lost with one, a second refusal), or where
// another device named that user given up, or where it gave that login up while another was
// refused. What the device played on that account through the link of a platform account, from a
// login of its own, is the linked player's share, and only a linked player's loss moves it whole:
// a give-up of the login moves what the device put there with the login's own tokens. And a login
// given up with the link that it holds leaves its gems there for the link: the refusals of that
// run move none of them, and what leaves that account later goes as read there.
bool MayMoveWholeShareOf(const std::string& log, const std::string& login, bool isThroughALink) {
    if (isThroughALink ||
        Contains(log, Format("The login {0} is given up; it holds the link of", login)))
        return TellsOfALinkedPlayerLost(log);
    const bool isRefused =
        Contains(log, "Invalid login-password") || Contains(log, "is refused again");
    return TellsOfAnAccountLost(log) ||
           (isRefused && Contains(log, Format("The login {0} is given up", login)));
}

// What a run of that log moved, as a spend, of the device's own share of a login given up, where
// the device had spent more of that account's gems than it knew it put there: 0 if nothing so.
int OverspentShareMovedOff(const std::string& log, const std::string& login) {
    const std::string given = Format("The login {0} is given up; the -", login);
    int moved = 0;
    for (std::size_t at = log.find(given); at != std::string::npos; at = log.find(given, at + 1)) {
        const std::size_t from = at + given.size();
        const std::size_t to = log.find(' ', from);
        if (to == std::string::npos ||
            log.compare(to, 44, " gems that this device put on it, as far as ") != 0)
            continue;
        moved = std::max(moved, std::stoi(log.substr(from, to - from)));
    }
    return moved;
}

// The log from the line that was being written when `written` of it was, on.
std::string LogFrom(const std::string& log, std::size_t written) {
    if (written >= log.size()) return {};
    const std::size_t line = written == 0 ? std::string::npos : log.rfind('\n', written - 1);
    return line == std::string::npos ? log : log.substr(line + 1);
}

// Whether a run of that log gave `login` up with the link of a platform account that reaches its
// gems, and then left that link's player, taking along what it read there: the device's share of
// that account is done with, and no later verdict moves it whole.
bool IsLeftAsReadWithItsLink(const std::string& log, const std::string& login) {
    const std::string kept = Format("The login {0} is given up; it holds the link of the provider "
                                    "account ",
                                    login);
    const std::size_t at = log.find(kept);
    if (at == std::string::npos) return false;
    const std::size_t from = at + kept.size();
    const std::string linked = log.substr(from, log.find(',', from) - from);
    return log.find(Format("The install leaves the linked player {0}, out of every device's reach "
                           "then; its ",
                           linked),
                    from) != std::string::npos;
}

// Whether a run of that log gave `login` up with no more than its account held as far as the device
// knew, less than what the device put there: the read that bounded the move holds no change that
// the backend said done and never applied, so such a change stayed behind. A share moved whole
// moves what the device knew, the change with it.
bool IsMovedWithinWhatItHeld(const std::string& log, const std::string& login) {
    return Contains(log, Format("The login {0} held less than this device put there as far as it "
                                "knows",
                                login));
}

// What a run of that log did with the part that the player's other devices put on an account, by
// the account's login: `Read` from its balance, to move once the login tells the backend's verdict,
// and `Moved` off it, as read then or earlier. A change said done there and never applied, before
// that read, moved with the part.
struct OthersParts {
    std::set<std::string> Read;
    std::set<std::string> Moved;
};
OthersParts OthersPartsIn(const std::string& log) {
    static const std::regex read(
        R"(The login (\S+) is forgotten: the [0-9]+ gems that the other devices put on its account)");
    static const std::regex moved(R"(The login (\S+) holds, and the backend kept its account: the )"
                                  R"([0-9]+ gems that the player's other devices put there go to)");
    static const std::regex readAndMoved(R"(The login (\S+) holds [0-9]+ gems, and another device )"
                                         R"(left its account through the link)");
    OthersParts parts;
    for (const std::string& line : Split(log, '\n')) {
        std::smatch match;
        if (std::regex_search(line, match, read)) parts.Read.insert(match[1].str());
        if (std::regex_search(line, match, moved)) parts.Moved.insert(match[1].str());
        if (std::regex_search(line, match, readAndMoved)) {
            parts.Read.insert(match[1].str());
            parts.Moved.insert(match[1].str());
        }
    }
    return parts;
}

// A sign-out, a switch of platform account or a deletion of the link that leaves a linked player
// out of every device's reach moves the balance that it read there as a spend, as a share's move is
// one: the log tells them apart, since the game announces each such move before it sends it. A
// spend of those gems sent after the announcement is the leaving's, as is one sent at a later start
// when a kill kept it from going: `unsent` holds the gems announced and not yet seen sent. Gives
// the ids of those spends; a request is logged when the backend refuses it.
std::set<std::string> LeavingMovesIn(const std::string& log, List<int>& unsent) {
    static const std::regex announced(
        R"((?:leaves the linked player|clears its login) .* its ([0-9]+) gems go along)");
    static const std::regex sent(R"re(Content = \{[^\n]*"Amount":-([0-9]+),"Source":"DeviceGems")re"
                                 R"re(.*"TransactionId":"([^"]+)")re");
    std::set<std::string> moves;
    for (const std::string& line : Split(log, '\n')) {
        std::smatch match;
        if (std::regex_search(line, match, announced)) {
            unsent.Add(static_cast<int>(ParseInt(match[1].str()).value_or(0)));
        } else if (std::regex_search(line, match, sent) &&
                   unsent.Contains(static_cast<int>(ParseInt(match[1].str()).value_or(0)))) {
            moves.insert(match[2].str());
        }
    }
    return moves;
}

// The English text of a key of the interface's sheet `file`, as a run in the default language
// shows it; empty when it cannot be read.
std::string InterfaceText(const char* file, const char* key) {
    std::ifstream in(fs::path(__FILE__).parent_path() / "../../../assets/texts/EN/Interface" /
                     file);
    try {
        const Json sheet = Json::Parse(std::string{std::istreambuf_iterator<char>(in), {}});
        const Json* text = sheet.Find(key);
        return text && text->IsString() ? text->AsString() : "";
    } catch (const std::exception&) {
        return "";
    }
}

// The tidying closes every notice, the tree printed before each naming it by its text, so that
// one the model does not look for still breaks the sequence. It looks for one: a claim of the
// daily gems refused for want of a trusted time, which the game asks of the backend once a login
// holds, in a run where the backend could not tell it (`isTimeAnswered` false). Gives the first
// other notice, or that one while the backend could tell the time, as a problem; else empty.
std::string UnlookedForNotice(const std::string& output, bool isTimeAnswered) {
    static const std::regex notice(
        R"re(/Windows/InfoWindow/Panel/Content/Info \([-0-9]+, [-0-9]+\) "(.*)")re");
    static const std::string timeRefused = InterfaceText("daily_rewards.json", "Info_Time_Message");
    for (const std::string& line : Split(output, '\n')) {
        std::smatch match;
        if (!std::regex_search(line, match, notice)) continue;
        if (match[1].str() != timeRefused || timeRefused.empty())
            return Format("a notice that the model does not look for: \"{0}\"", match[1].str());
        if (isTimeAnswered)
            return Format("the daily gems were refused for want of the time while the backend "
                          "could tell it: \"{0}\"",
                          match[1].str());
    }
    return "";
}

class LedgerModelTest : public BackendGameTest {
protected:
    // Plays the sequence and gives what broke, empty when everything held.
    std::string PlaySequence(const Sequence& sequence) {
        _backend = std::make_unique<StandInBackend>(Settings, DeviceClock());
        _proxy = std::make_unique<LoopbackProxy>((*_backend)->Url());
        _refusedSpends.clear();
        _refusedAfterALie.clear();
        _refusedForForgotten.Clear();
        _refusedMoves.Clear();
        _refusedMovesBy.Clear();
        _appliedOn.Clear();
        _recordedOn.Clear();
        _spokenFor.Clear();
        _wipedLogins.clear();
        _appliedCount = 0;
        _loginOfUser.Clear();
        _givenUpWithinReadBy.Clear();
        _deviceOfInstall.Clear();
        _playingDevice = 0;
        _signOutMoves.clear();
        _coinsExchanges.clear();
        _stranger.reset();
        _forgottenChanges.Clear();
        _forgottenIn.Clear();
        _sinceForgotten.Clear();
        _othersPartReadIn.Clear();
        _othersPartMovedAsReadIn.Clear();
        _installsLinkingOwn.clear();
        _changersOf.Clear();
        _clearedIn.Clear();
        _lastBalanceAnswer.clear();
        _copyAnswers.Clear();
        _thirdLogins.Clear();
        _lastSales.Clear();
        _onBothFolders.clear();
        _confirmedBy.Clear();
        _linksMovedFrom.Clear();
        _signUpAnsweredAt.reset();
        _proxy->OnAnswered(SignUpPath, [this] {
            const std::lock_guard lock(_mutex);
            if (!_signUpAnsweredAt) _signUpAnsweredAt = Clock::now();
        });
        _proxy->OnExchange([this](const LoopbackProxy::Exchange& exchange) {
            if (exchange.Method == "GET" && exchange.Path.ends_with(ProgressPath) &&
                exchange.Status == 200) {
                const std::lock_guard lock(_mutex);
                _copyAnswers.Add(exchange.Answer);
            }
            if (exchange.Path.ends_with(ProviderAccountsPath) && exchange.Status == 200)
                NoteLinkOfOwnAccount(exchange.Token);
            // A clear deletes the link wherever it is, on a path of its own.
            if (exchange.Path.ends_with(ProviderAccountsPath) ||
                exchange.Path.ends_with(Format("{0}/forceDelete", ProviderAccountsPath))) {
                NoteLinkExchange(exchange);
                return;
            }
            if (!exchange.Path.ends_with(CoinsPath)) return;
            if (exchange.Status == 200)
                NoteCoinsExchange(exchange.Method, exchange.Body, exchange.Token);
            {
                const std::lock_guard lock(_mutex);
                _coinsExchanges += Format("{0} {1} -> {2} {3}\n", exchange.Method, exchange.Body,
                                          exchange.Status, exchange.Answer);
                if (exchange.Method == "GET" && exchange.Status == 200)
                    _lastBalanceAnswer = exchange.Answer;
            }
            if (exchange.Method == "POST" && exchange.Status == 200 && _forgetsAChange)
                ForgetChange(exchange.Body, exchange.Token);
            if (exchange.Method != "POST" || exchange.Status != 400) return;
            const Grant grant = GrantOf(exchange.Token);
            try {
                const Json change = Json::Parse(exchange.Body);
                const Json answer = Json::Parse(exchange.Answer);
                // Nor the device's question of an id, which no account can pay.
                if (change.At("Amount").AsInteger() < 0 &&
                    change.At("Source").AsString() != BalanceCheckSource &&
                    change.At("Source").AsString() != AskedIdSource &&
                    answer.At("Errors").Items()[0].At("Error").AsInteger() == NotEnoughCoins) {
                    const std::lock_guard lock(_mutex);
                    const std::string id = change.At("TransactionId").AsString();
                    if (change.At("Source").AsString() == MovedGemsSource) {
                        _refusedMoves.Set(id, static_cast<int>(-change.At("Amount").AsInteger()));
                        _refusedMovesBy.Set(id, DeviceOf(grant.Install));
                    } else {
                        _refusedSpends.insert(id);
                        NoteRefusalOfForgottenEarns(
                            id, grant, static_cast<int>(-change.At("Amount").AsInteger()));
                    }
                    if (_isLyingHigher && change.At("Source").AsString() != MovedGemsSource)
                        _refusedAfterALie.insert(id);
                }
            } catch (const std::exception&) {
            }
        });
        _scratch = std::make_unique<TemporaryFolder>();
        _devices.clear();
        for (const char* name : {"a", "b"})
            _devices.push_back({(fs::path(_scratch->Path()) / name).string()});
        _ledger = {};
        _hashes.Clear();
        _seconds = 0;
        _runs = 0;
        _problems.clear();
        _endings.clear();
        _summary.clear();
        _isUndecided = false;
        _passesSpendsShort = sequence.PassesSpendsShort;
        _isShared = sequence.IsShared;
        _isSpendPassedBy = false;

        for (int i = 0; i < sequence.Runs.Count(); ++i) {
            List<const Visit*> runs{&sequence.Runs[i]};
            if (sequence.Runs[i].WithNext && i + 1 < sequence.Runs.Count())
                runs.Add(&sequence.Runs[++i]);
            PlayVisits(runs, sequence.IsShared);
        }
        Settle(sequence.IsShared);
        if (_ledger.IsPassUndecided && !_ledger.IsPassClaimed && !_isUndecided) {
            _isUndecided = true;
            ++_undecided;
        }
        // A kill between a step's tap and the progress after it leaves it unknown whether the
        // step was done: the sequence proves nothing either way.
        if (!_problems.empty()) _problems += _endings;
        const std::string problems = _isUndecided ? "" : _problems;
        // The runs' scripts, logs and data folders of a sequence that broke, to be read.
        if (const char* keep = std::getenv("HARTHOLD_LEDGER_KEEP"); keep && !problems.empty()) {
            const fs::path kept = fs::path(keep) / Format("sequence-{0}", sequence.Title());
            fs::remove_all(kept);
            fs::create_directories(kept);
            CopyKept(_scratch->Path(), kept);
            // The backend's files too: each account's changes, with the answer each was given;
            // and every request of the gems or of a platform account's link that reached it, with
            // its answer, and the links that the backend moved, run by run.
            (*_backend)->Change([&](StandIn::Store& store) {
                fs::copy(store.Folder(), kept / "backend", fs::copy_options::recursive);
            });
            const std::lock_guard lock(_mutex);
            std::ofstream(kept / "coins.txt") << _coinsExchanges;
        }
        _proxy.reset();
        _backend.reset();
        return problems;
    }

    int SameGemsSpent() const { return _sameGemsSpent; }
    bool IsUndecided() const { return _isUndecided; }

    // Plays the sequence of the seed, prints how it ended, and fails the test when it broke,
    // printing it whole.
    void PlayAndTell(std::uint32_t seed, int runs) {
        const Drawing drawing = Drawing::FromEnvironment();
        Sequence sequence = Draw(seed, runs, drawing);
        sequence.PassesSpendsShort = PassesSpendsShort();
        PlayAndTell(sequence, Format("HARTHOLD_LEDGER_SEEDS={0} HARTHOLD_LEDGER_RUNS={1}{2}{3}",
                                     seed, runs, drawing.ToSettings(),
                                     PassesSpendsShort() ? "" : " HARTHOLD_LEDGER_PASSING=0"));
    }
    // HARTHOLD_LEDGER_PASSING=0 ends a run at a spend that the gems shown cannot pay, as before
    // such spends were passed by, so that a seed found then plays what it played.
    static bool PassesSpendsShort() {
        const char* passing = std::getenv("HARTHOLD_LEDGER_PASSING");
        return !passing || std::string_view(passing) != "0";
    }
    // `replay` says how to play it again.
    void PlayAndTell(const Sequence& sequence, const std::string& replay) {
        // Into the log, so that the sequences that held can be counted by what they met.
        std::cout << sequence.ToText();
        const auto start = Clock::now();
        const std::string problems = PlaySequence(sequence);
        // How each run ended, with every account's gems after it.
        if (problems.empty()) std::cout << _endings;
        std::cout << Format(
            "sequence {0}: {1} in {2} s{4}; {3}\n", sequence.Title(),
            !problems.empty() ? "BROKE"
            : IsUndecided()   ? "undecided"
                              : "held",
            static_cast<int>(std::chrono::duration<double>(Clock::now() - start).count()), _summary,
            _ledger.MetSameGemsSpentBothOut ? ", the same gems spent by both out of reach"
            : _ledger.MetSameGemsSpent      ? ", the same gems spent by two devices"
                                            : "");
        if (problems.empty()) return;
        _broken.Add(sequence.Title());
        ADD_FAILURE() << sequence.ToText() << problems << "Played again with " << replay;
    }
    std::string Summary(int played, Clock::time_point began) const {
        return Format(
            "{0} sequences in {1} s, {2} broke{3}, {4} undecided by a kill; {5} of {6} steps "
            "done; two devices spent the same gems, one out of reach or both, in {7} (both in "
            "{13}); spends given back after a sign-out elsewhere in {8}; {9} runs killed in \"Two "
            "saves\"; a share moved as a spend refused in {10}; a sign-out's move refused in {11}; "
            "a spend refused after a balance answered higher in {12}; a spend passed by, the gems "
            "shown short, in {14}; a notice closed in {15} runs; {16} runs killed within a "
            "sign-out, a sign-in or a clear, and {17} starts finished a leave that a kill left "
            "half done; {18} runs killed just after a sign-up; a share taken along elsewhere "
            "given back and refused in {19}; the save or its copy damaged alone {20} times, "
            "both {21} times; a spend forgotten on a lost account kept below nothing in {22}; a "
            "sale on both devices granted on two accounts in {23}, and moved with a share besides "
            "in {24}\n",
            played, static_cast<int>(std::chrono::duration<double>(Clock::now() - began).count()),
            _broken.Count(), _broken.IsEmpty() ? "" : " (" + Join(_broken, ", ") + ")", _undecided,
            _stepsDone, _stepsPlanned, SameGemsSpent(), _spendsGivenBack, _questionsKilled,
            _negativeMovesRefused, _signOutMovesRefused, _spendsRefusedAfterALie,
            _sameGemsSpentBothOut, _sequencesPassingASpend, _runsClosingANotice, _leavesKilled,
            _leavesFinished, _signUpsKilled, _movesRefusedTakenAlong, _savesDamagedAlone,
            _innsDamaged, _keptBelowNothing, _salesGrantedTwice, _salesMaybeGrantedTwice);
    }

private:
    // Every account's balance, by login: of the player's backend, or of that one.
    Map<std::string, int> Balances() { return Balances(*_backend); }
    static Map<std::string, int> Balances(StandInBackend& backend) {
        Map<std::string, int> balances;
        backend->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                balances.Set(user.Login, user.HardCoins);
        });
        return balances;
    }
    // The logins whose accounts hold the link of one of the player's platform accounts.
    List<std::string> LinkedLogins() {
        List<std::string> linked;
        (*_backend)->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                for (const StandIn::ProviderLink& link : user.Providers)
                    if ((link.ProviderId == PlatformAccount ||
                         link.ProviderId == OtherPlatformAccount) &&
                        !linked.Contains(user.Login))
                        linked.Add(user.Login);
        });
        return linked;
    }
    // The account that the install of that login uses: its own, or the one that its platform
    // account handed it, as its latest token says.
    std::string AccountOf(const std::string& login) {
        std::string used = login;
        (*_backend)->Change([&](StandIn::Store& store) {
            const StandIn::Account* own = store.FindLogin(login);
            if (!own) return;
            for (const StandIn::TokenGrant& grant : store.TokenBook.Grants) {
                if (grant.Install != own->UserId) continue;
                if (const StandIn::Account* user = store.FindUser(grant.UserId)) used = user->Login;
            }
        });
        return used;
    }

    void Problem(const std::string& text) { _problems += text + "\n"; }

    // The files of a data folder that a start may read, by their path in it, with their bytes:
    // neither the content, which comes back from the package, nor the saves that cloud copies
    // replaced, which no start reads, nor what the game set aside or left half written.
    static Map<std::string, std::string> FilesOf(const std::string& folder) {
        Map<std::string, std::string> files;
        if (!fs::is_directory(folder)) return files;
        for (auto entry = fs::recursive_directory_iterator(folder);
             entry != fs::recursive_directory_iterator(); ++entry) {
            const std::string name = fs::relative(entry->path(), folder).string();
            if (name == CDN::Utilities::CdnUtils::ContentFolder ||
                name == BackendApi::ReplacedSaves::FolderName) {
                entry.disable_recursion_pending();
                continue;
            }
            if (!fs::is_regular_file(entry->symlink_status()) || Contains(name, ".unreadable") ||
                name.ends_with(".writing") || entry->file_size() > Files::MostKeptFileBytes)
                continue;
            std::ifstream in(entry->path(), std::ios::binary);
            files.Set(name, std::string{std::istreambuf_iterator<char>(in), {}});
        }
        return files;
    }

    // After a run of the device: its files as they stand now, for a damage that puts one back.
    void KeepFilesOf(Folder& device) {
        device.EarlierFiles = std::exchange(device.LastFiles, FilesOf(device.Folder));
        if (device.FirstFiles.IsEmpty()) device.FirstFiles = device.LastFiles;
        const std::string* save = device.LastFiles.Find(SaveName);
        const std::string* copy = device.LastFiles.Find(SaveCopyName);
        if (save && copy && *save == *copy) device.SaveDamagedAlone.clear();
    }

    // A damage of the save or of its copy takes the inn only where the other one was damaged too,
    // and no run wrote both alike since; or where the damage may fall on the save alone, as
    // before it was kept twice, in a sequence drawn so (the model then counts as it did then).
    bool TakesTheInn(Folder& device, const std::string& name, bool isChanged) {
        if (!isChanged && Drawing::FromEnvironment().DamagesSaveCopy) return false;
        if (!Drawing::FromEnvironment().DamagesSaveCopy ||
            (!device.SaveDamagedAlone.empty() && device.SaveDamagedAlone != name)) {
            ++_innsDamaged;
            return true;
        }
        device.SaveDamagedAlone = name;
        ++_savesDamagedAlone;
        return false;
    }

    // Damages the file of the device's data folder that `damage` names, or picks, as the damage
    // table does; gives what it damaged, and how. Where the save is damaged, the inn that comes in
    // its place holds chests of its own.
    std::string DamageFile(int deviceIndex, const FileDamaged& damage) {
        Folder& device = _devices[deviceIndex];
        const Map<std::string, std::string> files = FilesOf(device.Folder);
        List<std::string> names = files.Keys();
        const Drawing drawing = Drawing::FromEnvironment();
        if (!drawing.DamagesSaveCopy)
            names.RemoveAll([](const std::string& each) {
                return each == SaveCopyName || each == "installation_data.bin.copy";
            });
        if (!drawing.DamagesSecretsCopy)
            names.RemoveAll([](const std::string& each) {
                return each == Files::Combine(".harthold", Host::DataFolder::SecretsName) + ".copy";
            });
        names.Sort(std::less<>());
        std::string name = damage.Name;
        if (name.empty() && names.IsEmpty()) return "no file to damage";
        if (name.empty())
            name = names[std::min(names.Count() - 1, static_cast<int>(damage.At * names.Count()))];
        const fs::path path = fs::path(device.Folder) / name;
        const std::string bytes = files.GetOr(name, "");
        // The place among `count` that the damage falls on.
        const auto within = [&](std::size_t count) {
            return std::min(count - 1, static_cast<std::size_t>(damage.Within * count));
        };
        const auto write = [&](const std::string& text) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        };
        const auto replace = [&](const std::function<void()>& put) {
            fs::remove_all(path);
            put();
        };
        const auto putBack = [&](const Map<std::string, std::string>& then) {
            if (const std::string* earlier = then.Find(name))
                write(*earlier);
            else
                fs::remove(path);
        };
        const auto listed = ListedKeptFile(name);
        switch (damage.Way) {
        case Damage::Truncated: write(bytes.substr(0, bytes.size() / 2)); break;
        case Damage::Garbled: write(FileDamage::Garbled(bytes)); break;
        case Damage::Empty: write(""); break;
        case Damage::Huge: fs::resize_file(path, std::uintmax_t{100} << 20); break;
        case Damage::Folder: replace([&] { fs::create_directory(path); }); break;
        case Damage::EndlessLink: replace([&] { fs::create_symlink("/dev/zero", path); }); break;
        case Damage::Pipe: replace([&] { mkfifo(path.c_str(), 0600); }); break;
        case Damage::OtherKind: {
            // Another of the folder's files, kept for something else, whose bytes begin alike
            // where one does.
            std::optional<std::string> other;
            for (const std::string& each : names) {
                const auto kept = ListedKeptFile(each);
                if (each == name || files.At(each) == bytes ||
                    (kept && listed && kept->first.Holds == listed->first.Holds))
                    continue;
                if (!other || files.At(each).substr(0, 4) == bytes.substr(0, 4)) other = each;
                if (files.At(each).substr(0, 4) == bytes.substr(0, 4)) break;
            }
            if (other) write(files.At(*other));
            break;
        }
        case Damage::Zeros: write(FileDamage::Zeros(bytes)); break;
        case Damage::FlippedBit: write(FileDamage::FlippedBit(bytes)); break;
        case Damage::Older: putBack(device.EarlierFiles); break;
        case Damage::MuchOlder: putBack(device.FirstFiles); break;
        case Damage::WrongShape: write(FileDamage::Reshaped(bytes).value_or(bytes)); break;
        case Damage::Cut:
            write(bytes.substr(0, 1 + within(std::max<std::size_t>(bytes.size(), 2) - 1)));
            break;
        case Damage::WrongKind:
            if (const std::size_t kinds = FileDamage::KindsIn(bytes); kinds > 0)
                write(FileDamage::Rekinded(bytes, within(kinds)).value_or(bytes));
            break;
        case Damage::EdgeNumber:
            if (const std::size_t edges = FileDamage::EdgesIn(bytes); edges > 0)
                write(FileDamage::Edged(bytes, within(edges)).value_or(bytes));
            break;
        case Damage::Deep: write(FileDamage::Deep()); break;
        case Damage::NamedTwice:
            if (const std::size_t kinds = FileDamage::KindsIn(bytes); kinds > 0)
                write(FileDamage::NamedTwice(bytes, within(kinds)).value_or(bytes));
            break;
        case Damage::Gone: fs::remove(path); break;
        case Damage::OfAnotherInstall: putBack(FilesOf(_devices[1 - deviceIndex].Folder)); break;
        }
        const std::string* before = files.Find(name);
        const Map<std::string, std::string> now = FilesOf(device.Folder);
        const std::string* after = now.Find(name);
        const bool isChanged =
            before ? !after || *after != *before : fs::exists(fs::symlink_status(path));
        if (listed && listed->first.Holds == Engine::Holding::Progress &&
            TakesTheInn(device, name, isChanged)) {
            device.Chests.Forget();
            device.IsInnDamaged = true;
        }
        return Format("{0} {1}{2}", name, NameOf(damage.Way),
                      files.Contains(name) ? "" : " (there was none)");
    }

    // Where the requests of the gems of the run that starts now begin, among those kept.
    void MarkCoinsExchanges(int device) {
        const std::lock_guard lock(_mutex);
        _coinsExchanges += Format("run {0}, device {1}:\n", _runs, "AB"[device]);
        _playingDevice = device;
        _spokenFor.GetOrAdd(device).Clear();
    }

    // The device's store holds a sale of a gem pack that it delivered and that the game never
    // wrote, as the store keeps one that a kill left so: the player paid for it. The store keeps
    // its record on its side, beside the device's data folder, where no damage of that folder
    // reaches it: written whole, file and copy, with the sales that it held before. Given a sale
    // delivered before, the store holds that one once more in place of a new one, and the player
    // paid nothing more. Returns the sale.
    Json LeaveUnwrittenSale(const std::string& folder, std::optional<Json> again = std::nullopt) {
        const fs::path path =
            fs::path(DriveProcess::StoreBeside(folder)) / Engine::StoreStandIn::RecordName;
        std::optional<Json> kept = StoreRecordIn(path);
        if (!kept) kept = StoreRecordIn(path.string() + ".copy");
        Json file = kept.value_or(Json::MakeObject());
        for (const char* list : {"Unconfirmed", "Owned"})
            if (!file.Find(list)) file.Set(list, Json::MakeArray());
        Json sale = Json::MakeObject();
        if (again) {
            sale = *again;
        } else {
            const std::string transaction = "test." + _saleIds.Next();
            Json receipt = Json::MakeObject();
            receipt.Set("Store", "GooglePlay");
            receipt.Set("TransactionID", transaction);
            receipt.Set("PurchaseToken", "token." + transaction);
            receipt.Set("Payload", "");
            sale.Set("Id", PackProduct);
            sale.Set("TransactionId", transaction);
            sale.Set("Kind", "Consumable");
            sale.Set("Receipt", receipt.ToString());
        }
        file.Find("Unconfirmed")->Items().Add(sale);
        fs::create_directories(path.parent_path());
        for (const fs::path& copy : {path, fs::path(path.string() + ".copy")})
            std::ofstream(copy, std::ios::binary | std::ios::trunc) << file.ToString();
        if (!again) _ledger.Bought += PackGems;
        _lastSales.Set(folder, sale);
        return sale;
    }

    // The store of the run's folder delivers a sale once more (see `SaleAgain`): its last one, or
    // a new one left on the other folder's store as well.
    void DeliverSaleAgain(const Visit& run) {
        const std::string& folder = _devices[run.Device].Folder;
        if (run.DeliversSaleAgain == SaleAgain::OfTheOtherFolder) {
            const Json sale = LeaveUnwrittenSale(_devices[1 - run.Device].Folder);
            LeaveUnwrittenSale(folder, sale);
            // The ids of the changes that a grant of it makes (see `SalesGrantedTwice`).
            const std::string key = "store/" + sale.At("TransactionId").AsString();
            for (int taken = 0; taken < 4; ++taken)
                _onBothFolders.insert(Engine::Random::GuidFrom(Format("{0}/{1}", key, taken)));
            _confirmedBy.GetOrAdd(sale.At("TransactionId").AsString());
            return;
        }
        const Json* last = _lastSales.Find(folder);
        LeaveUnwrittenSale(folder, last ? *last : LeaveUnwrittenSale(folder));
    }

    // One start of the game being played.
    struct Playing {
        const Visit* Run = nullptr;
        int Number = 0;
        std::unique_ptr<DriveProcess> Drive;
        bool IsStalled = false;
        bool IsRestarted = false;
        bool IsKilled = false;
        bool HasLied = false;
        // When the kill comes, once what times it has printed; and whether "Two saves" timed it.
        std::optional<Clock::time_point> KillAt;
        bool IsKilledInQuestion = false;
        // When it was first seen ended, or killed, and how long it took from its start: where a
        // sequence's time goes.
        std::optional<Clock::time_point> EndedAt;
        int Seconds = 0;
    };

    // Plays one start of the game as the run says, or, when it says so, that one and the next one
    // on the other device at once, and counts what the player did in them. The backend's trouble
    // is the first one's.
    void PlayVisits(const List<const Visit*>& runs, bool isShared) {
        const Visit& run = *runs[0];
        if (run.Wipes) {
            // A device that may show a balance answered higher than the account held may have
            // spent beyond it, and a spend forgotten there did not take its share below nothing
            // alone.
            for (Folder& device : _devices)
                if (device.ShowsALie && !device.Playing.empty())
                    device.UnsentOn.GetOrAdd(device.Playing).IsKnown = false;
            (*_backend)->Change([&](StandIn::Store& store) {
                for (const StandIn::Account& user : store.AccountBook.Users)
                    _wipedLogins.insert(user.Login);
                store.AccountBook.Users.Clear();
                store.TokenBook.Grants.Clear();
                store.CopyBook.Copies.Clear();
                store.SaveAccounts();
                store.SaveTokens();
                store.SaveCopies();
            });
            _hashes.Clear();
            _stranger.reset();
        }
        if (run.AcceptsLogins) AcceptLogins();
        if (run.RefusesLogins) {
            (*_backend)->Change([&](StandIn::Store& store) {
                for (StandIn::Account& user : store.AccountBook.Users) {
                    if (_hashes.Contains(user.UserId)) continue;
                    _hashes.Set(user.UserId, user.PasswordHash);
                    user.PasswordHash = "refused for a while";
                }
                store.SaveAccounts();
            });
        }
        if (run.MovesLinkAway) {
            const Folder& device = _devices[run.Device];
            MoveLinkAway(device.UsesOtherAccount != run.SwitchesAccount ? OtherPlatformAccount
                                                                        : PlatformAccount);
        }

        const bool isOutOfReach = run.Fault == Trouble::OutOfReach;
        // Reached, answering and its logins holding all through the run, the backend tells the
        // game the time.
        const bool isTimeAnswered = !isOutOfReach && run.Fault != Trouble::Stall &&
                                    run.Fault != Trouble::Restart && !run.Wipes &&
                                    !run.ReachesAnEmptyBackend && !IsLoginTrouble(run.Fault) &&
                                    run.Fault != Trouble::TokenOfAStranger && _hashes.IsEmpty();
        // The backend that the run reaches, which stalls or restarts as the run says.
        std::unique_ptr<StandInBackend> empty;
        if (run.ReachesAnEmptyBackend) {
            empty = std::make_unique<StandInBackend>(Settings, DeviceClock());
            _proxy->SetTarget((*empty)->Url());
        }
        StandInBackend& reached = empty ? *empty : *_backend;
        _proxy->SetOutOfReach(isOutOfReach);
        _isLyingHigher =
            runs.Any([&](const Visit* each) { return _devices[each->Device].ShowsALie; });
        const std::string coins = CoinsPath;
        if (run.Fault == Trouble::DropChange) _proxy->DropAnswers("POST", coins);
        if (run.Fault == Trouble::RepeatChange) _proxy->RepeatRequests("POST", coins);
        if (run.Fault == Trouble::LateChange) _proxy->DelayAnswers("POST", coins, 12);
        if (run.Fault == Trouble::DropBalance) _proxy->DropAnswers("GET", coins);
        if (run.LostLinkAnswer == LinkAnswer::FirstLost)
            _proxy->DropAnswers("", ProviderAccountsPath);
        if (run.LostLinkAnswer == LinkAnswer::SignOutLost)
            _proxy->DropAnswers("DELETE", ProviderAccountsPath);
        // Longer than the game waits for an answer. The game's clock runs ahead of the real one
        // while it waits, so that the 30 s before it gives the change up pass in a few.
        if (run.Fault == Trouble::AnswerAfterGivingUp) _proxy->DelayAnswers("POST", coins, 40);
        const float slowAnswerWait = run.Fault == Trouble::AnswerAfterGivingUp ? 0.1f : 1;
        TroubleLogins(run.Fault);
        if (run.DropsUnlinks) DropUnlinks();
        AnswerAsHostile(run);
        if (run.Fault == Trouble::BalanceOfAStranger)
            _isLyingHigher = _devices[run.Device].ShowsALie = true;
        const DateTime start =
            DeviceClock()->UtcNow() + TimeSpan::FromSeconds(static_cast<double>(_seconds)) +
            TimeSpan::FromHours(run.Hours - run.ClockBackHours + run.ClockAheadHours);
        _seconds += run.Hours * 3600 + 600;
        std::vector<Playing> playing;
        for (const Visit* each : runs) {
            Folder& device = _devices[each->Device];
            if (each->SwitchesAccount) device.UsesOtherAccount = !device.UsesOtherAccount;
            std::string script = device.HasStarted ? "" : "skip-tutorial\n";
            script += Opening(each->KeepsCloud, each->Fault == Trouble::KillInQuestion);
            for (int s = 0; s < each->Steps.Count(); ++s) {
                const Deed& step = each->Steps[s];
                script +=
                    ScriptOf(step, _passesSpendsShort, each->KillsInStep && s == each->KillAfter);
                // The next start comes after the clocks that a pause moved on.
                if (step.What == Act::Away) _seconds += step.Hours * 3600;
            }
            script += std::string(Tidy) + "wait 8\nsave\n";
            if (each->KillAfter >= 0)
                script = PacedAfterSave(script, each->PacedAfter(), each->KillDelayMs);
            // A sign-out's lie is set once the save before its tap has printed: the tap waits for
            // it on the real clock, however fast the virtual waits would otherwise run on.
            if (IsSignOutLie(each->Fault)) script = PacedAfterSave(script, LiesFromSave(*each), 0);
            if (each->Damaged) {
                std::string damaged = DamageFile(each->Device, *each->Damaged);
                if (each->Damaged->WithCopy) {
                    FileDamaged copy = *each->Damaged;
                    copy.Name += ".copy";
                    damaged += " and " + DamageFile(each->Device, copy);
                }
                _endings += Format("  before run {0}: device {1}'s {2}\n", _runs + 1,
                                   "AB"[each->Device], damaged);
            }
            const fs::path scratch = fs::path(_scratch->Path()) / Format("run-{0}", ++_runs);
            fs::create_directories(scratch);
            MarkCoinsExchanges(each->Device);
            if (each->DeliversUnwrittenSale) LeaveUnwrittenSale(device.Folder);
            if (each->DeliversSaleAgain != SaleAgain::None) DeliverSaleAgain(*each);
            // A stranger's balance is shown for the whole run, and spent from later too.
            playing.push_back({.Run = each,
                               .Number = _runs,
                               .Drive = std::make_unique<DriveProcess>(
                                   scratch.string(), device.Folder, SettingsText(), script, start,
                                   device.PlatformAccountOf(isShared), slowAnswerWait),
                               .HasLied = each->Fault == Trouble::BalanceOfAStranger});
            device.HasStarted = true;
        }

        const auto began = Clock::now();
        const auto at = [&](double seconds) {
            return began + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        };
        const auto isPlaying = [&] {
            return std::any_of(playing.begin(), playing.end(),
                               [](Playing& one) { return !one.Drive->HasEnded(); });
        };
        while (isPlaying() && Clock::now() - began < std::chrono::seconds(240)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = Clock::now();
            for (Playing& one : playing) {
                const Visit& each = *one.Run;
                DriveProcess& drive = *one.Drive;
                if (each.Fault == Trouble::Stall && !one.IsStalled && now >= at(each.FaultAt)) {
                    reached->Stall(true);
                    one.IsStalled = true;
                }
                if (one.IsStalled && now >= at(2 * each.FaultAt)) reached->Stall(false);
                if (each.Fault == Trouble::Restart && !one.IsRestarted && now >= at(each.FaultAt)) {
                    reached.Restart();
                    one.IsRestarted = true;
                }
                if ((drive.HasEnded() || one.IsKilled) && !one.EndedAt) one.EndedAt = now;
                if (one.EndedAt) continue;
                // Once the opening has read the true balance, the next one, after the first step's
                // change, is a lie.
                if (IsLie(each.Fault) && !one.HasLied &&
                    SavesIn(drive.Output()).Count() >= LiesFromSave(each)) {
                    _proxy->RewriteAnswers(
                        "GET", coins,
                        [fault = each.Fault](const std::string& body) {
                            try {
                                Json answer = Json::Parse(body);
                                answer.Set("HardCoins",
                                           Json(Lie(fault, answer.At("HardCoins").AsInteger())));
                                return answer.ToString();
                            } catch (const std::exception&) {
                                return body;
                            }
                        },
                        each.Fault == Trouble::BalanceHigherThrice ? 3
                        : IsSignOutLie(each.Fault)                 ? 2
                                                                   : 1);
                    one.HasLied = true;
                    if (each.Fault != Trouble::BalanceLower &&
                        each.Fault != Trouble::BalanceNegative &&
                        each.Fault != Trouble::SignOutBalanceLower)
                        _isLyingHigher = _devices[each.Device].ShowsALie = true;
                }
                // Once the opening has read the balance, the next one is answered as it was.
                if (each.Fault == Trouble::StaleBalance && !one.HasLied &&
                    !SavesIn(drive.Output()).IsEmpty()) {
                    one.HasLied = true;
                    const std::lock_guard lock(_mutex);
                    if (!_lastBalanceAnswer.empty()) {
                        _proxy->RewriteAnswers(
                            "GET", coins,
                            [stale = _lastBalanceAnswer](const std::string&) { return stale; });
                        _isLyingHigher = _devices[each.Device].ShowsALie = true;
                    }
                }
                // Timed without waiting here, so that the run beside it is watched meanwhile.
                const auto killIn = std::chrono::milliseconds(each.KillDelayMs);
                if (!one.KillAt && each.KillAfter >= 0 &&
                    SavesIn(drive.Output()).Count() >= each.KillTimedBy())
                    one.KillAt = now + killIn;
                if (!one.KillAt && each.Fault == Trouble::KillInQuestion &&
                    Contains(drive.Output(), "ChooseSaveWindow")) {
                    one.KillAt = now + killIn;
                    one.IsKilledInQuestion = true;
                }
                if (!one.KillAt && each.Fault == Trouble::KilledAfterSignUp) {
                    const std::lock_guard lock(_mutex);
                    if (_signUpAnsweredAt) {
                        one.KillAt = *_signUpAnsweredAt + killIn;
                        ++_signUpsKilled;
                    }
                }
                if (one.KillAt && Clock::now() >= *one.KillAt) {
                    drive.Kill();
                    one.IsKilled = true;
                    for (Playing& other : playing) {
                        if (!each.KillsBoth || &other == &one || other.IsKilled ||
                            other.Drive->HasEnded())
                            continue;
                        other.Drive->Kill();
                        other.IsKilled = true;
                    }
                    if (one.IsKilledInQuestion) ++_questionsKilled;
                    if (each.KillsInStep && ChangesTheLogin(each.Steps[each.KillAfter].What))
                        ++_leavesKilled;
                }
            }
        }
        reached->Stall(false);
        _proxy->SetOutOfReach(false);
        // A run still playing at the limit ends here. Then so do the proxy's sessions of the
        // runs, so that a change that a killed run sent is told with its own run, not the next.
        for (Playing& one : playing) {
            if (!one.EndedAt) one.EndedAt = Clock::now();
            one.Drive->Wait(1);
        }
        _proxy->EndSessions();
        // What the run made on the empty backend stays there, out of the player's reach from now.
        std::string madeElsewhere;
        if (empty) {
            for (const auto& entry : Balances(*empty))
                madeElsewhere += Format(" {0}: {1};", entry.Key, entry.Value);
            _proxy->SetTarget((*_backend)->Url());
        }
        _isLyingHigher = false;
        // A trouble that the run never met ends with it: the next run meets only its own.
        _proxy->ForgetFaults();
        _forgetsAChange = false;
        int spendsTogether = 0;
        for (Playing& one : playing) {
            one.Seconds = static_cast<int>(
                std::chrono::duration<double>(one.EndedAt.value_or(Clock::now()) - began).count());
            const int spends =
                EndVisit(one, IsPlayedOutOfReach(run.Fault), isOutOfReach, isTimeAnswered);
            KeepFilesOf(_devices[one.Run->Device]);
            if (playing.size() > 1 && spends > 0) ++spendsTogether;
        }
        std::string accounts;
        for (const auto& entry : Balances())
            accounts += Format(" {0}: {1};", entry.Key, entry.Value);
        _endings +=
            "    then the backend holds" + (accounts.empty() ? " no account" : accounts) + "\n";
        if (empty)
            _endings += "    the empty backend, gone now, held" +
                        (madeElsewhere.empty() ? " no account" : madeElsewhere) + "\n";
        // Both devices spent at once: neither knew of the other's spend, and the backend may
        // refuse the one that reached it later, as when one of them spends out of reach.
        if (spendsTogether > 1 && !_ledger.MetSameGemsSpent) {
            _ledger.MetSameGemsSpent = true;
            ++_sameGemsSpent;
        }
    }

    static bool IsToken(const std::string& method, const std::string& path) {
        return method == "POST" && path.ends_with(TokenPath);
    }
    // A login refused, as the backend answers it.
    static LoopbackProxy::Answer RefusedLogin() {
        return {400, R"({"Errors":[{"PropertyName":"Password","Error":)" +
                         Engine::ToText(InvalidCredentials) +
                         R"(,"Message":"Wrong login or password"}],"Succeeded":false})"};
    }
    // The proxy answers the token requests of the run from number `first` (from 0) to `last` as
    // refused logins; the others reach the backend.
    void RefuseTokens(int first, int last) {
        _proxy->AnswerInstead([first, last, asked = std::make_shared<std::atomic<int>>(0)](
                                  const std::string& method,
                                  const std::string& path) -> std::optional<LoopbackProxy::Answer> {
            if (!IsToken(method, path)) return std::nullopt;
            const int number = (*asked)++;
            if (number < first || number > last) return std::nullopt;
            return RefusedLogin();
        });
    }
    // The run's first token request alone is answered 500; the others reach the backend.
    void AnswerFirstTokenWith500() {
        _proxy->AnswerInstead([asked = std::make_shared<std::atomic<int>>(0)](
                                  const std::string& method,
                                  const std::string& path) -> std::optional<LoopbackProxy::Answer> {
            if (!IsToken(method, path) || (*asked)++ > 0) return std::nullopt;
            return LoopbackProxy::Answer{500, ""};
        });
    }
    // Every request of the run but the logins' and sign-ups' is answered so, and reaches nothing.
    void RefuseAllButLogins(LoopbackProxy::Answer answer) {
        _proxy->AnswerInstead(
            [answer](const std::string&,
                     const std::string& path) -> std::optional<LoopbackProxy::Answer> {
                if (path.ends_with(TokenPath) || path.ends_with(SignUpPath)) return std::nullopt;
                return answer;
            });
    }
    // Every unlink of the run is answered 500, and reaches nothing.
    void DropUnlinks() {
        _proxy->AnswerInstead([](const std::string& method,
                                 const std::string& path) -> std::optional<LoopbackProxy::Answer> {
            if (method != "DELETE" ||
                (!path.ends_with(ProviderAccountsPath) &&
                 !path.ends_with(Format("{0}/forceDelete", ProviderAccountsPath))))
                return std::nullopt;
            return LoopbackProxy::Answer{500, ""};
        });
    }
    // Every token request of the run is answered so, and reaches nothing.
    void AnswerTokens(LoopbackProxy::Answer answer) {
        _proxy->AnswerInstead(
            [answer](const std::string& method,
                     const std::string& path) -> std::optional<LoopbackProxy::Answer> {
                if (!IsToken(method, path)) return std::nullopt;
                return answer;
            });
    }
    // Sets the proxy to answer the run's logins as that trouble says.
    void TroubleLogins(Trouble trouble) {
        constexpr int Last = std::numeric_limits<int>::max();
        switch (trouble) {
        case Trouble::FirstLoginRefused: return RefuseTokens(0, 0);
        case Trouble::LaterLoginsRefused: return RefuseTokens(1, Last);
        case Trouble::SecondLoginRefused: return RefuseTokens(1, 1);
        case Trouble::FirstLoginAnswered500: return AnswerFirstTokenWith500();
        case Trouble::RequestsUnauthorized: return RefuseAllButLogins({401, ""});
        case Trouble::RequestsForbidden: return RefuseAllButLogins({403, ""});
        case Trouble::RequestsRefusedAsLogins: return RefuseAllButLogins(RefusedLogin());
        case Trouble::KilledAfterSignUp: return RefuseTokens(0, 0);
        case Trouble::LoginAnswered500: return AnswerTokens({500, ""});
        case Trouble::LoginAnswerCut: return AnswerTokens({200, R"({"AccessToken":"eyJhbGciOi)"});
        case Trouble::SignUpAnswerLost:
            RefuseTokens(0, 0);
            return _proxy->DropAnswers("POST", SignUpPath);
        case Trouble::SignUpTwice:
            RefuseTokens(0, 0);
            return _proxy->RepeatRequests("POST", SignUpPath);
        default: return;
        }
    }

    // The stranger of the player's backend, made when a run first needs one: a user that no
    // device of the player ever signed up, holding gems of their own, and a token of theirs.
    struct Stranger {
        std::int64_t UserId = 0;
        std::string Token;
    };
    const Stranger& TheStranger() {
        if (_stranger) return *_stranger;
        Stranger stranger;
        (*_backend)->Change([&](StandIn::Store& store) {
            StandIn::Account user;
            user.UserId = ++store.AccountBook.LastId;
            user.Login = Format("stranger-{0}", user.UserId);
            user.PasswordHash = "never given";
            user.HardCoins = StrangerGems;
            store.AccountBook.Users.Add(user);
            stranger = {user.UserId, Format("{0}5a17e5", user.UserId)};
            StandIn::TokenGrant grant;
            grant.Hash = Sha256Of(stranger.Token);
            grant.UserId = grant.Install = user.UserId;
            grant.ExpiresAt = std::numeric_limits<std::int64_t>::max() / 4;
            // As the game's version asks.
            if (!store.TokenBook.Grants.IsEmpty())
                grant.Version = store.TokenBook.Grants[0].Version;
            store.TokenBook.Grants.Add(grant);
            store.SaveAccounts();
            store.SaveTokens();
        });
        return *(_stranger = stranger);
    }
    static std::string Sha256Of(const std::string& text) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            hex += "0123456789abcdef"[digest[i] >> 4];
            hex += "0123456789abcdef"[digest[i] & 15];
        }
        return hex;
    }

    // A device marked the account as one that no login of the player's reaches, only a link.
    static bool IsReachedOnlyByLink(const StandIn::Account& user) {
        return user.Attributes.Any([](const StandIn::Attribute& attribute) {
            return attribute.Name == "GemsReachedOnlyByLink" && attribute.Value == "1";
        });
    }

    // The backend moves the link of that platform account from the login that holds it to a
    // third login, new and empty; nothing when no login holds it.
    void MoveLinkAway(const std::string& platformAccount) {
        std::string movement = "none holds it";
        (*_backend)->Change([&](StandIn::Store& store) {
            std::optional<StandIn::ProviderLink> moved;
            for (StandIn::Account& user : store.AccountBook.Users)
                if (user.Providers.RemoveAll([&](const StandIn::ProviderLink& link) {
                        if (link.ProviderId != platformAccount) return false;
                        moved = link;
                        movement = Format("from {0}", user.Login);
                        return true;
                    }) > 0 &&
                    IsReachedOnlyByLink(user) && !_linksMovedFrom.Contains(user.Login))
                    _linksMovedFrom.Add(user.Login);
            if (!moved) return;
            StandIn::Account third;
            third.UserId = ++store.AccountBook.LastId;
            third.Login = Format("third-{0}", third.UserId);
            third.PasswordHash = "never given";
            third.Providers.Add(*moved);
            store.AccountBook.Users.Add(third);
            _thirdLogins.Add(third.Login);
            store.SaveAccounts();
            movement += Format(" to {0}", third.Login);
        });
        const std::lock_guard lock(_mutex);
        _coinsExchanges += Format("LINK of {0} moved by the backend before the next run: {1}\n",
                                  platformAccount, movement);
    }

    // Sets the proxy to answer the run as a hostile backend, as its trouble says.
    void AnswerAsHostile(const Visit& run) {
        switch (run.Fault) {
        case Trouble::TokenOfAStranger: {
            const Stranger stranger = TheStranger();
            return _proxy->RewriteAnswers(
                "POST", TokenPath,
                [stranger](const std::string& body) {
                    try {
                        Json answer = Json::Parse(body);
                        if (!answer.Find("access_token")) return body;
                        answer.Set("access_token", Json(stranger.Token));
                        answer.Set("EncodedUserId", Json(stranger.UserId));
                        return answer.ToString();
                    } catch (const std::exception&) {
                        return body;
                    }
                },
                std::numeric_limits<int>::max());
        }
        case Trouble::BalanceOfAStranger: {
            const std::int64_t user = TheStranger().UserId;
            return _proxy->RewriteAnswers(
                "GET", CoinsPath,
                [this, user](const std::string& body) {
                    try {
                        Json answer = Json::Parse(body);
                        int gems = 0;
                        (*_backend)->Change([&](StandIn::Store& store) {
                            if (const StandIn::Account* stranger = store.FindUser(user))
                                gems = stranger->HardCoins;
                        });
                        answer.Set("HardCoins", Json(gems));
                        return answer.ToString();
                    } catch (const std::exception&) {
                        return body;
                    }
                },
                std::numeric_limits<int>::max());
        }
        case Trouble::ChangeDoneUnapplied: {
            const std::lock_guard lock(_mutex);
            // The run about to be numbered.
            _forgettingIn = {run.Device, _runs + 1};
            _forgetsAChange = true;
            return;
        }
        case Trouble::StaleCopy: {
            const std::lock_guard lock(_mutex);
            if (_copyAnswers.IsEmpty()) return;
            return _proxy->AnswerInstead(
                [stale = _copyAnswers[0], isAnswered = std::make_shared<std::atomic<bool>>(false)](
                    const std::string& method,
                    const std::string& path) -> std::optional<LoopbackProxy::Answer> {
                    if (method != "GET" || !path.ends_with(ProgressPath) ||
                        isAnswered->exchange(true))
                        return std::nullopt;
                    return LoopbackProxy::Answer{200, stale};
                });
        }
        default: return;
        }
    }

    // The backend forgets the change that it has just applied and answered, as if it had never
    // reached it; a move of a share is left as it is. Called before the answer reaches the game.
    // Only the account that the request spoke for forgets it, and only where it applied the change:
    // another account may keep the same id as a change it refused (a device asking whether it
    // applied that id), and taking the amount off there would put gems out of the player's reach
    // that no play took.
    void ForgetChange(const std::string& body, const std::string& token) {
        try {
            const Json change = Json::Parse(body);
            // The question changes nothing, and forgotten its id would take the change that it
            // was answered with.
            const std::string source = change.At("Source").AsString();
            if (source == MovedGemsSource || source == AskedIdSource ||
                source == BalanceCheckSource)
                return;
            const std::string id = change.At("TransactionId").AsString();
            const int amount = static_cast<int>(change.At("Amount").AsInteger());
            std::string forgottenOn;
            const Grant grant = GrantOf(token);
            (*_backend)->Change([&](StandIn::Store& store) {
                for (StandIn::Account& user : store.AccountBook.Users) {
                    if (user.UserId != grant.UserId) continue;
                    const int before = user.CoinsChanges.Count();
                    user.CoinsChanges.RemoveAll([&](const StandIn::CoinsChange& known) {
                        return known.Id == id && known.Status == 200;
                    });
                    if (user.CoinsChanges.Count() == before) continue;
                    user.HardCoins -= amount;
                    forgottenOn = user.Login;
                }
                store.SaveAccounts();
            });
            if (forgottenOn.empty()) return;
            _forgetsAChange = false;
            const std::lock_guard lock(_mutex);
            _forgottenChanges.Set(id, {forgottenOn, amount});
            _forgottenIn.Set(id, _forgettingIn);
            std::error_code unread;
            const std::uintmax_t written = fs::file_size(
                fs::path(_scratch->Path()) / Format("run-{0}", _forgettingIn.second) / "log.txt",
                unread);
            _sinceForgotten.Set(id, {.By = grant, .LogAt = unread ? 0 : written});
        } catch (const std::exception&) {
        }
    }

    // The user that a token of the stand-in's answers for, and the install whose chain of tokens
    // it belongs to; 0 and 0 for one that it never gave.
    struct Grant {
        std::int64_t UserId = 0;
        std::int64_t Install = 0;
        bool operator==(const Grant&) const = default;
    };
    Grant GrantOf(const std::string& token) {
        if (token.empty()) return {};
        const std::string hash = Sha256Of(token);
        Grant grant;
        (*_backend)->Change([&](const StandIn::Store& store) {
            for (const StandIn::TokenGrant& known : store.TokenBook.Grants)
                if (known.Hash == hash) grant = {known.UserId, known.Install};
        });
        return grant;
    }
    // A spend refused on an account where the backend forgot an earn or a purchase before it,
    // which would have paid for it: the backend's doing, as the forgotten change is (see
    // `ForgottenGems`). Called with the mutex held.
    void NoteRefusalOfForgottenEarns(const std::string& id, const Grant& by, int gems) {
        std::string login;
        int held = 0;
        (*_backend)->Change([&](const StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                if (user.UserId == by.UserId) {
                    login = user.Login;
                    held = user.HardCoins;
                }
        });
        List<std::string> earns;
        int forgotten = 0;
        for (const auto& entry : _forgottenChanges)
            if (entry.Value.first == login && entry.Value.second > 0) {
                earns.Add(entry.Key);
                forgotten += entry.Value.second;
            }
        if (!earns.IsEmpty() && held + forgotten >= gems) _refusedForForgotten.Set(id, earns);
    }

    // An install whose own account holds a link after a request of a platform account has made
    // that account one that other devices reach: its share there is kept within what it read.
    void NoteLinkOfOwnAccount(const std::string& token) {
        const Grant grant = GrantOf(token);
        if (grant.UserId == 0 || grant.UserId != grant.Install) return;
        bool isLinked = false;
        (*_backend)->Change([&](const StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                if (user.UserId == grant.UserId) isLinked = !user.Providers.IsEmpty();
        });
        const std::lock_guard lock(_mutex);
        if (isLinked) _installsLinkingOwn.insert(grant.Install);
    }
    // A request of a platform account's link, for the requests kept with a sequence that broke:
    // whom it spoke for, and whom its answer handed over. The token itself stays out of the file.
    void NoteLinkExchange(const LoopbackProxy::Exchange& exchange) {
        const Grant grant = GrantOf(exchange.Token);
        std::string handedOver = "no player handed over";
        try {
            if (const std::int64_t user =
                    Json::Parse(exchange.Answer).At("EncodedUserId").AsInteger();
                user != 0)
                handedOver = Format("hands over user {0}", user);
        } catch (const std::exception&) {
        }
        const std::lock_guard lock(_mutex);
        const std::string kind = exchange.Path.ends_with("/forceDelete") ? " wherever" : "";
        _coinsExchanges += Format("LINK {0}{1} {2} as user {3} -> {4} {5}\n", exchange.Method, kind,
                                  exchange.Body, grant.UserId, exchange.Status,
                                  exchange.Status == 200 ? handedOver : exchange.Answer);
    }
    // A change of the gems that an account applied, and the install that made it; or a balance
    // answered to the install that made a forgotten change, of the account it was forgotten on:
    // what the device knows of that account no longer holds the change.
    void NoteCoinsExchange(const std::string& method, const std::string& body,
                           const std::string& token) {
        const Grant grant = GrantOf(token);
        if (grant.UserId == 0) return;
        std::string login;
        (*_backend)->Change([&](StandIn::Store& store) {
            if (const StandIn::Account* user = store.FindUser(grant.UserId)) login = user->Login;
        });
        const std::lock_guard lock(_mutex);
        // The logins that the device spoke for in its run, its device found without taking a new
        // install for it here (see `DeviceOf`).
        if (!login.empty()) {
            const int* device = _deviceOfInstall.Find(grant.Install);
            List<std::string>& spoken = _spokenFor.GetOrAdd(device ? *device : _playingDevice);
            spoken.RemoveAll([&](const std::string& each) { return each == login; });
            spoken.Add(login);
        }
        if (method == "GET") {
            for (auto& entry : _sinceForgotten)
                if (entry.Value.By == grant) entry.Value.IsRead = true;
            return;
        }
        _changersOf.GetOrAdd(grant.UserId).insert(grant.Install);
        const int device = DeviceOf(grant.Install);
        try {
            const Json change = Json::Parse(body);
            // The question changes nothing, nor does a check with the earn that puts it back.
            if (change.At("Source").AsString() == AskedIdSource ||
                change.At("Source").AsString() == BalanceCheckSource)
                return;
            List<Applied>& applied = _appliedOn.GetOrAdd(grant.UserId);
            const std::string id = change.At("TransactionId").AsString();
            if (applied.Any([&](const Applied& known) { return known.Id == id; })) return;
            applied.Add({.Id = id,
                         .Device = device,
                         .Gems = static_cast<int>(change.At("Amount").AsInteger()),
                         .IsMove = change.At("Source").AsString() == MovedGemsSource,
                         .Order = ++_appliedCount});
            if (!login.empty()) {
                _recordedOn.GetOrAdd(login) += applied.Last().Gems;
                _loginOfUser.Set(grant.UserId, login);
            }
        } catch (const std::exception&) {
        }
    }
    // The device whose run made the first request with a token of that install's chain: each
    // chain begins with a sign-up of one device. Called with `_mutex` held.
    int DeviceOf(std::int64_t install) {
        if (install == 0) return -1;
        if (const int* device = _deviceOfInstall.Find(install)) return *device;
        _deviceOfInstall.Set(install, _playingDevice);
        return _playingDevice;
    }
    // A share moved as a spend, refused, that gave back what the device spent of another device's
    // gems on an account given up (its changes there come to that spend), which that device took
    // along since as it read it there, the first device's spends already off it: the account held
    // only what the player still had, and the player keeps none of the refused spend's gems. The
    // device cannot tell this from a backend that lost the account before that device took its
    // gems along, which moves that device's share whole, and where the spend owes the gems back.
    // So too where that device gave up a login of its own there with no more than it read there.
    bool IsTakenAlongAlready(const std::string& id, int gems) {
        const std::lock_guard lock(_mutex);
        const int* device = _refusedMovesBy.Find(id);
        if (!device || *device < 0) return false;
        // A take-along spends from the account what it read there and earns it on another, as
        // moves of that device's (a share given back is a spend alone).
        const auto isTakenAlong = [&](std::int64_t from, const Applied& spend) {
            if (spend.Device == *device || !spend.IsMove || spend.Gems >= 0) return false;
            for (const auto& entry : _appliedOn)
                if (entry.Key != from && entry.Value.Any([&](const Applied& earn) {
                        return earn.Device == spend.Device && earn.IsMove &&
                               earn.Gems == -spend.Gems && earn.Order > spend.Order;
                    }))
                    return true;
            return false;
        };
        for (const auto& entry : _appliedOn) {
            int own = 0;
            int last = 0;
            for (const Applied& each : entry.Value)
                if (each.Device == *device) {
                    own += each.Gems;
                    last = each.Order;
                }
            if (last > 0 && own == -gems && entry.Value.Any([&](const Applied& each) {
                    return each.Order > last && isTakenAlong(entry.Key, each);
                }))
                return true;
            // So too where that device gave its own login up since, moving no more than the
            // account held as it read it there: the read had the first device's spends off it.
            const std::string* login = _loginOfUser.Find(entry.Key);
            const std::pair<int, int>* given = login ? _givenUpWithinReadBy.Find(*login) : nullptr;
            if (last > 0 && own == -gems && given && given->first != *device &&
                given->second >= last)
                return true;
        }
        return false;
    }
    // Of the device's runs since it made a forgotten change, the one just ended: whether it may
    // have moved its whole share of that account since, uncounted by its reads, as it does where
    // the backend may have lost the account (a login given up for its refusals or found lost, a
    // linked player lost with one, a second refusal), or where another device named that user
    // given up, or where it gave that login up while another was refused.
    void NoteWholeMoves(int device, int run, const std::string& log) {
        const std::lock_guard lock(_mutex);
        for (auto& entry : _sinceForgotten) {
            const std::pair<int, int>* in = _forgottenIn.Find(entry.Key);
            const std::pair<std::string, int>* change = _forgottenChanges.Find(entry.Key);
            // Given up in a run before with no more than it held, the login is done with: the
            // device never plays it again, and a later verdict on another account moves nothing
            // of its share.
            if (!in || !change || in->first != device || run < in->second ||
                entry.Value.IsLeftAsRead || entry.Value.IsGivenUpWithinHeld)
                continue;
            // In the run of the change, what came before it moved nothing of it.
            const std::string since = run == in->second ? LogFrom(log, entry.Value.LogAt) : log;
            const Grant& by = entry.Value.By;
            entry.Value.MayMoveWhole |=
                MayMoveWholeShareOf(since, change->first, by.UserId != by.Install);
            entry.Value.IsLeftAsRead = IsLeftAsReadWithItsLink(since, change->first);
            entry.Value.IsMovedWithinHeld |= IsMovedWithinWhatItHeld(since, change->first);
            entry.Value.IsGivenUpWithinHeld |=
                IsMovedWithinWhatItHeld(since, change->first) &&
                Contains(since, Format("The login {0} is given up; the ", change->first));
            entry.Value.OverspentMovedOff = std::max(entry.Value.OverspentMovedOff,
                                                     OverspentShareMovedOff(since, change->first));
        }
        // Any device's: a login given up with no more than the device read there.
        static const std::regex withinRead(
            R"(The login (\S+) held less than this device put there as far as it knows)");
        for (auto at = std::sregex_iterator(log.begin(), log.end(), withinRead);
             at != std::sregex_iterator(); ++at) {
            const std::string login = (*at)[1];
            if (Contains(log, Format("The login {0} is given up; the ", login)))
                _givenUpWithinReadBy.Set(login, {device, _appliedCount});
        }
        // Any device's: the part of the others is all that the account holds beyond its own share.
        const OthersParts parts = OthersPartsIn(log);
        for (const std::string& login : parts.Read) _othersPartReadIn.Set(login, run);
        for (const std::string& login : parts.Moved)
            if (const int* read = _othersPartReadIn.Find(login))
                _othersPartMovedAsReadIn.Set(login, *read);
    }
    // Of the changes that the backend forgot and that were not sent again and applied since, the
    // gems that the player's accounts hold less than the player did (`Lacked`), and those that they
    // may or may not hold less (`MayLack`).
    struct Forgotten {
        int Lacked = 0;
        int MayLack = 0;
        // How many such changes there are, whatever their gems came to.
        int Changes = 0;
        // Of the spends forgotten on an account that a wiped backend lost, the gems that the
        // player keeps as the device's share there moved no lower than nothing.
        int KeptBelowNothing = 0;
        // The earns among them that the player lacks, and those that the player may lack.
        std::set<std::string> LackedEarns;
        std::set<std::string> MayLackEarns;
    };
    // Forgotten on an account still counted, a change is lacked. Forgotten on an account given up
    // since, a change moved along with what the device knew the account to hold, and the player
    // holds it all the same. A spend forgotten there left the gems it took on that account; what
    // the account no longer holds of them went with a move of what the backend said it held, and
    // the player holds that too. So too where the device that made the spend cleared its progress
    // at a later run: the clear moves on what a fresh read of the account says, the forgotten
    // spend's gems with it, whatever the account still holds; and where the part of the other
    // devices there, read after the spend was forgotten (all that the account held beyond the
    // reading device's own share), moved off it since. A forgotten earn is not there to be
    // read: a clear after it that took along what it read (not what the device knew the account to
    // hold) left it behind, and the player lacks it. So too where the device's share there is kept
    // within what it read after the change was forgotten (other devices reach the account: a
    // linked player's, or one of its own that holds a link, or, of two folders, one that the
    // device gave up with no more than it held, as it does once the other may have played it:
    // where no other folder is, nothing bounds it), and the device never moved it whole since, as
    // it does where the backend may have lost the account: with no other install's change on the
    // account, the share is what the device read there and the earn, and the earn stays behind;
    // with another's, that install's part there may carry the earn or not, as that part moves
    // whole or as read, and the player may lack it or hold it.
    Forgotten ForgottenGems(const List<std::string>& counted) {
        Map<std::string, std::pair<std::string, int>> forgotten;
        Map<std::string, std::pair<int, int>> forgottenIn;
        Map<std::string, SinceForgotten> since;
        std::set<std::int64_t> linkingOwn;
        Map<std::int64_t, std::set<std::int64_t>> changersOf;
        Map<std::string, int> othersPartMovedAsReadIn;
        Map<std::string, int> recordedOn;
        {
            const std::lock_guard lock(_mutex);
            recordedOn = _recordedOn;
            forgotten = _forgottenChanges;
            forgottenIn = _forgottenIn;
            since = _sinceForgotten;
            linkingOwn = _installsLinkingOwn;
            changersOf = _changersOf;
            othersPartMovedAsReadIn = _othersPartMovedAsReadIn;
        }
        const auto isClearedAfter = [&](const std::string& id, bool isByARead) {
            const std::pair<int, int>* in = forgottenIn.Find(id);
            return in && _clearedIn.Any([&](const Cleared& cleared) {
                return cleared.Device == in->first && (!isByARead || cleared.TakesAlongARead) &&
                       (cleared.Run > in->second ||
                        (cleared.Run == in->second && cleared.IsAfterAChange));
            });
        };
        // The part of the other devices read from the account after the change was forgotten,
        // and moved since: what it holds of a spend forgotten there went with that part.
        const auto isMovedWithOthersPart = [&](const std::string& id) {
            const std::pair<int, int>* in = forgottenIn.Find(id);
            const std::pair<std::string, int>* change = forgotten.Find(id);
            const int* read = change ? othersPartMovedAsReadIn.Find(change->first) : nullptr;
            return in && read && *read > in->second;
        };
        const auto isKeptWithinARead = [&](const SinceForgotten& after) {
            return after.IsRead && !after.MayMoveWhole &&
                   (after.By.UserId != after.By.Install || linkingOwn.contains(after.By.Install) ||
                    (after.IsMovedWithinHeld && _isShared));
        };
        const auto isChangedByAnotherInstall = [&](const SinceForgotten& after) {
            const std::set<std::int64_t>* changers = changersOf.Find(after.By.UserId);
            return changers &&
                   std::any_of(changers->begin(), changers->end(),
                               [&](std::int64_t each) { return each != after.By.Install; });
        };
        Forgotten gems;
        Map<std::string, int> stayedOn;
        Map<std::string, int> raisedOn;
        (*_backend)->Change([&](StandIn::Store& store) {
            for (const auto& entry : forgotten) {
                const bool isAppliedSince =
                    store.AccountBook.Users.Any([&](const StandIn::Account& user) {
                        return user.CoinsChanges.Any([&](const StandIn::CoinsChange& known) {
                            return known.Id == entry.Key && known.Status == 200;
                        });
                    });
                if (isAppliedSince) continue;
                ++gems.Changes;
                const auto& [login, amount] = entry.Value;
                if (counted.Contains(login)) {
                    gems.Lacked += amount;
                    if (amount >= 0) gems.LackedEarns.insert(entry.Key);
                    continue;
                }
                const StandIn::Account* user = nullptr;
                for (const StandIn::Account& known : store.AccountBook.Users)
                    if (known.Login == login) user = &known;
                if (amount >= 0) {
                    const SinceForgotten* after = since.Find(entry.Key);
                    // Given up with no more than it held, the login left the earn behind on its
                    // account, and a backend that lost that account later took nothing more.
                    if (isClearedAfter(entry.Key, true)) {
                        gems.Lacked += amount;
                        gems.LackedEarns.insert(entry.Key);
                    } else if (!after || !isKeptWithinARead(*after) ||
                               (!user && !after->IsGivenUpWithinHeld)) {
                        continue;
                    } else if (isChangedByAnotherInstall(*after)) {
                        gems.MayLack += amount;
                        gems.MayLackEarns.insert(entry.Key);
                    } else {
                        gems.Lacked += amount;
                        gems.LackedEarns.insert(entry.Key);
                    }
                    continue;
                }
                // A share moved off below nothing is what the device knew, not a read: the clear
                // before it carried none. The device's own spends there beyond what it knew it
                // put there took the forgotten spend's gems, and that move pays them back (or,
                // refused, is owed): they stay with the account as much as what it still holds.
                const SinceForgotten* after = since.Find(entry.Key);
                const int overspent = after ? after->OverspentMovedOff : 0;
                if ((isClearedAfter(entry.Key, false) && overspent == 0) ||
                    isMovedWithOthersPart(entry.Key)) {
                    gems.Lacked += amount;
                    continue;
                }
                // Lost with a wiped backend, the account took the spend's gems with it, and the
                // device moved its share as it knew it, the spend taken off. But of one device
                // alone, with no other install's change on the account, a share below nothing
                // moves as nothing: what the account held as far as its applied changes go, the
                // forgotten spend among them, and the device's changes that waited for it, unsent,
                // fell below nothing only by what the spend left there, and that stays with the
                // player.
                if (!user) {
                    const int* recorded = recordedOn.Find(login);
                    const std::pair<int, int>* in = forgottenIn.Find(entry.Key);
                    const Folder::Unsent* unsent =
                        in ? _devices[in->first].UnsentOn.Find(login) : nullptr;
                    if (_isShared || !after || !recorded || !unsent || !unsent->IsKnown ||
                        !_wipedLogins.contains(login) || after->By.UserId != after->By.Install ||
                        isChangedByAnotherInstall(*after))
                        continue;
                    int& raised = raisedOn.GetOrAdd(login);
                    const int kept =
                        std::min(-amount, std::max(0, -(*recorded + unsent->Gems) - raised));
                    raised += kept;
                    gems.Lacked -= kept;
                    gems.KeptBelowNothing += kept;
                    continue;
                }
                // Several spends forgotten on one account share what it still holds.
                int& stayed = stayedOn.GetOrAdd(login);
                const int stays =
                    std::min(-amount, std::max(0, user->HardCoins + overspent - stayed));
                stayed += stays;
                gems.Lacked += amount + stays;
            }
        });
        return gems;
    }

    // The run's changes reach no account: the backend is out of reach, or answers no request of
    // the gems for want of a token that it takes, or the game does not take the token (a
    // stranger's). A spend made then may take gems that another device spends meanwhile.
    static bool IsPlayedOutOfReach(Trouble trouble) {
        return trouble == Trouble::OutOfReach || trouble == Trouble::RequestsUnauthorized ||
               trouble == Trouble::RequestsForbidden || trouble == Trouble::LoginAnswered500 ||
               trouble == Trouble::LoginAnswerCut || trouble == Trouble::TokenOfAStranger ||
               trouble == Trouble::FirstLoginAnswered500 ||
               trouble == Trouble::RequestsRefusedAsLogins;
    }
    static bool IsSignOutLie(Trouble trouble) {
        return trouble == Trouble::SignOutBalanceLower || trouble == Trouble::SignOutBalanceHigher;
    }
    static bool IsLie(Trouble trouble) {
        return trouble == Trouble::BalanceHigher || trouble == Trouble::BalanceLower ||
               trouble == Trouble::BalanceNegative || trouble == Trouble::BalanceHigherThrice ||
               IsSignOutLie(trouble);
    }
    // How many saves the run has printed when the balances begin to lie: the opening's, or for a
    // sign-out's lie, also those up to the one just before the tap of the run's first sign-out.
    static int LiesFromSave(const Visit& run) {
        if (!IsSignOutLie(run.Fault)) return 1;
        int step = 0;
        while (step < run.Steps.Count() && run.Steps[step].What != Act::SignOut) ++step;
        return 2 + 2 * step;
    }
    // The balance that a lying backend answers in place of the one it holds.
    static std::int64_t Lie(Trouble trouble, std::int64_t held) {
        if (trouble == Trouble::BalanceHigher || trouble == Trouble::BalanceHigherThrice ||
            trouble == Trouble::SignOutBalanceHigher)
            return held + 100;
        if (trouble == Trouble::BalanceLower) return std::max<std::int64_t>(0, held - 40);
        if (trouble == Trouble::SignOutBalanceLower) return std::max<std::int64_t>(0, held - 10);
        return -5;
    }

    // Counts what one start of the game did, once it has ended; gives the spends done.
    // `isBeyondEveryRequest`: the backend was out of reach of every request of the run, so that
    // no change reached it and no login was refused.
    int EndVisit(Playing& one, bool isOutOfReach, bool isBeyondEveryRequest, bool isTimeAnswered) {
        const Visit& run = *one.Run;
        Folder& device = _devices[run.Device];
        const DriveProcess::Run ended = one.Drive->Wait(1);
        NoteSalesConfirmed(run.Device, ended.Log);
        CountGivenBack(ended.Log);
        CountLeavesFinished(ended.Log);
        KeepSignOutMoves(device, ended.Log, one.IsKilled);
        NoteWholeMoves(run.Device, one.Number, ended.Log);
        if (const std::string notice = UnlookedForNotice(ended.Output, isTimeAnswered);
            !notice.empty())
            Problem(Format("run {0}: {1}", one.Number, notice));
        if (Contains(ended.Output, "/Windows/InfoWindow/")) ++_runsClosingANotice;
        // One device sent every copy of its inn that the cloud holds, and its inn went on from
        // each: "Two saves" would offer one that lacks the chests paid since, whichever the
        // player keeps. Only an inn lost with its save and the save's copy may meet another.
        if (!_isShared && !device.IsInnDamaged && Contains(ended.Output, "/ChooseSaveWindow/"))
            Problem(Format("run {0}: \"Two saves\" offered an earlier copy of the device's own inn",
                           one.Number));
        const List<Json> saves = SavesIn(ended.Output);
        if (const std::string wrong = device.Chests.Started(
                ended.Log, saves.IsEmpty() ? std::nullopt : std::optional(Shards().Of(saves[0])));
            !wrong.empty())
            Problem(Format("run {0}: device {1} {2}", one.Number, "AB"[run.Device], wrong));
        // Killed before the opening printed anything: no step was done.
        if (saves.IsEmpty() && one.IsKilled) {
            _endings += Format("  run {0}: killed before its first step\n", one.Number);
            _stepsPlanned += run.Steps.Count();
            return 0;
        }
        if (saves.IsEmpty()) {
            Problem(Format("run {0} printed no save:\n{1}", one.Number, Tail(ended.Log)));
            return 0;
        }
        if (device.FirstShards < 0) device.FirstShards = Shards().Of(saves[0]);
        NoteInnOfThePass(saves[0]);
        // The first save is the opening's; each step then prints two, before and after its tap.
        // A run that ended by itself between the two ended at the tap, which failed.
        const int done = std::min((saves.Count() - 1) / 2, run.Steps.Count());
        bool isAfterAChange = false;
        const bool takesAlongARead = Contains(ended.Log, " gems go along to ");
        for (int s = 0; s < done; ++s) {
            const Act what = run.Steps[s].What;
            if (what == Act::ClearProgress)
                _clearedIn.Add({.Device = run.Device,
                                .Run = one.Number,
                                .IsAfterAChange = isAfterAChange,
                                .TakesAlongARead = takesAlongARead});
            isAfterAChange |= what == Act::Buy || what == Act::Spend || what == Act::Earn ||
                              what == Act::ClaimDaily;
        }
        if (one.IsKilled && done < run.Steps.Count() && saves.Count() == 2 + 2 * done) {
            // Whether the season pass was claimed then, a later claim that is done settles:
            // between them, the pass pays once.
            if (run.Steps[done].What == Act::ClaimPass && !_ledger.IsPassClaimed) {
                _ledger.IsPassUndecided = true;
                device.Chests.Forget();
            } else if (ChangesTheLogin(run.Steps[done].What)) {
                // A clear killed within it may have taken along what it read, as one done does.
                if (run.Steps[done].What == Act::ClearProgress)
                    _clearedIn.Add({.Device = run.Device,
                                    .Run = one.Number,
                                    .IsAfterAChange = isAfterAChange,
                                    .TakesAlongARead = takesAlongARead});
                // It moves no gem of the player's own doing: whether it was done, or half done,
                // every gem must still be where the model counts it.
            } else {
                _isUndecided = true;
                ++_undecided;
            }
        }
        int spends = 0;
        int pausedHours = 0;
        const int countedBefore = _ledger.Bought + _ledger.Earned - _ledger.Spent;
        for (int i = 0; i < done; ++i) {
            Deed step = run.Steps[i];
            if (step.What == Act::Away) pausedHours += step.Hours;
            if (step.What == Act::ClaimDaily) {
                step.Gems = DailyGemsTaken(ended.Output, i);
                step.Hours = pausedHours;
            }
            if (step.What == Act::Spend && IsPassedBy(one.Number, ended.Output, saves, i)) continue;
            Count(step, run.Device, isOutOfReach);
            if (run.Steps[i].What == Act::Spend) ++spends;
        }
        _stepsPlanned += run.Steps.Count();
        _stepsDone += done;
        // The gems of each save: the opening's, before and after each step's tap, the last.
        const std::string gems = Join(saves.Select([](const Json& save) {
            return Engine::ToText(static_cast<int>(save.At("HardCurrency").AsNumber()));
        }),
                                      " -> ");
        _endings += Format("  run {0}: {1} of {2} steps in {5} s, gems {3}{4}\n", one.Number, done,
                           run.Steps.Count(), gems,
                           one.IsKilled               ? ", killed"
                           : done < run.Steps.Count() ? ", " + LastLine(ended.Log)
                                                      : "",
                           one.Seconds);
        // What the device spent out of reach waits for the login it was made under: a run on an
        // empty backend in the player's backend's place, or one whose logins are refused or lost
        // with a wipe, sends none of it, and it may still take gems that the other device spends
        // meanwhile.
        const bool reachesItsLogin = !isOutOfReach && !run.ReachesAnEmptyBackend && !run.Wipes &&
                                     !IsLoginTrouble(run.Fault) && _hashes.IsEmpty();
        if (reachesItsLogin && done > 0) {
            device.SpendsOutOfReach = 0;
            device.IsOtherSpendUnseen = false;
            if (!one.HasLied) device.ShowsALie = false;
        }
        const int counted = _ledger.Bought + _ledger.Earned - _ledger.Spent - countedBefore;
        NoteUnsent(device, run.Device, reachesItsLogin && done > 0, isBeyondEveryRequest, counted);
        return spends;
    }

    // What of the run's changes, `counted` gems in all, waits unsent for which of the device's
    // logins (see `Folder::UnsentOn`). A run that reached its login sent all that it made for the
    // one that it spoke for last; one out of reach of every request sent nothing, and played the
    // login that it played before. Another, with logins refused or answered wrongly, made its
    // changes for the logins that it spoke for, sent or not, and where it spoke for none, for the
    // one that it played.
    void NoteUnsent(Folder& device, int deviceIndex, bool isAllSent, bool isBeyondEveryRequest,
                    int counted) {
        List<std::string> spoken;
        {
            const std::lock_guard lock(_mutex);
            if (const List<std::string>* found = _spokenFor.Find(deviceIndex)) spoken = *found;
        }
        if (isBeyondEveryRequest) {
            if (!device.Playing.empty()) device.UnsentOn.GetOrAdd(device.Playing).Gems += counted;
            return;
        }
        for (const std::string& login : spoken) device.UnsentOn.GetOrAdd(login).IsKnown = false;
        if (spoken.IsEmpty()) {
            if (!device.Playing.empty()) device.UnsentOn.GetOrAdd(device.Playing).IsKnown = false;
            return;
        }
        device.Playing = spoken.Last();
        if (isAllSent) device.UnsentOn.Set(device.Playing, {});
    }

    // A start opened on another inn than the one that claimed the pass (a new one in the place of a
    // damaged save): the pass is its to claim again. A claim that a kill left undecided on the inn
    // before is never settled now.
    void NoteInnOfThePass(const Json& opening) {
        const Json* mark = opening.Find("ClaimsMark");
        if (!mark || !mark->IsString() || mark->AsString() == _ledger.InnMark) return;
        if (!_ledger.InnMark.empty()) {
            if (_ledger.IsPassClaimed) ++_ledger.PassClaimsBefore;
            if (_ledger.IsPassUndecided && !_ledger.IsPassClaimed && !_isUndecided) {
                _isUndecided = true;
                ++_undecided;
            }
            _ledger.IsPassClaimed = _ledger.IsPassUndecided = false;
        }
        _ledger.InnMark = mark->AsString();
    }

    // Whether step `step` (from 0) of the run, a spend, was passed by, as a sequence that passes
    // spends short does when the gems shown cannot pay it: it asked nothing. Only then.
    bool IsPassedBy(int run, const std::string& output, const List<Json>& saves, int step) {
        if (!_passesSpendsShort || Contains(AfterSave(output, 2 * step), SpendAsked)) return false;
        const int shown = static_cast<int>(saves[2 * step + 1].At("HardCurrency").AsNumber());
        if (shown >= ChestGems)
            Problem(Format("run {0}: a chest's purchase asked nothing while the device showed {1} "
                           "gems",
                           run, shown));
        if (!_isSpendPassedBy) ++_sequencesPassingASpend;
        _isSpendPassedBy = true;
        return true;
    }

    // What printed between the save numbered `save` (from 0) and the next one.
    static std::string AfterSave(const std::string& output, int save) {
        std::string text;
        int saves = 0;
        for (const std::string& line : Split(output, '\n')) {
            if (line.starts_with("{") && line.ends_with("}"))
                ++saves;
            else if (saves == save + 1)
                text += line + "\n";
        }
        return text;
    }

    // The gems of the day that step `step` of the run took: the shop's free row said they were not
    // taken yet before its tap, and what they gave after it.
    static int DailyGemsTaken(const std::string& output, int step) {
        static const std::regex taken(R"re(Taken today:\s*(?:<[^>]*>\s*)?([0-9]+))re");
        if (std::regex_search(AfterSave(output, 2 * step), taken)) return 0;
        const std::string after = AfterSave(output, 2 * step + 1);
        std::smatch match;
        if (!std::regex_search(after, match, taken)) return 0;
        return static_cast<int>(ParseInt(match[1].str()).value_or(0));
    }

    static std::string LastLine(const std::string& log) {
        const auto at = log.rfind("harthold-drive: ");
        return at == std::string::npos ? "no failed command"
                                       : log.substr(at, log.find('\n', at) - at);
    }

    // What a run's device gave back of spends whose linked player it can no longer reach.
    void CountGivenBack(const std::string& log) {
        static const std::regex givenBack(R"(are given back: ([0-9]+) gems)");
        bool isMet = false;
        for (std::sregex_iterator it(log.begin(), log.end(), givenBack), end; it != end; ++it) {
            _ledger.GivenBack += static_cast<int>(ParseInt((*it)[1].str()).value_or(0));
            isMet = true;
        }
        if (isMet) ++_spendsGivenBack;
    }

    // A start that found a sign-out or a clear left half done by a kill finishes it first.
    void CountLeavesFinished(const std::string& log) {
        if (Contains(log, "was left unfinished by the run before")) ++_leavesFinished;
    }

    // The moves of a sign-out, a switch or a deletion that left a linked player, by id (see
    // `LeavingMovesIn`).
    void KeepSignOutMoves(Folder& device, const std::string& log, bool isKilled) {
        const std::set<std::string> moves = LeavingMovesIn(log, device.SignOutMovesUnsent);
        {
            const std::lock_guard lock(_mutex);
            _signOutMoves.insert(moves.begin(), moves.end());
        }
        // A run that ended by itself sent what it announced.
        if (!isKilled) device.SignOutMovesUnsent.Clear();
    }

    void Count(const Deed& step, int deviceIndex, bool isOutOfReach) {
        switch (step.What) {
        case Act::Buy: _ledger.Bought += PackGems; break;
        case Act::Earn: _ledger.Earned += step.Gems; break;
        case Act::Spend: {
            _ledger.Spent += ChestGems;
            ++_ledger.Chests;
            _devices[deviceIndex].Chests.Given(ChestShards);
            // The other device spent out of reach, and the backend has not had it yet: this spend,
            // in reach or not, may take the same gems. So may this one out of reach, after the
            // other device spent since this one last saw the backend's balance.
            Folder& device = _devices[deviceIndex];
            Folder& other = _devices[1 - deviceIndex];
            const bool isSameGems =
                other.SpendsOutOfReach > 0 || (isOutOfReach && device.IsOtherSpendUnseen);
            if (isSameGems && !_ledger.MetSameGemsSpent) {
                _ledger.MetSameGemsSpent = true;
                ++_sameGemsSpent;
            }
            if (isOutOfReach && other.SpendsOutOfReach > 0 && !_ledger.MetSameGemsSpentBothOut) {
                _ledger.MetSameGemsSpentBothOut = true;
                ++_sameGemsSpentBothOut;
            }
            if (isOutOfReach) ++device.SpendsOutOfReach;
            other.IsOtherSpendUnseen = true;
            break;
        }
        case Act::ClaimPass:
            // Once for the player: a claim that the game offers again has been paid.
            if (_ledger.IsPassClaimed && _devices[deviceIndex].IsInnDamaged) {
                ++_ledger.PassChestsAgain;
                _devices[deviceIndex].Chests.Forget();
            }
            if (!_ledger.IsPassClaimed) {
                _ledger.Earned += SeasonPass().Gems;
                // After a claim that a kill left undecided, this one may give nothing.
                if (_ledger.IsPassUndecided)
                    _devices[deviceIndex].Chests.Forget();
                else
                    _devices[deviceIndex].Chests.Given(SeasonPass().Shards);
            }
            _ledger.IsPassClaimed = true;
            break;
        case Act::ClaimDaily: {
            // Taken again within the day, after a kill lost the claim, they are the same gems. The
            // claim comes a little after the clock was read, and the pauses move it on by whole
            // hours from the backend's, which shows a whole hour.
            std::optional<DateTime>& last = _devices[deviceIndex].DailyGemsDay;
            const DateTime day = (DeviceClock()->UtcNow() + TimeSpan::FromHours(step.Hours) +
                                  TimeSpan::FromMinutes(1))
                                     .Date();
            if (step.Gems > 0 && (!last || day > *last)) {
                _ledger.Earned += step.Gems;
                last = day;
            }
            break;
        }
        case Act::SignOut:
        case Act::SignIn:
        case Act::Away:
        case Act::ClearProgress: break;
        }
    }

    // Written at once, as the backend writes what it changes: a restart of the backend reads its
    // files again, and would otherwise bring back what the accounts held before.
    void AcceptLogins() {
        (*_backend)->Change([&](StandIn::Store& store) {
            for (StandIn::Account& user : store.AccountBook.Users)
                if (const std::string* hash = _hashes.Find(user.UserId)) user.PasswordHash = *hash;
            store.SaveAccounts();
        });
        _hashes.Clear();
    }

    // Every device plays untroubled, starts nine hours apart, each until nothing is left on its
    // way to or from the backend: no more once a round of starts found every device as the round
    // before and none kept a refused login aside, nor one in doubt. A login first refused at the
    // first of them is given up at the fourth, and what it moves reaches the other device's account
    // after that device's fourth start: the fifth shows it. A login given up for its refusals while
    // a linked player waits with it is in doubt: that player's share stays until the login is
    // asked again at two later starts at least six hours apart, and moves only if it is still
    // refused, so a give-up at the fourth start is settled at the sixth and shown at the seventh.
    // One given up while another is in doubt waits in line and is asked in its turn, two rounds
    // after the one before it. At most twelve rounds. Then what must hold is checked.
    void Settle(bool isShared) {
        AcceptLogins();
        struct Seen {
            // The account it uses, and its own, which holds what a link left behind.
            std::string Login;
            std::string Own;
            int Gems = 0;
            int Shards = 0;
            bool operator==(const Seen&) const = default;
        };
        List<Seen> seen;
        const Shards shards;
        const auto began = Clock::now();
        int rounds = 0;
        for (int round = 0; round < 12; ++round) {
            ++rounds;
            const List<Seen> before = std::exchange(seen, {});
            bool keepsARefusedLogin = false;
            for (int d = 0; d < (isShared ? 2 : 1); ++d) {
                const std::string script =
                    Opening(true) + "settle 150\n" + Tidy + OpenSettings + "tree\nsave\n";
                const DateTime start =
                    DeviceClock()->UtcNow() + TimeSpan::FromSeconds(static_cast<double>(_seconds));
                _seconds += 9 * 3600;
                const fs::path scratch = fs::path(_scratch->Path()) / Format("run-{0}", ++_runs);
                fs::create_directories(scratch);
                MarkCoinsExchanges(d);
                // Spends made from a balance that lied may reach the backend only now.
                _isLyingHigher = std::exchange(_devices[d].ShowsALie, false);
                DriveProcess drive(scratch.string(), _devices[d].Folder, SettingsText(), script,
                                   start, _devices[d].PlatformAccountOf(isShared));
                const DriveProcess::Run ended = drive.Wait();
                _isLyingHigher = false;
                NoteSalesConfirmed(d, ended.Log);
                CountGivenBack(ended.Log);
                CountLeavesFinished(ended.Log);
                KeepSignOutMoves(_devices[d], ended.Log, false);
                NoteWholeMoves(d, _runs, ended.Log);
                const std::string save = DriveProcess::LastSave(ended.Output);
                const std::smatch login = [&] {
                    std::smatch match;
                    std::regex_search(ended.Output, match, std::regex(R"re("UserID: ([^"]+)")re"));
                    return match;
                }();
                if (save.empty() || login.empty()) {
                    Problem(Format("the settling run of device {0} did not end well: {1}", "AB"[d],
                                   LastLine(ended.Log)));
                    return;
                }
                const Json progress = Json::Parse(save);
                if (const std::string wrong =
                        _devices[d].Chests.Started(ended.Log, shards.Of(progress));
                    !wrong.empty())
                    Problem(Format("settling, device {0} {1}", "AB"[d], wrong));
                seen.Add({AccountOf(login[1].str()), login[1].str(),
                          static_cast<int>(progress.At("HardCurrency").AsNumber()),
                          shards.Of(progress) - std::max(0, _devices[d].FirstShards)});
                // Refused now, or again at a later start: given up only after a few more. Or given
                // up with a share waiting for its verdict, which later starts ask for. Or the login
                // kept aside given up now: a login kept in doubt meanwhile, which no start asks
                // while another is kept aside as refused, is asked from the next start on.
                for (const char* refused :
                     {"Invalid login-password", "is refused again",
                      "until that login tells whether the backend lost it",
                      "given up for its refusals gave no answer", "later starts is given up"})
                    keepsARefusedLogin = keepsARefusedLogin || Contains(ended.Log, refused);
            }
            if (seen == before && !keepsARefusedLogin) break;
        }
        _endings +=
            Format("  settled in {0} rounds of starts, {1} s\n", rounds,
                   static_cast<int>(std::chrono::duration<double>(Clock::now() - began).count()));

        const Map<std::string, int> balances = Balances();
        int held = 0;
        List<std::string> counted;
        std::string sides;
        for (int d = 0; d < seen.Count(); ++d) {
            const int* balance = balances.Find(seen[d].Login);
            sides +=
                Format("device {0}: {1} gems on {2} ({3} on the backend), {4} shards; ", "AB"[d],
                       seen[d].Gems, seen[d].Login, balance ? *balance : -1, seen[d].Shards);
            if (!balance) {
                Problem(Format("device {0} uses {1}, which the backend does not know", "AB"[d],
                               seen[d].Login));
                continue;
            }
            if (*balance != seen[d].Gems)
                Problem(Format("device {0} shows {1} gems, its account holds {2}", "AB"[d],
                               seen[d].Gems, *balance));
            for (const std::string& login : {seen[d].Login, seen[d].Own}) {
                const int* gems = balances.Find(login);
                if (!gems || counted.Contains(login)) continue;
                counted.Add(login);
                held += *gems;
            }
        }
        // The account that holds the link of one of the player's platform accounts is the
        // player's as well: signing in to that platform account reaches it from either device. A
        // device that gives up a login holding the link of a platform account that it no longer
        // uses leaves the gems there, since another device may play there still; counted by no
        // device that uses another platform account now, they would read as lost.
        // So is the third login that took a link that the backend moved, as another install of the
        // player signing in there would take it, which reaches that login's gems by its own login
        // even once the link is gone from it.
        // And so is an account that the link was moved from while only the link reached it: the
        // third install reached it through the link before it took the link, as an install
        // signing in there would, and a sound one leaves it by a sign-out that takes its gems
        // along. Moved without them, they are still the player's, and no device can tell that
        // from such a sign-out.
        List<std::string> linked = LinkedLogins();
        linked.AddRange(_thirdLogins);
        linked.AddRange(_linksMovedFrom);
        for (const std::string& login : linked) {
            const int* gems = balances.Find(login);
            if (!gems || counted.Contains(login)) continue;
            counted.Add(login);
            held += *gems;
        }
        int refused = 0;
        int refusedAfterALie = 0;
        int movesRefused = 0;
        int signOutMovesRefused = 0;
        int takenAlongRefused = 0;
        Map<std::string, int> refusedMoves;
        std::set<std::string> signOutMoves;
        std::set<std::string> refusedSpends;
        std::set<std::string> afterALie;
        Map<std::string, List<std::string>> forForgotten;
        {
            const std::lock_guard lock(_mutex);
            refused = static_cast<int>(_refusedSpends.size());
            refusedAfterALie = static_cast<int>(_refusedAfterALie.size());
            refusedSpends = _refusedSpends;
            afterALie = _refusedAfterALie;
            forForgotten = _refusedForForgotten;
            refusedMoves = _refusedMoves;
            signOutMoves = _signOutMoves;
        }
        for (const auto& move : refusedMoves) {
            // Refused, the sign-out's move moved nothing, and it owes nothing: what the account
            // held stays there, out of every device's reach.
            if (signOutMoves.contains(move.Key))
                signOutMovesRefused += move.Value;
            else if (IsTakenAlongAlready(move.Key, move.Value))
                takenAlongRefused += move.Value;
            else
                movesRefused += move.Value;
        }
        if (movesRefused > 0) ++_negativeMovesRefused;
        if (signOutMovesRefused > 0) ++_signOutMovesRefused;
        if (takenAlongRefused > 0) ++_movesRefusedTakenAlong;
        std::string accounts;
        for (const auto& entry : balances) accounts += Format(" {0}: {1};", entry.Key, entry.Value);
        sides += "backend" + accounts;
        // A change that the backend said done of and never applied is the backend's loss or gift:
        // the device cannot tell it from another device's change, and shows the balance it reads.
        const Forgotten forgotten = ForgottenGems(counted);
        // A spend refused for an earn that the backend forgot: where the player lacks the earn, the
        // player keeps the spend's gems, as of any spend refused. Where the earn moved along with
        // the device's share of that account once the login was given up, the device moved its
        // share with the spend off it: the earn paid for the spend after all.
        int paidByForgotten = 0;
        int mayBePaidByForgotten = 0;
        int unexplained = 0;
        for (const std::string& id : refusedSpends) {
            const List<std::string>* earns = forForgotten.Find(id);
            if (!earns) {
                if (!afterALie.contains(id)) ++unexplained;
                continue;
            }
            if (earns->Any(
                    [&](const std::string& earn) { return forgotten.LackedEarns.contains(earn); }))
                continue;
            if (earns->Any(
                    [&](const std::string& earn) { return forgotten.MayLackEarns.contains(earn); }))
                mayBePaidByForgotten += ChestGems;
            else
                paidByForgotten += ChestGems;
        }
        const int grantedTwice = SalesGrantedTwice();
        if (grantedTwice > 0) ++_salesGrantedTwice;
        const int owed = _ledger.Bought + _ledger.Earned - _ledger.Spent + refused * ChestGems +
                         _ledger.GivenBack + movesRefused - forgotten.Lacked - paidByForgotten +
                         grantedTwice;
        const int mayBeGrantedTwice = SalesMaybeGrantedTwice(grantedTwice);
        if (mayBeGrantedTwice > 0 && held > owed) ++_salesMaybeGrantedTwice;
        if (held > owed + mayBeGrantedTwice ||
            held < owed - forgotten.MayLack - mayBePaidByForgotten)
            Problem(Format("the player holds {0} gems; bought {1}, earned {2}, spent {3} in {4} "
                           "chests, {5} of them refused, {6} gems given back, {7} of a share's "
                           "move refused (and {8} of a sign-out's move refused, {12} of a share "
                           "taken along elsewhere refused, not owed), {13} changes that the "
                           "backend said done and never applied, of which the player lacks {10} "
                           "gems (and {11} more that may have moved or not; {14} kept as a lost "
                           "account's share moved no lower than nothing; {15} of a sale on both "
                           "devices granted on another account too): {9}",
                           held, _ledger.Bought, _ledger.Earned, _ledger.Spent, _ledger.Chests,
                           refused, _ledger.GivenBack, movesRefused, signOutMovesRefused, owed,
                           forgotten.Lacked, forgotten.MayLack, takenAlongRefused,
                           forgotten.Changes, forgotten.KeptBelowNothing, grantedTwice));
        // No change of the player's reaches the stranger whom a hostile backend mixed the player up
        // with.
        if (_stranger) {
            const int* gems = balances.Find(Format("stranger-{0}", _stranger->UserId));
            if (gems && *gems != StrangerGems)
                Problem(
                    Format("the stranger holds {0} gems where they held {1}", *gems, StrangerGems));
        }
        // A balance answered higher than the account holds lets the player spend gems that are not
        // there, also out of reach in a later run: the backend refuses the spend when it comes, and
        // the device shows its balance again.
        if (refusedAfterALie > 0) ++_spendsRefusedAfterALie;
        if (unexplained > 0 && !_ledger.MetSameGemsSpent)
            Problem(Format("the backend refused {0} spends that the device let the player make",
                           unexplained));
        if (!shards.IsRead()) Problem("the economy's card ladders could not be read");
        if ((_ledger.IsPassClaimed || _ledger.PassClaimsBefore > 0) &&
            (SeasonPass().Gems <= 0 || SeasonPass().Shards <= 0))
            Problem("the season pass's rewards could not be read");
        // A device holds its own chests unless a save of the other replaced its save; the season
        // pass is claimed on one device only.
        const int most = ChestShards * _ledger.Chests +
                         (_ledger.IsPassClaimed ? SeasonPass().Shards : 0) +
                         (_ledger.PassClaimsBefore + _ledger.PassChestsAgain) * SeasonPass().Shards;
        if (!isShared && !seen.IsEmpty() && !_devices[0].IsInnDamaged && seen[0].Shards != most)
            Problem(Format("{0} chests should hold {1} shards; the device holds {2}",
                           _ledger.Chests, most, seen[0].Shards));
        for (const Seen& device : seen)
            if (device.Shards > most)
                Problem(Format("a device holds {0} shards, more than {1} chests give",
                               device.Shards, _ledger.Chests));
        if (!_problems.empty()) _problems += "  " + sides + "\n" + WhereTheGemsAre(counted);
        _summary = sides;
        if (forgotten.KeptBelowNothing > 0) {
            ++_keptBelowNothing;
            _summary += Format(" {0} gems of a spend forgotten on a lost account kept;",
                               forgotten.KeptBelowNothing);
        }
    }

    // Which sales left with both folders' stores the run's game confirmed to its store.
    void NoteSalesConfirmed(int device, const std::string& log) {
        for (auto& entry : _confirmedBy)
            if (Contains(log, "ConfirmPendingPurchase: Product: '" + std::string(PackProduct) +
                                  "', transaction '" + entry.Key + "'"))
                entry.Value.insert(device);
    }

    // The gems of the sales left with both folders' stores that both devices confirmed, which
    // the player may hold once more, beyond those that `SalesGrantedTwice` counts.
    int SalesMaybeGrantedTwice(int grantedTwice) {
        int gems = 0;
        for (const auto& entry : _confirmedBy)
            if (entry.Value.size() > 1) gems += PackGems;
        return std::max(0, gems - grantedTwice);
    }

    // The gems of the sales left with both folders' stores that accounts past the first applied
    // (see the header): each device granted the sale to the account that it played on.
    int SalesGrantedTwice() {
        if (_onBothFolders.empty()) return 0;
        Map<std::string, std::set<std::string>> appliedOn;
        (*_backend)->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                for (const StandIn::CoinsChange& change : user.CoinsChanges)
                    if (change.Status == 200 && _onBothFolders.contains(change.Id))
                        appliedOn.GetOrAdd(change.Id).insert(user.Login);
        });
        int gems = 0;
        for (const auto& entry : appliedOn)
            gems += PackGems * (static_cast<int>(entry.Value.size()) - 1);
        return gems;
    }

    // What tells a broken sequence's kind at a glance: the gems held on accounts that no device
    // counts (one that no device reaches any more), and changes that the backend applied on more
    // than one account (one change paid twice).
    std::string WhereTheGemsAre(const List<std::string>& counted) {
        std::string uncounted;
        Map<std::string, List<std::string>> appliedOn;
        (*_backend)->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users) {
                if (!counted.Contains(user.Login) && user.HardCoins != 0) {
                    // With the links that it holds, should it hold any.
                    std::string links;
                    for (const StandIn::ProviderLink& link : user.Providers)
                        links += (links.empty() ? " (linked to " : ", ") + link.ProviderId;
                    uncounted += Format(" {0}: {1}{2};", user.Login, user.HardCoins,
                                        links.empty() ? links : links + ")");
                }
                for (const StandIn::CoinsChange& change : user.CoinsChanges)
                    if (change.Status == 200) appliedOn.GetOrAdd(change.Id).Add(user.Login);
            }
        });
        std::string twice;
        for (const auto& entry : appliedOn)
            if (entry.Value.Count() > 1)
                twice += Format(" {0} on {1};", entry.Key, Join(entry.Value, ", "));
        std::string text;
        if (!uncounted.empty())
            text += "  held on accounts that no device counts (one given up has moved what it held "
                    "as far as the device knew):" +
                    uncounted + "\n";
        if (!twice.empty()) text += "  one change applied on more than one account:" + twice + "\n";
        return text;
    }

    std::string SettingsText() const {
        return Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1},
                          "StoreTestMode": true}})",
                      Json(StandInBackend::ApiMap(_proxy->Url())).ToString(),
                      Json(Settings.BackendTokenScope).ToString());
    }

    static List<Json> SavesIn(const std::string& output) {
        List<Json> saves;
        for (const std::string& line : Split(output, '\n')) {
            if (!line.starts_with("{") || !line.ends_with("}")) continue;
            try {
                saves.Add(Json::Parse(line));
            } catch (const std::exception&) {
            }
        }
        return saves;
    }

    static std::string Tail(const std::string& log) {
        return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
    }

private:
    std::string _summary;
    std::unique_ptr<StandInBackend> _backend;
    std::unique_ptr<LoopbackProxy> _proxy;
    std::unique_ptr<TemporaryFolder> _scratch;
    std::vector<Folder> _devices;
    Ledger _ledger;
    Map<std::int64_t, std::string> _hashes;
    std::mutex _mutex;
    // Every request of the gems that reached the backend and its answer, by run, for the folder
    // of a sequence that broke.
    std::string _coinsExchanges;
    std::set<std::string> _refusedSpends;
    // Of them, those refused while a balance answered higher than the truth was shown; and the
    // sequences that met one.
    std::set<std::string> _refusedAfterALie;
    int _spendsRefusedAfterALie = 0;
    // Of them, those that an earn forgotten before them on that account would have paid for, with
    // the ids of those earns.
    Map<std::string, List<std::string>> _refusedForForgotten;
    // A run is being played whose backend answers a balance higher than it holds, from the moment
    // it is set to until the run ends, or one of a device that may still show such a balance.
    std::atomic<bool> _isLyingHigher = false;
    // The stranger of `TheStranger`, once made; the changes that the backend forgot, by id, with
    // the login they were forgotten on and their gems; whether the run's first change is still to
    // be forgotten; the latest balance answered, and every copy of the progress answered, of the
    // sequence.
    std::optional<Stranger> _stranger;
    Map<std::string, std::pair<std::string, int>> _forgottenChanges;
    // Of each change forgotten, and of each clear of the progress done, the device and the run.
    Map<std::string, std::pair<int, int>> _forgottenIn;
    std::pair<int, int> _forgettingIn;
    // Of each change forgotten, what became of the account that it was forgotten on, as far as the
    // device that made it knows: `By` the grant of that change's token.
    struct SinceForgotten {
        Grant By;
        // How much of the log of the change's run had been written when it was forgotten.
        std::size_t LogAt = 0;
        // A balance of that account was answered to the device since.
        bool IsRead = false;
        // See `NoteWholeMoves`.
        bool MayMoveWhole = false;
        // The device's share of that account left as read (see `IsLeftAsReadWithItsLink`).
        bool IsLeftAsRead = false;
        // The account given up with no more than it held (see `IsMovedWithinWhatItHeld`), and
        // the login given up so in that run.
        bool IsMovedWithinHeld = false;
        bool IsGivenUpWithinHeld = false;
        // See `OverspentShareMovedOff`.
        int OverspentMovedOff = 0;
    };
    Map<std::string, SinceForgotten> _sinceForgotten;
    // Of each login, the run at which the part of the other devices on its account was last read
    // there, and the run of the read of the part that last moved off it (see `OthersPartsIn`).
    Map<std::string, int> _othersPartReadIn;
    Map<std::string, int> _othersPartMovedAsReadIn;
    // The installs whose own account held a link after a request of a platform account; and of
    // each account, the installs whose changes of the gems it applied.
    std::set<std::int64_t> _installsLinkingOwn;
    Map<std::int64_t, std::set<std::int64_t>> _changersOf;
    struct Cleared {
        int Device = 0;
        int Run = 0;
        // A step that changes the gems came before the clear in its run, whose first change is
        // the one forgotten.
        bool IsAfterAChange = false;
        // The clear took along what a fresh read of the account said (leaving a linked player,
        // or a login whose link the device declined), not what the device knew it to hold.
        bool TakesAlongARead = false;
    };
    List<Cleared> _clearedIn;
    std::atomic<bool> _forgetsAChange = false;
    std::string _lastBalanceAnswer;
    List<std::string> _copyAnswers;
    // The third logins that took a link that the backend moved, and the logins reached only by
    // the link that it moved from.
    List<std::string> _thirdLogins;
    List<std::string> _linksMovedFrom;
    // Shares moved as spends that the backend refused, by id: their gems, and the device that sent
    // them.
    Map<std::string, int> _refusedMoves;
    Map<std::string, int> _refusedMovesBy;
    // Every change of the gems that an account applied, once each, by the account's user, in the
    // order applied; and the sequences that met a share's refused move that owed nothing (see
    // `IsTakenAlongAlready`).
    struct Applied {
        std::string Id;
        int Device = 0;
        int Gems = 0;
        bool IsMove = false;
        int Order = 0;
    };
    Map<std::int64_t, List<Applied>> _appliedOn;
    // Of each login, what its account held as far as the changes that it applied go, once each,
    // whatever the backend forgot of them since or lost with a wipe; and of each device, the
    // logins that its requests spoke for in its run, the last one last.
    Map<std::string, int> _recordedOn;
    Map<int, List<std::string>> _spokenFor;
    // The logins that a wiped backend lost.
    std::set<std::string> _wipedLogins;
    // The device of each install's chain of tokens (see `DeviceOf`), and the one whose run marked
    // the requests last.
    Map<std::int64_t, int> _deviceOfInstall;
    int _playingDevice = 0;
    int _appliedCount = 0;
    // The login of each user that applied a change; and of each login that a device gave up with
    // no more than its account held as that device read it, the device and the count of changes
    // applied by the end of that run (see `IsTakenAlongAlready`).
    Map<std::int64_t, std::string> _loginOfUser;
    Map<std::string, std::pair<int, int>> _givenUpWithinReadBy;
    int _movesRefusedTakenAlong = 0;
    // Sequences where the player kept gems of a spend forgotten on a lost account (see
    // `Forgotten::KeptBelowNothing`).
    int _keptBelowNothing = 0;
    // Sequences that met one.
    int _negativeMovesRefused = 0;
    // Of them, by id, the moves of a sign-out's (see `KeepSignOutMoves`), and the sequences that
    // had one refused.
    std::set<std::string> _signOutMoves;
    int _signOutMovesRefused = 0;
    std::int64_t _seconds = 0;
    int _runs = 0;
    int _sameGemsSpent = 0;
    int _sameGemsSpentBothOut = 0;
    int _questionsKilled = 0;
    // When the proxy handed the game the answer of the run's first sign-up; and the runs killed
    // after one.
    std::optional<Clock::time_point> _signUpAnsweredAt;
    int _signUpsKilled = 0;
    // The transactions of the sales left unwritten, as a store names them: one of its own each.
    struct SaleIds {
        std::mt19937_64 Draw{std::random_device()()};
        std::string Next() {
            std::string id;
            for (int part : {8, 4, 4, 4, 12}) {
                if (!id.empty()) id += '-';
                for (int i = 0; i < part; ++i) id += "0123456789abcdef"[Draw() % 16];
            }
            return id;
        }
    } _saleIds;
    // The last sale that the model left with each folder's store, by the folder.
    Map<std::string, Json> _lastSales;
    // The change ids of the sales left with both folders' stores, and the sequences where two
    // accounts applied one.
    std::set<std::string> _onBothFolders;
    int _salesGrantedTwice = 0;
    // Sequences where the player held more by such a sale that both devices' stores confirmed,
    // one grant moved with a share (see `SalesMaybeGrantedTwice`).
    int _salesMaybeGrantedTwice = 0;
    // Of each such sale, by its transaction, the devices whose store was told that the game
    // granted it.
    Map<std::string, std::set<int>> _confirmedBy;
    // Runs in which a device gave spends back.
    int _spendsGivenBack = 0;
    List<std::string> _broken;
    std::string _problems;
    // Why runs stopped before their last step.
    std::string _endings;
    bool _isUndecided = false;
    // Of the sequence played, see `Sequence::PassesSpendsShort`; whether it passed a spend by, and
    // the sequences that did.
    bool _passesSpendsShort = false;
    bool _isSpendPassedBy = false;
    // Of the sequence played: two folders of one player.
    bool _isShared = false;
    int _sequencesPassingASpend = 0;
    int _runsClosingANotice = 0;
    // Damages that fell on the save or on its copy while the other was sound, and those that left
    // neither sound (or fell on the save in a sequence drawn without its copy).
    int _savesDamagedAlone = 0;
    int _innsDamaged = 0;
    // Runs killed within a step that changes the login (see `ChangesTheLogin`), and starts that
    // found a leave left half done and finished it.
    int _leavesKilled = 0;
    int _leavesFinished = 0;
    int _undecided = 0;
    int _stepsPlanned = 0;
    int _stepsDone = 0;
};

// The sequences that every test run plays: short ones on one device, between them a wiped
// backend, logins refused and accepted again, kills, stalls, restarts, lost, repeated and late
// answers, and three of two folders of one platform account, with a refused login, a sign-out and
// "Two saves". In 300 both devices' own logins are refused for a while, and gems that one earns
// out of reach from the linked player's go to its own account, the link's, once it holds again.
constexpr std::uint32_t SteadySeeds[] = {1, 4, 6, 10, 12, 300};
// As many runs as the sequences of HARTHOLD_LEDGER_SEEDS.
constexpr int SteadyRuns = 7;

class LedgerModelSteadyTest : public LedgerModelTest,
                              public testing::WithParamInterface<std::uint32_t> {};

TEST_P(LedgerModelSteadyTest, NoGemIsMintedOrLost) {
    const auto began = Clock::now();
    PlayAndTell(Draw(GetParam(), SteadyRuns, {.IsWide = false}),
                Format("--gtest_filter='Steady/LedgerModelSteadyTest.{0}'",
                       testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::cout << Summary(1, began);
}

INSTANTIATE_TEST_SUITE_P(Steady, LedgerModelSteadyTest, testing::ValuesIn(SteadySeeds));

// The first folder's login is refused at every start from now, as by a backend that refuses its
// logins for a day: the folder plays on a login that stands in, and the link hands it its own
// login's player, where it buys. The second folder, which plays that player through the link too,
// signs out: the link leaves the player, whom the first folder's login still reaches, so its share
// stays there for that login. The first folder's next start links the platform account to the
// login that stands in. Logins are accepted again, but the protected storage that kept the refused
// login's password is damaged: that login is given up, and the first folder moves its own share of
// it, naming its user on the account that it plays on. The second folder's share waits for that
// name, which only a sign-in there brings it.
Sequence ShareLeftBySignOutOnALoginGivenUpElsewhere(std::string name, bool isSignedInAgain) {
    const Deed buy{Act::Buy};
    const Deed spend{Act::Spend};
    Sequence sequence = Begun(true, std::move(name));
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy, buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 24});
    sequence.Runs.Add({.Device = 0, .Hours = 2});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {{Act::SignOut}, buy, {Act::Earn, 29}}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {buy, spend}});
    sequence.Runs.Add(
        {.Device = 0,
         .Steps = {spend, {Act::Earn, 3}},
         .AcceptsLogins = true,
         .Damaged = FileDamaged{.Way = Damage::OtherKind, .Name = ".harthold/secrets.bin"}});
    if (isSignedInAgain) {
        sequence.Runs.Add({.Device = 1, .Steps = {{Act::SignIn}}});
        sequence.Runs.Add({.Device = 1, .Steps = {{Act::Earn, 1}}});
    }
    return sequence;
}

// Sequences that random draws seldom meet, written out: a login refused and accepted again three
// times, refused while a change waits for its answer, across a wiped backend and while linked, a
// whole run on an empty backend in place of the player's, a balance answer that lies once between
// two true ones, and one that shows gems that a spend is then made from, also out of reach at the
// next start, the two folders of one player spending side by side, and spending the same gems
// while both are out of reach, the season pass claimed again after a kill during its claim, the
// day's free gems taken again on the next day after a pause of less than a day, a linked player's
// game paused for longer than a token serves, a linked player's change whose answer was lost before
// a sign-out elsewhere, a copy holding a purchase's record taken while the link hands over another
// player, a spend sent to a linked player that never heard its answer before the backend lost every
// account, a login that stood in and was played on by the other folder before it is given up, a
// sign-out that takes along the gems of a player whom the other folder reaches only through the
// link, also with a read that lies lower or a lost backend after it, or a clear of the progress and
// then a lost backend before the folder that signed out starts again, that player left by a switch
// to another platform account or a cleared progress, a sign-out followed by a day of refused
// logins that looks like a lost backend to the folder that signed out, a login refused by the
// token's answer alone, once, then cleared or wiped, or until it is given up while the other folder
// plays it, a stand-in cleared while the own login is kept aside as refused and then a wiped
// backend, a token renewed after a pause refused, and a hostile backend's answers: tokens and
// balances of a stranger, also read by a sign-out, changes said done and never applied, also on a
// login that stands in, stale balances and copies, a clock a day ahead, a link moved to a third
// login, the two folders killed at once, a share left with a login whose password went with a
// damaged protected storage, a sign-out on an empty backend that leaves the link that the other
// folder plays on the own login (also where that login is refused for good after it), a share left
// at a sign-out on a login that the other folder gave up since, which moves at the next sign-in,
// and a link that a stand-in took on the player's backend, unlinked while the login it stood in for
// was refused.
List<Sequence> WrittenSequences() {
    const Deed buy{Act::Buy};
    const Deed spend{Act::Spend};
    const auto earn = [](int gems) { return Deed{Act::Earn, gems}; };
    List<Sequence> written;

    Sequence sequence = Begun(false, "RefusedThreeTimes");
    sequence.Runs.Add({.Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {spend}, .AcceptsLogins = true});
    sequence.Runs.Add({.Steps = {earn(40), spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {buy}, .AcceptsLogins = true});
    sequence.Runs.Add({.Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {spend}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // The spend's answer comes after the game was killed, and then out of reach.
    sequence = Begun(false, "RefusedWhileASpendWaits");
    sequence.Runs.Add({.Steps = {buy, buy}});
    sequence.Runs.Add({.Steps = {spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 1,
                       .KillDelayMs = 300});
    sequence.Runs.Add({.Steps = {spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {spend, earn(5)}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Steps = {buy}, .AcceptsLogins = true});
    sequence.Runs.Add({.Steps = {spend}, .Fault = Trouble::DropChange, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {spend}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // A whole run reaches an empty backend in place of the player's: the login is refused there,
    // and the device plays on a login made there, which it buys 60 gems on and spends 30 of. The
    // next start reaches the player's backend again, where its login holds, and the login made
    // elsewhere is refused: the 30 left there move to the player once it is given up, and the
    // player's own gems are neither raised nor taken again.
    sequence = Begun(false, "AWholeRunOnAnEmptyBackend");
    sequence.Runs.Add({.Steps = {buy, buy}});
    sequence.Runs.Add({.Steps = {buy, spend}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Steps = {spend}});
    written.Add(std::move(sequence));

    // The other folder's login, the player's user 1, holds the link, and this folder plays that
    // player through it and buys there. A whole run then reaches an empty backend, which refuses
    // this folder's own login: the login made there is that backend's user 1, and the link is made
    // on it there, where no login holds it; this folder buys there too. Back on the player's
    // backend its own login holds again and the one made elsewhere is refused: the link hands over
    // the player's user 1 once more, which is not the account of that login. Its 60 move, and the
    // player's gems stay where they are.
    sequence = Begun(true, "AStandInOfAnEmptyBackendCarriesTheUserOfTheLinkedPlayer");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    written.Add(std::move(sequence));

    // As above, but the device spends on the empty backend while its balance answer is lost:
    // the gems it shows are still the player's that the link handed over, and the spend is made
    // from them, not from the login made there, which holds none.
    sequence = Begun(true, "ASpendOnAnEmptyBackendFromTheLinkedPlayersGems");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend},
                       .Fault = Trouble::DropBalance,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    written.Add(std::move(sequence));

    // The backend is wiped: this folder's login is kept aside as refused, and it plays on a new
    // one, which the link is made on, and buys there. A whole run then reaches an empty backend,
    // which refuses the new login too, a second refusal: the link is made there on the login made
    // there, which the device buys on. Back on the player's backend the link hands the new login
    // over again, with its gems: they were never lost, and do not move to the login made
    // elsewhere as well.
    sequence = Begun(true, "AnEmptyBackendAfterAWipeRefusesTheLoginInUse");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(14)}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));

    // The backend is wiped: this folder's login is kept aside as refused, and it plays on a new
    // one, which the link is made on, and buys there. The backend is then wiped a second time,
    // which refuses the new login too, a second refusal: its gems are lost with it, and move once.
    sequence = Begun(true, "ASecondWipeRefusesTheLoginInUse");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(14)}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));

    sequence = Begun(false, "RefusedAcrossAWipe");
    sequence.Runs.Add({.Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {buy, spend}, .Wipes = true});
    sequence.Runs.Add({.Steps = {spend}});
    sequence.Runs.Add({.Steps = {earn(12)}, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {buy, spend}, .Wipes = true});
    written.Add(std::move(sequence));

    sequence = Begun(true, "RefusedWhileLinked");
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(10), spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // Each lie comes after a purchase, and the spend after it is made from what the lie shows.
    sequence = Begun(false, "ABalanceLiesOnce");
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::BalanceHigher});
    sequence.Runs.Add({.Steps = {spend}});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::BalanceLower});
    sequence.Runs.Add({.Steps = {earn(3)}});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::BalanceNegative});
    sequence.Runs.Add({.Steps = {spend}});
    written.Add(std::move(sequence));

    // The lie comes after the first spend has emptied the account, and shows 100 gems: the next
    // spend is made from them, and the backend refuses it.
    sequence = Begun(false, "ASpendFromABalanceThatLies");
    sequence.Runs.Add({.Steps = {spend, spend, buy}, .Fault = Trouble::BalanceHigher});
    written.Add(std::move(sequence));

    // The three balances read after the spends of a run lie 100 higher, the last of them at its
    // end: the device shows 100 gems that the account lacks, and spends them out of reach at its
    // next start. The backend refuses both spends once they reach it, and the device then shows its
    // balance.
    sequence = Begun(false, "SpendsOutOfReachFromABalanceThatLied");
    sequence.Runs.Add({.Steps = {buy}});
    sequence.Runs.Add({.Steps = {spend, spend, spend}, .Fault = Trouble::BalanceHigherThrice});
    sequence.Runs.Add({.Steps = {spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // The season pass claimed and the game killed just after, then claimed again; the balances lie
    // higher three times, and once more after a pause of most of a day.
    sequence = Begun(false, "ThePassKilledAndLiesAfterAPause");
    sequence.Runs.Add({.Steps = {buy, {Act::ClaimPass}}, .KillAfter = 2});
    sequence.Runs.Add({.Steps = {{Act::ClaimPass}, spend}, .Fault = Trouble::BalanceHigherThrice});
    sequence.Runs.Add(
        {.Steps = {{.What = Act::Away, .Hours = 20}, buy, spend}, .Fault = Trouble::BalanceHigher});
    written.Add(std::move(sequence));

    // The account holds 97 gems when both spend two chests at once.
    sequence = Begun(true, "TwoFoldersSpendAtOnce");
    sequence.Runs.Add({.Device = 0, .Steps = {spend, spend}, .WithNext = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .WithNext = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .WithNext = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, earn(4)}});
    written.Add(std::move(sequence));

    // Both folders have seen the account hold 100 gems or so, and spend two chests each out of
    // reach, neither knowing of the other's spends, as the backend's rules leave it: back in reach,
    // the first's two spends are paid, the second's first takes 30 of the 40 left, and its second
    // is refused, its chest kept, and that folder then shows the backend's balance.
    sequence = Begun(true, "TwoFoldersSpendTheSameGemsOutOfReach");
    sequence.Runs.Add({.Device = 0, .Steps = {earn(3)}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // The first folder spends a chest out of reach from the 37 gems that it saw, and its next run
    // reaches an empty backend in the player's backend's place, where that spend waits for the
    // player's account. The second folder, which never learnt of it, spends three chests of the 97
    // that the account holds: back on the player's backend, the first folder's spend finds 7 gems
    // there and is refused, as when both spend out of reach.
    sequence = Begun(true, "ASpendOutOfReachWaitsThroughARunOnAnEmptyBackend");
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {{.What = Act::Away, .Hours = 1}}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // As above, but the first folder's next run has its login refused by the token's answer alone:
    // it plays on a login made anew and shows the player's gems, which the link hands over, less
    // its spend, which waits for the refused login.
    sequence = Begun(true, "ASpendOutOfReachWaitsThroughARunWithItsLoginRefused");
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{.What = Act::Away, .Hours = 1}},
                       .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // Killed while the season pass is claimed: the gems of its first rewards have reached the
    // ledger, the progress that holds the claim has not reached the disk, and the next start
    // offers every reward again.
    sequence = Begun(false, "ThePassKilledWhileClaimed");
    sequence.Runs.Add(
        {.Steps = {buy, {Act::ClaimPass}}, .KillAfter = 1, .KillsInStep = true, .KillDelayMs = 0});
    sequence.Runs.Add({.Steps = {{Act::ClaimPass}, spend}});
    written.Add(std::move(sequence));

    // Killed while the season pass is claimed on the account that stands in for a refused login:
    // the ledger holds the pass's earns for that account, and the progress still holds their
    // records. At the next start the refused login holds again, and the account that stood in is
    // given up, its gems with the earns moving to it; the records, handed to the ledger after
    // that, must not pay the same gems a second time.
    sequence = Begun(false, "ThePassKilledWhileARefusedLoginsAccountHoldsIt");
    sequence.Runs.Add({.Hours = 3,
                       .ClockBackHours = 41,
                       .Steps = {{Act::ClaimPass}, earn(33), spend, earn(3)},
                       .KillAfter = 0,
                       .KillsInStep = true,
                       .KillDelayMs = 20,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Hours = 22, .Steps = {{Act::ClaimPass}, spend}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // The day's free gems taken at noon on the backend's clock, and again after a pause of 21 hours
    // in a later run: it is another day then, and they are paid again.
    sequence = Begun(false, "TheDailyGemsOfTheNextDayAfterAPause");
    sequence.Runs.Add({.Steps = {{Act::ClaimDaily}}});
    sequence.Runs.Add({.Steps = {{.What = Act::Away, .Hours = 21}, {Act::ClaimDaily}, spend}});
    written.Add(std::move(sequence));

    // The game of a linked player is paused for half a day, and its token runs out meanwhile: the
    // one that follows must speak for the linked player again, whose gems the device shows and
    // books the spend and the earn for, and not for the install's own login.
    sequence = Begun(true, "APauseWhileLinked");
    sequence.Runs.Add({.Device = 1, .Steps = {{.What = Act::Away, .Hours = 12}, spend, earn(3)}});
    written.Add(std::move(sequence));

    // A change made for the linked player reaches the backend, its answer is lost and the game
    // killed; before the device asks again, the other folder's sign-out unlinks the platform
    // account. The change may have been carried out, so it stays that player's: a purchase is not
    // made again on the device's own account, and a spend that was paid is not given back.
    const Deed signOut{Act::SignOut};
    sequence = Begun(true, "ALostAnswerThenASignOutElsewhere");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 300});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));
    sequence = Begun(true, "ALostSpendThenASignOutElsewhere");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 300});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // The second folder buys gems for the linked player and signs out, and the copy that it left
    // with that player still holds the purchase's record; at its next start the platform account
    // links to its own login. The first folder takes the linked player's copy while the link hands
    // it the second folder's account: the purchase was the copy's account's, and reaches no other.
    sequence = Begun(true, "ACopysRecordWhileTheLinkHandsOverAnother");
    sequence.Runs.Add(
        {.Device = 1, .Steps = {spend, buy, signOut}, .Fault = Trouble::BalanceLower});
    sequence.Runs.Add({.Device = 1, .Hours = 23, .Steps = {buy}});
    written.Add(std::move(sequence));

    // The second folder signs out, which frees the platform account's link, and is killed. The
    // first folder, its own login refused, plays on a login that stands in and links the platform
    // account to it. The second folder is handed that login's player and spends from its gems;
    // killed just after the spend went, it never hears the answer, which comes after the game gave
    // it up. The backend then loses every account: each folder moves its own share of the lost
    // player once the other has named it, and the spend, carried out there or not, moves with the
    // second folder's.
    const Deed signIn{Act::SignIn};
    const Deed daily{Act::ClaimDaily};
    sequence = Begun(true, "ASpendSentToALinkedPlayerThenAWipe");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 1,
                       .Steps = {signOut, spend, signIn},
                       .Fault = Trouble::LateChange,
                       .KillAfter = 1,
                       .KillDelayMs = 99});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, earn(1)},
                       .Fault = Trouble::BalanceNegative,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, daily},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 1,
                       .KillDelayMs = 22,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, {.What = Act::Away, .Hours = 26}, signOut},
                       .Fault = Trouble::RepeatChange,
                       .AcceptsLogins = true,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend, spend, {.What = Act::Away, .Hours = 16}, buy},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {signOut, spend, spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The first folder's own login is refused, and it plays on a login that stands in. The second
    // folder, handed that login's player, spends from its gems and earns 23 there, and signs out,
    // which leaves the stand-in reached by the first folder's own login alone. When the refused
    // login holds again, the first folder gives the stand-in up: what moves is what its account
    // holds then, read through the stand-in's own login, not what the first folder last read.
    sequence = Begun(true, "AStandInPlayedElsewhereThenGivenUp");
    sequence.Runs.Add(
        {.Device = 0, .Hours = 3, .Steps = {signOut, spend, buy}, .Fault = Trouble::BalanceLower});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, {.What = Act::Away, .Hours = 8}},
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 1,
                       .ClockBackHours = 30,
                       .Steps = {spend},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 311,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, earn(26)},
                       .Fault = Trouble::AnswerAfterGivingUp});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 26,
                       .Steps = {earn(23), signOut},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 2,
                       .KillDelayMs = 99});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend},
                       .Fault = Trouble::OutOfReach,
                       .KillAfter = 1,
                       .KillDelayMs = 96});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 30,
                       .Steps = {signIn, spend, buy},
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The first folder's own login is refused, and its sign-out frees the platform account's link,
    // which its next start gives to the login that stands in. The second folder is handed that
    // login's player and spends there. Once its own login holds again, the first folder gives the
    // stand-in up, keeps its share of it with the link, and plays on it. The second folder's
    // sign-out then leaves that player out of every login's reach, and takes its gems along to its
    // own account: they have moved, and the first folder's share of them must not move again.
    const auto reachedOnlyByTheLink = [&](const char* name) {
        Sequence begun = Begun(true, name);
        begun.Runs.Add({.Device = 0, .Steps = {signOut}, .RefusesLogins = true});
        begun.Runs.Add({.Device = 0, .Steps = {buy}});
        begun.Runs.Add({.Device = 1, .Steps = {spend}, .AcceptsLogins = true});
        begun.Runs.Add({.Device = 0, .Steps = {earn(5)}});
        return begun;
    };
    sequence = reachedOnlyByTheLink("ASignOutTakesAlongAShareKeptWithTheLink");
    sequence.Runs.Add({.Device = 1, .Steps = {signOut}});
    written.Add(std::move(sequence));

    // The same sign-out reads the balance that it takes along 10 lower than the account holds:
    // what is left there must reach the player too.
    sequence = reachedOnlyByTheLink("ASignOutReadsWhatItTakesAlongLower");
    sequence.Runs.Add({.Device = 1, .Steps = {signOut}, .Fault = Trouble::SignOutBalanceLower});
    written.Add(std::move(sequence));

    // The first folder's own login is refused again, and it buys for that player through the login
    // that stands in. The second folder's sign-out takes the gems along, and then the backend loses
    // every account: at the first folder's next start both its logins are refused, and the link,
    // which no longer hands the player over, answers for a new one. A sign-out or the lost backend:
    // the stand-in's verdict tells the first folder, lost here, and it moves its share, while the
    // second folder, whose own login was lost with the rest, moves only its own: less than nothing,
    // since it spent from the first folder's gems there, so a spend, which its new account, holding
    // nothing, refuses (the case of a device that spent beyond what it put there, as above). Taken
    // for nothing, its share let the first folder's whole share move on top of the 30 it spent.
    sequence = reachedOnlyByTheLink("ASignOutTakesAlongAMarkedShareAndThenTheBackendIsLost");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {signOut}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Wipes = true});
    written.Add(std::move(sequence));
    // The same, but the second folder clears its progress right after the sign-out, and the backend
    // loses every account before that folder starts again. Its next start signs up anew and cannot
    // tell the wipe: the gems that it carried to its cleared login for the first folder wait until
    // that login is asked at a later start. Lost, they are the first folder's to move, which its
    // stand-in's verdict does; moved by both folders, the player would have them twice.
    sequence = reachedOnlyByTheLink("ASignOutTakesAlongAMarkedShareThenAClearAndAWipe");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add(
        {.Device = 1, .Steps = {signOut, {Act::ClearProgress}}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Wipes = true});
    written.Add(std::move(sequence));

    // The second folder signs out, which unlinks the player that the first folder's own login
    // holds, and then every login is refused for more than a day, over three starts, while it
    // signs in again: its own login of the time it last played that player is given up for its
    // refusals. That player was not lost with it: the first folder's login still holds it, with
    // the second folder's purchases. Once logins hold again, the login given up holds as well, and
    // the second folder's share of that player stays there.
    sequence = Begun(true, "ASignOutThenEveryLoginRefusedForADay");
    sequence.Runs.Add(
        {.Device = 1, .Hours = 3, .Steps = {earn(40), buy, signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy, spend, spend, daily},
                       .Fault = Trouble::BalanceLower,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 25,
                       .Steps = {buy},
                       .Fault = Trouble::BalanceHigherThrice,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {{.What = Act::Away, .Hours = 22}, signIn, spend, spend},
                       .Fault = Trouble::AnswerAfterGivingUp});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 3, .Steps = {buy, spend}, .Fault = Trouble::AnswerAfterGivingUp});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {daily, signOut, buy},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 21, .Steps = {spend, buy, earn(9)}});
    written.Add(std::move(sequence));

    // The second folder leaves that player otherwise: it switches to another platform account,
    // and switches back at its next start.
    sequence = reachedOnlyByTheLink("ASwitchToAnotherPlatformAccountAndBack");
    sequence.Runs.Add({.Device = 1, .Steps = {earn(3)}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .SwitchesAccount = true});
    written.Add(std::move(sequence));
    // Or it clears its progress, which deletes the platform account's link wherever it is and
    // forgets its login: what that login held as far as the device knew moves at its next start,
    // and no more.
    sequence = reachedOnlyByTheLink("TheProgressClearedWhileLinked");
    sequence.Runs.Add({.Device = 1, .Steps = {earn(3), {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    written.Add(std::move(sequence));
    // The first folder's login is refused, and the platform account's link, freed by the second
    // folder's sign-out, is made on the login that stands in, where the first folder buys 60. The
    // second folder, its logins held again, spends 30 of them there through the link and signs
    // out, and its own stand-in takes the link. Refused again, the first folder's stand-in is
    // refused too and given up as a second refusal as the link hands that other login over, its
    // balance not read: its 60 may have been lost with the backend, or still be there less the 30
    // spent. What moves is what the account holds, once a later start tells which it was; moved
    // whole, the 30 spent would be the player's again (a seed of the model test).
    sequence = Begun(true, "ASecondRefusalMovesWhatItsAccountHoldsAfterASpendThroughTheLink");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, signOut},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 82});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, buy, earn(26), {Act::ClearProgress}},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 80});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, spend, spend},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false,
                       .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {earn(15), signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 20,
                       .Steps = {spend, signIn, earn(1)},
                       .Fault = Trouble::RepeatChange,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 1,
                       .Steps = {buy},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 28,
                       .Steps = {spend, signOut, buy},
                       .Fault = Trouble::DropBalance,
                       .KillAfter = 2,
                       .KillDelayMs = 15,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(19), spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.604,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy, spend, buy}, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // One device, no platform account: its login is refused, and the login that stands in gets 60
    // gems, 30 of them spent. When the refused login holds again, the stand-in's balance, read to
    // give it up, is answered with a stranger's 90 at every read. No other device can have put gems
    // on an account that only this install reaches: only its 30 move, never 60 more as another
    // device's (a seed of the model test).
    sequence = Begun(false, "AStandInPlayedHereOnlyReadAsAStrangersBalanceAsItIsGivenUp");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend},
                       .Fault = Trouble::BalanceOfAStranger,
                       .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // Two folders: the second one's own login is refused, and the login that stands in for it is
    // handed the first folder's player by the platform account's link, so the link is that
    // player's and never the stand-in's. When the refused login holds again, the stand-in's
    // balance, read to give it up, is answered with a stranger's 90 at every read: no other device
    // can have put gems on it, and none moves as theirs (88100034 of the model test).
    sequence = Begun(true, "AStandInHandedThePlayerOverReadAsAStrangersBalanceAsItIsGivenUp");
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {spend, buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, spend},
                       .Fault = Trouble::BalanceOfAStranger,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend}});
    written.Add(std::move(sequence));

    // The first folder's own login holds the platform account's link, and the second folder plays
    // that player through it. The second folder switches to another platform account, whose new
    // link hands the same player over, so the first platform account's link leaves that account.
    // The first folder then clears its progress out of reach, its link deleted nowhere: at its next
    // start the first platform account's link is made on its new login, and hands nothing over.
    // The second folder still plays the old account with the gems that the first put there, which
    // must not move to the new login as well; only what never reached the account moves.
    sequence = Begun(true, "AClearOutOfReachAfterTheOtherFolderSwitchedItsPlatformAccount");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, buy, spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .SwitchesAccount = true});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {buy, spend, {Act::ClearProgress}}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(4)}});
    written.Add(std::move(sequence));

    // The first folder's own login is the player that the second folder plays through the link.
    // While that login is refused, the link hands the player over to the login standing in, and
    // the first folder keeps its own save, declining the link there for good. Its login holds
    // again and it plays there, and then it clears its progress, with no link of its own to
    // delete: the second folder still plays the old account through the link, with the gems that
    // the first folder put there, which must not move to its new login as well.
    sequence = Begun(true, "TheProgressClearedWhereTheLinkWasDeclined");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    written.Add(std::move(sequence));

    // The same decline, but the first folder's own login stays refused for more than a day, over
    // four starts, and is given up for its refusals. The link that it declined answered for that
    // login's own account while it was refused, and the backend keeps a declined link: the second
    // folder still plays those gems through it, and they must not move to the login in use too.
    sequence = Begun(true, "ALoginGivenUpForItsRefusalsWhereItsLinkWasDeclined");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(3)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(2)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(1)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true, .KeepsCloud = false});
    written.Add(std::move(sequence));
    // The same, but the backend loses every account a day after the link handed that account
    // over: the login that stood in is lost with it, and the link tells nothing any more. The
    // refused login's gems move at its give-up, as any lost login's do.
    sequence = Begun(true, "ALoginGivenUpForItsRefusalsAfterItsDeclinedLinkWasLost");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(3)}, .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 24, .Steps = {earn(2)}, .Wipes = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(1)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // As the first of the two above, but once the refused login was given up with its gems kept at
    // the declined link, the login that the link handed its account to, in use since, is refused in
    // turn by the token's answer alone at four starts over more than a day, and given up: what a
    // wiped backend would show too. This backend keeps every account all along, and the second
    // folder still spends the given-up login's gems through the link: they must not move.
    sequence = Begun(true, "TheLoginThatTheDeclinedLinkHandedTheAccountToRefusedInTurn");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(3)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(2)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(1)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(4)},
                       .Fault = Trouble::FirstLoginRefused,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    for (const int gems : {3, 2, 1})
        sequence.Runs.Add({.Device = 0,
                           .Hours = 24,
                           .Steps = {earn(gems)},
                           .Fault = Trouble::FirstLoginRefused,
                           .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The first folder's own login is lost with a wiped backend, and the login that it signs up to
    // stand in takes the link of its platform account. At the next start every login is refused,
    // and the stand-in, refused too, is dropped as a second refusal as the folder switches its
    // platform account. The second folder, handed the stand-in's account over by the link, earns
    // there and signs out, which takes the link off it. Once the stand-in holds again no device
    // reaches its account, and what both folders put there must move.
    sequence = Begun(true, "ASecondRefusalHoldsOnceTheOtherFolderLeftItsAccountThroughTheLink");
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {earn(10)}, .Wipes = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {earn(2)},
                       .RefusesLogins = true,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {earn(28)}});
    sequence.Runs.Add({.Device = 1, .Hours = 20, .Steps = {signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(4)}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(3)}});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}});
    written.Add(std::move(sequence));

    // The second folder's own login is refused from a run on, kept aside, and a login signed up
    // to stand in reads the player's user 1 through the link; the folder then clears its progress,
    // forgetting the stand-in while the own login is still kept aside. The backend is wiped, user
    // 1 with it, before the first folder's next run. The login that the second folder signs up
    // next was made after the wipe: its holding tells nothing of user 1, and the share read
    // through the forgotten stand-in must still move once that login is found lost.
    sequence = Begun(true, "AStandInClearedWhileTheOwnLoginIsRefusedIsLostWithAWipe");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .ClockBackHours = 41,
                       .Steps = {spend, signOut},
                       .Fault = Trouble::DropBalance,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(12), spend, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 28,
                       .Steps = {earn(30)},
                       .AcceptsLogins = true,
                       .Wipes = true,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {earn(32), {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {earn(35), spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // A whole run of the first folder reaches an empty backend, which refuses its own login, the
    // player's user 1: the login made there to stand in is that backend's user 1. At its next
    // start the player's backend refuses every login for a while, the stand-in with the own one,
    // and the stand-in is given up at once as a second refusal. Its user 1 is not the player's,
    // which the second folder left its gems on; named as given up, they moved while the player's
    // account still held them.
    sequence = Begun(true, "AStandInOfAnEmptyBackendRefusedWithTheOwnLogin");
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {earn(36), spend, spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 26, .ClockBackHours = 12, .Steps = {spend, spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {signOut, buy, buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .ClockBackHours = 40,
                       .Steps = {buy, spend},
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {signIn, earn(14)}});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {spend}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 30,
                       .Steps = {buy, buy, daily, buy},
                       .Fault = Trouble::DropBalance,
                       .RefusesLogins = true});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 2, .Steps = {signOut, earn(23), spend}, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The second folder plays the player's user 1 through the link and puts gems there, and then
    // switches its platform account. The backend is wiped, and that folder's next run reaches an
    // empty backend, where the login made to stand in for its refused one is that backend's user
    // 1. Given up later, the stand-in took the share of the player's user 1, read before it was
    // made, for its own account reached through a link, and kept it there for ever, lost with
    // the wiped account.
    sequence = Begun(true, "APlayerReadBeforeAStandInWasMadeIsNotItsAccount");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 30,
                       .Steps = {{.What = Act::Away, .Hours = 21}, buy, earn(28)},
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 27,
                       .Steps = {earn(18), earn(18), earn(3)},
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {signOut, {.What = Act::Away, .Hours = 6}, spend},
                       .Wipes = true,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 20,
                       .ClockBackHours = 30,
                       .Steps = {spend, buy, {.What = Act::Away, .Hours = 7}},
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Fault = Trouble::DropBalance});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .ClockBackHours = 17,
                       .Steps = {buy, buy, buy, {.What = Act::Away, .Hours = 9}},
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy, {.What = Act::Away, .Hours = 10}},
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, {.What = Act::Away, .Hours = 28}},
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The second folder plays the first's player through the link, user 1. For a run an empty
    // backend answers in the player's backend's place, with the second folder's clock set back a
    // day and more: its own login is refused, and the login made to stand in is that backend's user
    // 1, which the link is made to. It buys there, and its balance is answered 100 higher. Back on
    // the player's backend the stand-in is refused and given up: what moves is the pack bought
    // there. Taken for the player read before it was made (the clock said the read came after), the
    // stand-in's share held this folder's share of the player too, and the move, bounded only by
    // the lie, minted 100.
    sequence = Begun(true, "AStandInMadeWithTheClockSetBackIsNotThePlayerReadBefore");
    sequence.Runs.Add({.Device = 1, .Hours = 1, .Steps = {buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .ClockBackHours = 33,
                       .Steps = {buy},
                       .Fault = Trouble::BalanceHigherThrice,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Hours = 23, .Steps = {buy}, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The first folder keeps its own save while its login is refused, and the kill comes only
    // after that answer: it declined the link. Back on its old login it buys there and clears its
    // progress, while the second folder still plays that account through the link and adds its
    // own gems there. Then the backend is wiped, and the first folder starts on a new login: what
    // it had put on the old account must have left it at the clear, since no device reaches that
    // account any more to move it. The second folder signs out meanwhile, and in again after the
    // wipe.
    sequence = Begun(true, "TheProgressClearedWhereTheLinkWasDeclinedThenAWipe");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, buy},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 350,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.234,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy, {Act::ClearProgress}},
                       .Fault = Trouble::LateChange});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, earn(28)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {earn(12), signOut},
                       .Fault = Trouble::DropChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {signIn, spend, spend, earn(10)},
                       .Wipes = true,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy, buy},
                       .Fault = Trouble::RepeatChange,
                       .KillAfter = 0,
                       .KillDelayMs = 51,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(27)},
                       .Fault = Trouble::RepeatChange,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend, spend}});
    written.Add(std::move(sequence));

    // The first folder switches to another platform account, whose link is made on its own login,
    // and spends three times out of reach. At the next start its login is refused, and the link
    // hands over that login's own account, which the three spends have not reached yet: the device
    // shows what it holds less them, and the player cannot spend those gems a second time.
    sequence = Begun(true, "TheLinkHandsOverTheRefusedLoginsOwnAccount");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {buy}, .SwitchesAccount = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {spend, spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {spend, spend, spend}, .RefusesLogins = true});
    written.Add(std::move(sequence));

    // The second folder switches to another platform account while its login is refused, and the
    // link is made on the login that stands in. Its login holds again at the next start, the
    // stand-in is given up, and the link hands over the stand-in's account, which the second
    // folder earns 5 on: only that link reaches them. For a run an empty backend answers in the
    // player's backend's place, where its login is refused again, and the link answers for the
    // login made there without handing the player over. Taken for a link that had left the player,
    // the 5 moved to the login made there, and once more from it back on the player's backend,
    // while the player's account still held them and the link still handed it over.
    sequence = Begun(true, "TheLinkAnswersElsewhereWhileTheLoginIsRefused");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {earn(9)},
                       .RefusesLogins = true,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 2, .Steps = {earn(5)}, .AcceptsLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(4)},
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {earn(3)}, .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The second folder plays the first folder's player and switches to the other platform
    // account, which no player holds: the link goes along, and the first platform account's is
    // free. The first folder, its own login refused, plays on a login that stands in and links that
    // platform account to it. The second folder switches back, is handed the stand-in's player and
    // spends there, and switches once more: that link is made on the stand-in too, and the first
    // folder never learns of it. When the first folder's own login holds again, the stand-in is
    // given up while the second folder still plays its gems: they stay there. Signing out later,
    // the second folder leaves the last way to them, and takes them along.
    sequence = Begun(true, "AStandInPlayedThroughASwitchsLinkKeepsItsGems");
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add(
        {.Device = 1, .Steps = {earn(7), spend}, .AcceptsLogins = true, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(3)}});
    Sequence leftLast = sequence;
    leftLast.Name = "AStandInPlayedThroughASwitchsLinkThenItsLastDeviceLeaves";
    leftLast.Runs.Add({.Device = 1, .Steps = {signOut}});
    written.Add(std::move(sequence));
    written.Add(std::move(leftLast));

    // The first folder switches to the other platform account while every login is refused, and
    // plays on a login that stands in; its own login, which the first platform account's link
    // still hands over to the second folder, is given up for its refusals a day later, and what
    // this folder put there moves to the stand-in, as to any login in use. The backend only
    // refused it for a while: switched back, the first folder is handed that account over, still
    // holding those gems.
    sequence = Begun(true, "ALoginGivenUpForItsRefusalsIsHandedOverStillHoldingWhatMoved");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(5)},
                       .RefusesLogins = true,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Hours = 12, .Steps = {earn(3)}});
    sequence.Runs.Add({.Device = 0, .Hours = 14, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(6)}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(4)},
                       .AcceptsLogins = true,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // The token request alone is refused at one start, as when it reaches an empty backend while
    // the player's still holds the login: the device plays on a login that it signs up, and buys
    // and spends there. At the next start its own login holds again. Refused so at four starts
    // over more than a day, the login is given up while the backend holds it all along.
    sequence = Begun(false, "TheTokenAloneRefusedOnce");
    sequence.Runs.Add({.Steps = {buy, buy}});
    sequence.Runs.Add({.Steps = {buy, spend, spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Steps = {spend, earn(4)}});
    written.Add(std::move(sequence));
    sequence = Begun(false, "TheTokenAloneRefusedUntilGivenUp");
    sequence.Runs.Add({.Steps = {buy, buy}});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add(
        {.Hours = 12, .Steps = {spend, earn(4)}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Hours = 14, .Steps = {spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Steps = {spend}});
    sequence.Runs.Add({.Hours = 8, .Steps = {spend, earn(9)}});
    written.Add(std::move(sequence));

    // The first folder's own login, which the second folder plays through the link, is refused by
    // the token's answer alone at four starts over more than a day, and given up, while the
    // backend holds it all along and the second folder goes on spending there.
    sequence = Begun(true, "TheTokenAloneRefusedUntilGivenUpWhileTheOtherFolderPlaysIt");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 12, .Steps = {earn(5), spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 14, .Steps = {earn(3)}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(2)}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));

    // The login refused by the token's answer alone holds again at the next start, and the
    // login that stood in for it, read before it is given up, is refused by the token's answer
    // alone, as is the refused login asked once more after it.
    sequence = Begun(false, "TheStandInRefusedAloneWhileTheRefusedLoginHoldsAgain");
    sequence.Runs.Add({.Steps = {buy, buy}});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Steps = {earn(3)}, .Fault = Trouble::LaterLoginsRefused});
    sequence.Runs.Add({.Steps = {spend}});
    sequence.Runs.Add({.Steps = {spend, earn(2)}});
    written.Add(std::move(sequence));

    // The progress is cleared on the login that stands in for one that the token's answer alone
    // refused, or the backend loses every account before the refused login is asked again.
    for (const bool wipes : {false, true}) {
        sequence = Begun(false, wipes ? "TheTokenAloneRefusedThenTheBackendWiped"
                                      : "TheTokenAloneRefusedThenTheProgressCleared");
        sequence.Runs.Add({.Steps = {buy, buy}});
        sequence.Runs.Add(
            {.Steps = wipes ? List<Deed>{buy, spend} : List<Deed>{buy, spend, {Act::ClearProgress}},
             .Fault = Trouble::FirstLoginRefused});
        sequence.Runs.Add({.Steps = {buy, spend}, .Wipes = wipes});
        sequence.Runs.Add({.Steps = {spend, earn(3)}});
        written.Add(std::move(sequence));
    }

    // The game is paused for longer than a token serves, and the token renewed after it is refused,
    // as is every login asked after the start's first.
    sequence = Begun(false, "ATokenRenewedAfterAPauseRefused");
    sequence.Runs.Add({.Steps = {buy, {.What = Act::Away, .Hours = 2}, spend, earn(6)},
                       .Fault = Trouble::LaterLoginsRefused});
    sequence.Runs.Add({.Steps = {spend}});
    written.Add(std::move(sequence));

    // The first folder's sign-out takes the link off its own login, which holds the second
    // folder's purchase: the second folder's next start finds the link on no login, makes it on
    // its own, and its share of the first folder's account waits there for a name. The first
    // folder signs in again and declines the player that the link hands over now, and at a later
    // start clears its progress, in reach or out of it: no device reaches that account any more,
    // nor reads its user named, so the second folder's part moves with the first folder's own
    // once the backend is seen to keep the account. Left there, those 60 gems were lost.
    for (const bool isOutOfReach : {false, true}) {
        sequence = Begun(true, isOutOfReach ? "ALinkTakenOffAtASignOutThenAClearOutOfReach"
                                            : "ALinkTakenOffAtASignOutThenAClear");
        sequence.Runs.Add({.Device = 0, .Steps = {signOut}, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 1, .Steps = {buy}, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 0, .Steps = {signIn, buy}, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 0,
                           .Steps = {spend, {Act::ClearProgress}},
                           .Fault = isOutOfReach ? Trouble::OutOfReach : Trouble::None,
                           .KeepsCloud = false});
        sequence.Runs.Add({.Device = 0, .Steps = {buy}, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 1, .Steps = {spend}});
        written.Add(std::move(sequence));
    }

    // A hostile backend answers every token request of a run with a stranger's token, and the
    // balances of the next with the stranger's: the player's purchases and spends are made and
    // shown as they go.
    sequence = Begun(false, "TheTokensThenTheBalancesOfAStranger");
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::TokenOfAStranger});
    sequence.Runs.Add({.Steps = {spend, buy, spend}, .Fault = Trouble::BalanceOfAStranger});
    sequence.Runs.Add({.Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // A purchase, and at the next start a spend, answered done by a backend that never applied
    // them; then a balance after a purchase and one after a spend answered as the balance before.
    sequence = Begun(false, "ChangesSaidDoneAndNeverAppliedThenStaleBalances");
    sequence.Runs.Add({.Steps = {buy, buy, spend}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Steps = {spend, buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Steps = {buy, spend}, .Fault = Trouble::StaleBalance});
    sequence.Runs.Add({.Steps = {spend, earn(4)}, .Fault = Trouble::StaleBalance});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // A purchase answered done by a backend that never applied it, and then a clear of the
    // progress, killed within it. The login cleared is given up at the next start and moves what
    // this device put on it as far as it knows, that purchase with it: the player holds it, as
    // after any login given up. Only a clear that takes along what it reads leaves it behind.
    sequence = Begun(false, "APurchaseSaidDoneAndNeverAppliedThenAClearOfTheOwnLogin");
    sequence.Runs.Add({.Steps = {buy, buy, spend, {Act::ClearProgress}},
                       .Fault = Trouble::ChangeDoneUnapplied,
                       .KillAfter = 3,
                       .KillsInStep = true,
                       .KillDelayMs = 15});
    sequence.Runs.Add({.Steps = {buy, spend}});
    written.Add(std::move(sequence));

    // The copy of the progress that a start fetches is the one that an earlier start fetched,
    // after the other folder has spent and this one is asked which save to keep.
    sequence = Begun(true, "AStaleCopyAfterTheOtherFolderSpent");
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}, .Fault = Trouble::StaleCopy});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {spend}, .Fault = Trouble::StaleCopy, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The device's clock runs a day ahead while the day's gems are taken and gems are spent, and
    // is right again at the next start, which takes them again.
    sequence = Begun(false, "TheClockADayAheadOverTheDailyGems");
    sequence.Runs.Add({.Steps = {{Act::ClaimDaily}, spend, buy}, .ClockAheadHours = 26});
    sequence.Runs.Add({.Steps = {{Act::ClaimDaily}, spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The backend moves the link of the player's platform account to a third login while the
    // second folder plays the first folder's login through it, and each folder starts again.
    sequence = Begun(true, "TheLinkMovedToAThirdLoginWhileTheOtherFolderPlaysIt");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, spend}, .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The two folders play side by side and are killed at once: within the first folder's
    // sign-out, and later just after a spend of each.
    sequence = Begun(true, "TwoFoldersKilledAtOnce");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, {Act::SignOut}},
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 120,
                       .WithNext = true,
                       .KillsBoth = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{Act::SignIn}, buy, spend},
                       .KillAfter = 3,
                       .KillDelayMs = 40,
                       .WithNext = true,
                       .KillsBoth = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, earn(6)}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder signs out of the player that it plays through the link while every
    // balance is answered with a stranger's, the one that the sign-out reads to take its gems
    // along among them.
    sequence = Begun(true, "ASignOutReadingAStrangersBalance");
    sequence.Runs.Add(
        {.Device = 1, .Steps = {spend, {Act::SignOut}}, .Fault = Trouble::BalanceOfAStranger});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, {Act::SignIn}}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // Every login is refused, and the purchase made on the login that stands in is answered done
    // and never applied; the logins hold again, and the stand-in is given up with what the device
    // knew it to hold.
    sequence = Begun(false, "APurchaseOnAStandInSaidDoneAndNeverApplied");
    sequence.Runs.Add(
        {.Steps = {buy, spend}, .Fault = Trouble::ChangeDoneUnapplied, .RefusesLogins = true});
    sequence.Runs.Add({.Steps = {spend}, .AcceptsLogins = true});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder's switch of platform accounts links the other one to the first folder's
    // login. The first folder spends while every request but the token's is refused, so that the
    // spend waits unsent; its login is then refused at start after start and given up with what
    // it held as far as the device knew, the spend taken off it. Accepted again, the login's user
    // is handed over by the link of the other platform account, which the first folder switches
    // to: the move is taken back, and the spend that never reached the account comes off it.
    sequence = Begun(true, "AnUnsentSpendOfALoginGivenUpWhoseUserALinkHandsOverAgain");
    sequence.Runs.Add({.Device = 1, .Steps = {earn(1)}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Fault = Trouble::RequestsForbidden});
    sequence.Runs.Add({.Device = 0, .Hours = 20, .Steps = {earn(2)}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 21, .Steps = {earn(3)}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(4)}});
    sequence.Runs.Add({.Device = 0, .Hours = 27, .Steps = {buy}});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {buy}, .AcceptsLogins = true, .SwitchesAccount = true});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder plays the first folder's user 1 through the link. For a run an empty
    // backend answers in the player's backend's place, where the second folder's stand-in takes
    // the link: it leaves the player that it played, its share waiting there. Back on the player's
    // backend the link hands the same user 1 over again, and the second folder plays it once more.
    // The first folder clears its progress and names its user on the account itself for the
    // devices that still play there. The second folder reads the name while it plays that account,
    // and at its next start, before the link answers, took the account for one it had left and
    // moved the share that waited there, while the account still held those gems.
    sequence = Begun(true, "ANameOnAnAccountThatTheLinkStillHandsOverAgain");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{.What = Act::Away, .Hours = 19}, signOut},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 1,
                       .KillDelayMs = 25,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 29,
                       .ClockBackHours = 33,
                       .Steps = {spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy, buy, spend},
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 25,
                       .Steps = {buy, earn(4), {.What = Act::Away, .Hours = 13}, buy},
                       .Fault = Trouble::Stall,
                       .FaultAt = 2.299,
                       .KillAfter = 2,
                       .KillDelayMs = 10});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 25, .Steps = {spend, signIn}, .Fault = Trouble::RepeatChange});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 27,
                       .Steps = {signOut},
                       .KillAfter = 1,
                       .KillDelayMs = 5,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 30,
                       .ClockBackHours = 46,
                       .Steps = {earn(6), signOut, spend},
                       .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, {Act::ClearProgress}},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.501,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(4), earn(13), {.What = Act::Away, .Hours = 24}},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 0,
                       .KillDelayMs = 25});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder's login is refused for a while, and the login that it signs up to stand in
    // takes the link, through which the first folder plays that account and puts its gems there.
    // An empty backend refuses the stand-in too, which is dropped as a second refusal; the first
    // folder switches its platform account away, its share waiting for the account to be named,
    // and the second folder's own login holds again and takes the link back. Found held at a later
    // start, the stand-in is given up, and the first folder's gems there must move: a name on the
    // second folder's account reaches no device that still holds a share of it.
    sequence = Begun(true, "ASecondRefusalFoundHeldAfterTheOtherFolderSwitchedAway");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 26, .Steps = {earn(7)}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {{.What = Act::Away, .Hours = 4}, earn(9), spend},
                       .Fault = Trouble::OutOfReach,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, earn(29), spend},
                       .Fault = Trouble::BalanceHigherThrice,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 25,
                       .ClockBackHours = 18,
                       .Steps = {buy, signOut, spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 151});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, buy, earn(9)},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 28});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy, {.What = Act::Away, .Hours = 24}, spend},
                       .Fault = Trouble::RepeatChange,
                       .KillAfter = 1,
                       .KillDelayMs = 95,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, signOut},
                       .Fault = Trouble::RepeatChange,
                       .ReachesAnEmptyBackend = true,
                       .ClockAheadHours = 26});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .ClockBackHours = 39,
                       .Steps = {earn(32), buy, signIn},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 24,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, spend, earn(27)},
                       .Fault = Trouble::DropBalance,
                       .AcceptsLogins = true,
                       .KeepsCloud = false,
                       .SwitchesAccount = true,
                       .ClockAheadHours = 30});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, buy},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 268,
                       .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The first folder's own login is refused at a start where the folder switches to a platform
    // account that no login holds: the login signed up to stand in takes that account's link, and
    // the folder earns 40 there. At its next start its own login holds again, and the stand-in,
    // asked next, is refused alone while the backend keeps it; the link hands the stand-in's
    // account over, and the folder spends there. So does it to the second folder, which switches
    // to that platform account and earns there: the stand-in's gems must not move to the first
    // folder's own login as well.
    // The first folder signs out and plays through the link the account of the login that the
    // second folder signs up while its own is refused, buying 60 there; the second folder, its
    // own login holding again, spends those 60 and signs out, leaving that account empty. Its
    // spend of the first folder's gems is counted on its own login: the backend loses every
    // account later, the first folder moves its whole share of the lost account, and the second
    // folder's moves must take that spend back off.
    sequence = Begun(true, "ASignOutLeavesEmptyAnAccountWhoseGemsTheOtherFolderPutThere");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, {.What = Act::Away, .Hours = 14}, spend, daily, signOut},
                       .Fault = Trouble::Restart,
                       .FaultAt = 2.695});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {daily, spend, buy},
                       .Fault = Trouble::RequestsForbidden,
                       .KillAfter = 3,
                       .KillDelayMs = 88});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, {.What = Act::Away, .Hours = 12}},
                       .Fault = Trouble::Stall,
                       .FaultAt = 0.964,
                       .RefusesLogins = true,
                       .KeepsCloud = false,
                       .ClockAheadHours = 25});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .ClockBackHours = 34,
                       .Steps = {buy, {.What = Act::Away, .Hours = 6}},
                       .Fault = Trouble::RepeatChange,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, spend, signOut},
                       .Fault = Trouble::SignOutBalanceLower,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy, {.What = Act::Away, .Hours = 17}, earn(19)},
                       .Fault = Trouble::DropChange});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 20, .ClockBackHours = 9, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy},
                       .Fault = Trouble::BalanceHigher,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy},
                       .Fault = Trouble::RepeatChange,
                       .Wipes = true,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The first folder's own login is refused and kept aside, and the folder plays the second
    // folder's player through the link on the login signed up to stand in. Its clear of the
    // progress takes that player's gems along to the stand-in, the second folder's among them, and
    // forgets the stand-in before the move is sent. Given up at the next start while the own login
    // is still refused, the stand-in moved this folder's share alone, and the second folder's part
    // was dropped: it waits for the stand-in's verdict, asked once no login is refused.
    sequence = Begun(true, "AClearWhileTheOwnLoginIsRefusedTakesTheOtherFoldersGemsAlong");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy, spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 0,
                       .KillDelayMs = 48,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, daily},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.932,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, buy},
                       .Fault = Trouble::LaterLoginsRefused,
                       .KillAfter = 2,
                       .KillDelayMs = 22,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {{.What = Act::Away, .Hours = 7}, buy},
                       .Fault = Trouble::RepeatChange});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(10), earn(4)},
                       .AcceptsLogins = true,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 21, .Steps = {spend, earn(2), {.What = Act::Away, .Hours = 7}}});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 22, .Steps = {earn(6), spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {buy, {Act::ClearProgress}}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy, signOut, buy, {.What = Act::Away, .Hours = 18}},
                       .Fault = Trouble::OutOfReach,
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 82});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder's own login is refused while it switches to the other platform account, and
    // the login signed up to stand in takes that account's link and its gems. Found holding at a
    // later start, the stand-in is given up as one whose link belongs to a platform account that
    // the folder no longer uses, its gems left there for that link, at the very start that
    // switches back to it: the link hands the stand-in's account over, the folder spends there,
    // and then keeps its own save as it signs in, which leaves that account. Taken for one that a
    // login still reaches, the account kept what was left of its gems for nobody.
    sequence = Begun(true, "AStandInLeftBehindWithItsLinkIsPlayedThroughItAgainAndLeft");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {signOut, spend},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 1,
                       .KillDelayMs = 39,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .ClockBackHours = 25, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy, spend},
                       .Fault = Trouble::StaleBalance,
                       .RefusesLogins = true,
                       .SwitchesAccount = true,
                       .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(23), signOut, spend},
                       .Fault = Trouble::TokenOfAStranger,
                       .AcceptsLogins = true,
                       .KeepsCloud = false,
                       .SwitchesAccount = true,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {earn(2), earn(8), earn(33), {Act::ClearProgress}},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 3,
                       .KillDelayMs = 16});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, daily},
                       .Fault = Trouble::KillInQuestion,
                       .KillAfter = 2,
                       .KillDelayMs = 127,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, signIn},
                       .Fault = Trouble::Stall,
                       .FaultAt = 2.698,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy, buy},
                       .Fault = Trouble::Restart,
                       .FaultAt = 0.613,
                       .KillAfter = 2,
                       .KillDelayMs = 50,
                       .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    sequence = Begun(true, "AStandInRefusedAloneWhileItsLinkStillHandsItOver");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(40)},
                       .Fault = Trouble::FirstLoginRefused,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Fault = Trouble::SecondLoginRefused});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}, .SwitchesAccount = true});
    written.Add(std::move(sequence));

    // The first folder's login after a wipe takes the link, through which the second folder plays
    // that account and puts its gems there. An empty backend refuses that login while another is
    // in doubt, and the first folder switches its platform account away. The second folder clears
    // its progress, which takes the link off the account and marks it as left by its link, since a
    // login still reaches it. The first folder's refused login must wait in line for its verdict,
    // which reads that mark: given up at once as still reached by the link, what both folders put
    // there stayed on an account that no device reaches.
    sequence = Begun(true, "ALoginRefusedInLineWhoseLinkTheOtherFolderClearedAway");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 26, .Steps = {earn(7)}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 30,
                       .Steps = {spend, spend, buy},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .Wipes = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 3, .Steps = {buy}, .Fault = Trouble::Restart, .FaultAt = 1.305});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {buy},
                       .Fault = Trouble::DropChange,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {signOut, spend, signIn},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false,
                       .SwitchesAccount = true,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {signOut, earn(9)},
                       .Fault = Trouble::SignOutBalanceLower,
                       .KillAfter = 0,
                       .KillsInStep = true,
                       .KillDelayMs = 31,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 20,
                       .Steps = {{.What = Act::Away, .Hours = 21}, spend},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(33), buy},
                       .Fault = Trouble::Restart,
                       .FaultAt = 2.358,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy, spend, spend, {Act::ClearProgress}},
                       .Fault = Trouble::LateChange,
                       .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The login is refused, and the game is killed just after the answer of the sign-up of the
    // login that is to stand in; the next start, refused again, finds the stand-in half taken and
    // buys and spends there, while the store delivers a sale that the game never wrote. At the next
    // start every request but the logins' is refused as a login, and its spend waits unsent for
    // the start after, where the store delivers another sale left unwritten.
    sequence = Begun(false, "ARefusedStartKilledJustAfterItsStandInsSignUp");
    sequence.Runs.Add({.Steps = {buy}, .Fault = Trouble::KilledAfterSignUp, .KillDelayMs = 20});
    sequence.Runs.Add({.Steps = {buy, spend, earn(6)},
                       .Fault = Trouble::FirstLoginRefused,
                       .DeliversUnwrittenSale = true});
    sequence.Runs.Add({.Steps = {spend}, .Fault = Trouble::RequestsRefusedAsLogins});
    sequence.Runs.Add({.Steps = {earn(3)}, .DeliversUnwrittenSale = true});
    written.Add(std::move(sequence));

    // The second folder signs out, clears its progress and signs up anew on an empty backend put
    // in the player's backend's place, which numbers that login as the player's first user. Back
    // on the player's backend, that login is refused, and the link hands over the player's first
    // user, the first folder's, where the second folder buys two packs. The first folder clears
    // its progress, and its new login takes the link: the second folder, the first user no longer
    // handed over, must not take those packs for its refused login's, which it moves once it gives
    // that login up, while the first folder moves them as the other devices' part.
    sequence = Begun(true, "ALinkedPlayerNumberedAsTheLoginThatAnEmptyBackendSignedUp");
    sequence.Runs.Add({.Device = 1, .Steps = {{Act::SignOut}, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy, {Act::SignIn}}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Hours = 25, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 29, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, buy}});
    written.Add(std::move(sequence));

    // The first folder clears its progress after the second folder put gems on their account: its
    // own share moves at the next start, the second folder's part only once the cleared login's
    // verdict comes. Out of reach until then, and refused at the start after, the first folder
    // must not let the player spend the part that waits: sent to the new login before it arrives,
    // the spend would be refused there with its chest kept.
    sequence = Begun(true, "AClearsWaitingPartIsNotSpentBeforeItArrives");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {earn(21), earn(40)},
                       .Fault = Trouble::OutOfReach,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {signOut, buy},
                       .Fault = Trouble::RepeatChange,
                       .KillAfter = 1,
                       .KillDelayMs = 85,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {daily, spend},
                       .KillAfter = 1,
                       .KillDelayMs = 91,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(18), signOut, spend},
                       .Fault = Trouble::OutOfReach,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, earn(24), {Act::ClearProgress}},
                       .Fault = Trouble::DropChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy, spend, earn(7)},
                       .Fault = Trouble::Stall,
                       .FaultAt = 2.194,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, earn(6), earn(40)},
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy, earn(4)},
                       .Fault = Trouble::LateChange,
                       .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // A purchase answered done by a backend that never applied it, on the login that the first
    // folder signed up after a clear of its progress, which holds the platform account's link and
    // which no other install changed; the device reads the balance without it. Cleared again, the
    // next start gives that login up and moves what the device put on it, kept within what it read
    // there: the purchase stays behind, and the player lacks it.
    sequence = Begun(true, "APurchaseSaidDoneAndNeverAppliedOnALoginOfItsOwnThenGivenUp");
    sequence.Runs.Add({.Device = 0, .Steps = {spend, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // So too on the first folder's login, which the second folder changed too: the move of the
    // device's share, kept within what it read, finds the second folder's part there and takes the
    // purchase along out of it, and that folder then moves its own share whole, as given up by the
    // first one; had it moved its part as read instead, the purchase would have stayed behind. The
    // player may hold it or lack it.
    sequence = Begun(true, "APurchaseSaidDoneAndNeverAppliedOnALinkedLoginClearedThenGivenUp");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, {Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder plays the first folder's login through the link, and its purchase there is
    // answered done and never applied. The first folder clears its progress, killed within the
    // clear, and moves the others' part of that login as it reads it from the account; the second
    // folder switches platform accounts and leaves it, its share taken along. The purchase went
    // with no move, and the player lacks it (or, had the second folder's share moved whole, holds
    // it: either may be).
    sequence = Begun(true, "APurchaseSaidDoneAndNeverAppliedThroughTheLinkThenTheOthersPartMoved");
    sequence.Runs.Add(
        {.Device = 1, .Steps = {buy, earn(32), buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, buy, {Act::ClearProgress}},
                       .KillAfter = 2,
                       .KillsInStep = true,
                       .KillDelayMs = 30});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, spend}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // A purchase answered done and never applied on the first folder's login, whose balance the
    // device reads without it; that login is then refused at start after start, over a day, and
    // given up for its refusals, as by a backend that lost it: the device moves its whole share,
    // the purchase with it, and the player holds it.
    sequence = Begun(true, "APurchaseSaidDoneAndNeverAppliedOnALoginGivenUpForItsRefusals");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 20, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 0, .Hours = 21, .Steps = {earn(3)}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // An earn answered done and never applied on the login that the first folder signed up to
    // stand in for its refused one; once logins are taken again, the next start gives that login up
    // and moves what the device put there, kept within what it read: the earn stays behind, and the
    // player lacks it. A backend that loses every account later, the given-up one among them, and
    // the verdicts on the other logins that follow move nothing more of it.
    sequence = Begun(true, "AnEarnSaidDoneAndNeverAppliedOnAStandInGivenUpBeforeAWipedBackend");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(22), buy, buy},
                       .Fault = Trouble::ChangeDoneUnapplied,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {earn(38)}, .AcceptsLogins = true, .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 24, .Steps = {earn(5)}, .Wipes = true, .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // After a wiped backend, the first folder's login is refused, and the login that stands in for
    // it takes the platform account's link. The second folder plays that login through the link,
    // buys 60 gems there and signs out, which takes the link off it. The first folder, its logins
    // refused again, drops the stand-in as a second refusal and signs out; once logins are taken
    // again, the stand-in holds and is given up. The second folder's 60 gems there, set apart as
    // left by the link, move at the login's verdict: moved along as well as the other devices' part
    // of a stand-in held again, they reached the player twice.
    sequence = Begun(true, "TheOthersPartOfALeftLinkSetApartMovesOnce");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add(
        {.Device = 0, .Hours = 27, .Steps = {spend}, .Wipes = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Hours = 20, .Steps = {buy, signOut}, .AcceptsLogins = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 3, .Steps = {signOut}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // The second folder spends 90 of the first folder's gems on its login through the link, 30
    // more than it put there. The first folder clears its progress and gives that login up, moving
    // no more than its account held as it read it there, the second folder's spends already off
    // it. The backend then loses every account, and the second folder moves its share below
    // nothing as a spend, which its new login cannot pay: there was nothing to take back, and the
    // player holds what the player had.
    sequence = Begun(true, "ASpendBeyondTheShareRefusedAfterTheLoginWasGivenUpWithinARead");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {{Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    written.Add(std::move(sequence));

    // The first folder's login is refused once, and the link hands its own account over to the
    // login that stands in, which the player declines, keeping the device's inn. The login holds
    // again; the first folder spends 90 there, 53 more than it put there, the second folder's
    // gems, and clears its progress: the login goes with the link that it declined, which still
    // hands its account to the second folder, and the gems stay there. The first folder buys on
    // its next login. The backend then loses every account, and the second folder moves its whole
    // share: the first folder, which forgot the login, never took back what it spent of that
    // share, and the player held those 53 gems twice. On a backend that keeps the account, nothing
    // moves.
    for (const bool isWiped : {true, false}) {
        sequence =
            Begun(true, isWiped ? "TheOthersGemsSpentOnALoginClearedWithADeclinedLinkAreTakenBack"
                                : "TheOthersGemsSpentOnALoginClearedWithADeclinedLinkStay");
        sequence.Runs.Add({.Device = 0, .Fault = Trouble::FirstLoginRefused, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 0, .Steps = {spend, spend, spend, {Act::ClearProgress}}});
        sequence.Runs.Add({.Device = 0, .Steps = {buy}, .KeepsCloud = false});
        sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Wipes = isWiped});
        written.Add(std::move(sequence));
    }

    // After a wiped backend, the second folder spends the first folder's gems on the account that
    // the first folder signed up, and the first folder leaves that account, taking along what it
    // reads there, before the backend is wiped again. Found lost later, the second folder takes
    // back what it spent there beyond what it put there as a spend, which its account cannot pay:
    // the player keeps what the player had.
    sequence = Begun(true, "AShareTakenAlongElsewhereGivenBackAfterAWipedBackend");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, buy, {Act::ClaimDaily}},
                       .Fault = Trouble::LateChange,
                       .KillAfter = 1,
                       .KillDelayMs = 98,
                       .Wipes = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, spend},
                       .Fault = Trouble::DropChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 1,
                       .ClockBackHours = 22,
                       .Steps = {spend, buy},
                       .Fault = Trouble::DropBalance});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 1,
                       .Steps = {spend, {.What = Act::Away, .Hours = 19}},
                       .Fault = Trouble::LateChange,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 27,
                       .Steps = {spend, earn(18)},
                       .Fault = Trouble::LateChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .ClockBackHours = 2,
                       .Steps = {buy, spend},
                       .AcceptsLogins = true,
                       .DeliversUnwrittenSale = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend, earn(2), spend}, .Wipes = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 21,
                       .ClockBackHours = 44,
                       .Steps = {spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.327,
                       .KillAfter = 1,
                       .KillDelayMs = 73,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder signs out of the player that both folders play, which takes its gems
    // along to the second folder's login, the first folder's among them; the sign-out's balance
    // is answered higher, and the game is killed after the move that went through, before the
    // sign-out is done. The backend is then wiped, and that login is found lost at last: the
    // first folder's gems that it carried are the first folder's to move, as it does once the
    // player is named for it, and the second folder's share of the player, below 0 by those
    // gems, moves without them. Moved as a spend, it took them back a second time (a seed of the
    // model test, 153 gems).
    sequence = Begun(true, "ASignOutCutAfterItCarriedTheOthersGemsThenAWipedBackend");
    sequence.Runs.Add({.Device = 1, .Steps = {spend, buy, spend}, .Fault = Trouble::LateChange});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {{Act::SignOut}, {.What = Act::Away, .Hours = 11}},
                       .Fault = Trouble::LaterLoginsRefused,
                       .KillAfter = 0,
                       .KillsInStep = true,
                       .KillDelayMs = 197,
                       .KeepsCloud = false,
                       .ClockAheadHours = 29});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, {Act::SignIn}, buy},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.658,
                       .KillAfter = 3,
                       .KillDelayMs = 13});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, buy, earn(29)},
                       .Fault = Trouble::Stall,
                       .FaultAt = 0.72,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Fault = Trouble::BalanceLower});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(6), spend, earn(28)},
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, spend, buy},
                       .Fault = Trouble::DropChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 28,
                       .Steps = {{Act::SignOut}, spend},
                       .Fault = Trouble::SignOutBalanceHigher,
                       .KillAfter = 1,
                       .KillDelayMs = 39});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 29,
                       .Steps = {buy, buy},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 39,
                       .AcceptsLogins = true,
                       .Wipes = true});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // Seed 3313 as it was drawn with a damaged file: the backend wiped, and the own login it
    // lost given up at a later start, its gems moved; the gems file then put back as it stood
    // before the give-up, and a start out of reach killed as soon as it opens, after it wrote the
    // file once: the next start moves what that login held no more.
    sequence = Begun(false, "AGemsFilePutBackFromBeforeAGiveUpMovesItsGemsOnce");
    const Deed pass{Act::ClaimPass};
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, spend},
                       .Fault = Trouble::Stall,
                       .FaultAt = 0.620,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add(
        {.Device = 0,
         .Hours = 2,
         .ClockBackHours = 8,
         .Steps = {earn(14), buy},
         .Fault = Trouble::StaleBalance,
         .Damaged = FileDamaged{.Way = Damage::Truncated, .Name = "coins_transactions.dat.copy"}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 28,
                       .Steps = {pass, spend, buy, spend},
                       .Fault = Trouble::DropBalance,
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 624,
                       .Wipes = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {spend, earn(13), buy, pass}, .Fault = Trouble::DropChange});
    sequence.Runs.Add({.Device = 0, .Hours = 25, .Steps = {spend}});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {buy, earn(21), buy}, .Fault = Trouble::RepeatChange});
    sequence.Runs.Add(
        {.Device = 0,
         .Steps = {earn(35), buy, earn(11)},
         .Fault = Trouble::OutOfReach,
         .KillAfter = 0,
         .KillDelayMs = 8,
         .KeepsCloud = false,
         .Damaged = FileDamaged{.Way = Damage::Older, .Name = "coins_transactions.dat"}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend, buy, pass, spend}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The first folder's login holds the link, and the second folder plays it through the link.
    // Refused, that login is kept aside; the link hands its account over to the login signed up in
    // its place, and the first folder declines the link, keeping its own save: the backend kept
    // the account. Refused again, along with the login that stood in, which is given up at once,
    // it is given up for its refusals at the next start. Whether the backend still keeps its
    // account the login that stood in tells, asked at later starts; it holds, and the 37 that the
    // first folder put there stay with the link, which the second folder still plays.
    sequence = Begun(true, "ADeclinedLinksLoginGivenUpWhileTheLoginItsAccountWentToIsInDoubt");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 1,
                       .Steps = {earn(21), spend},
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 29, .Steps = {spend, buy, spend}, .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {spend, spend, buy}, .Fault = Trouble::DropBalance});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 1,
                       .Steps = {spend, spend, earn(3)},
                       .Fault = Trouble::RepeatChange,
                       .AcceptsLogins = true,
                       .ClockAheadHours = 21});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, buy, {Act::SignOut}},
                       .Fault = Trouble::SignOutBalanceHigher,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, spend},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 141,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(21), buy, buy},
                       .Fault = Trouble::DropBalance,
                       .KillAfter = 0,
                       .KillDelayMs = 61,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 1, .Steps = {spend, buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {earn(25)},
                       .Fault = Trouble::FirstLoginRefused,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // After wiped backends, the second folder plays a login that stood in for its own refused one,
    // and the first folder switches platform accounts and plays that login's account through the
    // new link, which it marks so. The second folder's stand-in is refused then as a second
    // refusal, its link moved to a third login, and holds at its verdict: the first folder still
    // plays its gems there, and none move.
    sequence = Begun(true, "AStandInPlayedThroughASwitchHoldsAtItsVerdict");
    sequence.Runs.Add(
        {.Device = 0, .Steps = {buy, buy}, .Fault = Trouble::OutOfReach, .Wipes = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .ClockBackHours = 11,
                       .Steps = {earn(8), buy, earn(19)},
                       .Fault = Trouble::Restart,
                       .FaultAt = 2.982,
                       .Wipes = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy},
                       .Fault = Trouble::RepeatChange,
                       .Wipes = true,
                       .ClockAheadHours = 20});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 3, .Steps = {spend}, .KillAfter = 0, .KillDelayMs = 71});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 25,
                       .Steps = {spend, spend, {Act::SignOut}},
                       .Fault = Trouble::SignOutBalanceHigher,
                       .KillAfter = 2,
                       .KillsInStep = true,
                       .KillDelayMs = 131,
                       .KeepsCloud = false,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 22,
                       .Steps = {earn(28), earn(18)},
                       .KillAfter = 0,
                       .KillDelayMs = 59,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, earn(5), buy},
                       .Fault = Trouble::Stall,
                       .FaultAt = 1.263,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, earn(7)},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 2.446,
                       .MovesLinkAway = true});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // Every login is refused, and the device plays a stand-in alone: a spend there is answered
    // done and never applied, the balance read next shows the gems still there, and they are spent
    // again. The logins hold again, and the stand-in is given up with its share at -28, where the
    // account holds the 2 earned since: played here only, it never held less than nothing, and
    // nothing moves. Moved, the -28 came off the gems bought on the login that holds again.
    sequence = Begun(false, "AStandInPlayedHereOnlyWithASpendSaidDoneAndNeverApplied");
    sequence.Runs.Add({.Hours = 2, .Steps = {buy, buy, spend}});
    sequence.Runs.Add({.Hours = 2, .Steps = {buy, spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Hours = 2, .Steps = {spend, spend}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Hours = 2,
                       .Steps = {earn(2)},
                       .Fault = Trouble::DropBalance,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Hours = 1, .Steps = {spend, spend}, .KeepsCloud = false});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // Seed 1005024 as it was drawn with a damaged file: the own login refused at one start, a
    // stand-in signed up that buys 60 gems; the gems file then put back as it stood before the
    // stand-in was signed up, and the own login holds again at the next start: the stand-in's 60,
    // which the file never knew, move to it all the same, read on the stand-in's account.
    sequence = Begun(false, "AGemsFilePutBackFromBeforeAStandInsSignUpMovesWhatItHolds");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}});
    sequence.Runs.Add(
        {.Device = 0,
         .Hours = 2,
         .ClockBackHours = 36,
         .Steps = {spend, buy},
         .Fault = Trouble::OutOfReach,
         .RefusesLogins = true,
         .KeepsCloud = false,
         .Damaged = FileDamaged{.Way = Damage::NamedTwice, .Name = ".harthold/preferences.json"}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 20,
                       .Steps = {spend, spend},
                       .Fault = Trouble::DropChange,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, spend},
                       .Fault = Trouble::LoginAnswerCut,
                       .KillAfter = 2,
                       .KillDelayMs = 68,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(33), spend},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend, spend},
                       .Fault = Trouble::OutOfReach,
                       .Wipes = true,
                       .KeepsCloud = false,
                       .Damaged = FileDamaged{.Way = Damage::Garbled,
                                              .Name = ".harthold/secrets.bin",
                                              .WithCopy = true}});
    sequence.Runs.Add({.Device = 0,
                       .ClockBackHours = 34,
                       .Steps = {buy, earn(37), earn(15)},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.945});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {spend, buy}, .Fault = Trouble::Stall, .FaultAt = 1.046});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, daily, buy},
                       .Fault = Trouble::DropBalance,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {{.What = Act::Away, .Hours = 20}, spend, buy},
                       .Fault = Trouble::FirstLoginRefused,
                       .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0,
         .Hours = 30,
         .Steps = {earn(34)},
         .Fault = Trouble::RepeatChange,
         .Damaged = FileDamaged{.Way = Damage::Older, .Name = "coins_transactions.dat"}});
    sequence.PassesSpendsShort = true;
    written.Add(std::move(sequence));

    // The second folder buys gems on the first folder's login through the link; the first folder
    // clears its progress, and those gems wait on the forgotten login for its verdict. Its login's
    // file, put back as of the run before, names the forgotten login again without its doubt: the
    // login is asked all the same at a later start, and they move. Never asked, they stayed where
    // no device counts them (a seed of the model test, 60 gems lost; here 120).
    sequence = Begun(true, "ALoginFilePutBackFromBeforeAClearStillAsksTheForgottenLogin");
    sequence.Runs.Add({.Device = 0, .Steps = {buy, spend}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(22), {Act::ClearProgress}}});
    sequence.Runs.Add(
        {.Device = 0,
         .Hours = 3,
         .Steps = {earn(4), spend},
         .Damaged =
             FileDamaged{.Way = Damage::Older, .Name = ".harthold/secrets.bin", .WithCopy = true}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // Seeds 71400066 and 24300046, shortened: folder B signs out of the platform account while
    // logins are refused, and its share of the player that the link handed over waits with the
    // login that stands in, then with its own login once that holds again. Before a later run its
    // protected storage is grown to 100 MB, with its copy: the own login has no password, and is
    // given up, though the backend never refused it. The linked player is still there, played by
    // folder A, and the share stays there: moved to B's new account, it was held twice (121 and 60
    // gems in the seeds).
    sequence = Begun(true, "AShareLeftWithALoginWhosePasswordWentWithTheProtectedStorage");
    sequence.Runs.Add({.Device = 1, .Steps = {earn(34)}});
    sequence.Runs.Add({.Device = 1, .Steps = {{Act::SignOut}}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}, .AcceptsLogins = true});
    sequence.Runs.Add(
        {.Device = 1,
         .Hours = 2,
         .Steps = {buy, {Act::SignIn}, spend},
         .Damaged =
             FileDamaged{.Way = Damage::Huge, .Name = ".harthold/secrets.bin", .WithCopy = true}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));

    // Seed 25100019, shortened: the backend is wiped, and folder B, its login refused, plays on a
    // login that stands in, with its own gems there. Before a later run B's gems file alone is
    // put back as of B's first run, its copy still as of the last write; the backend is wiped
    // again meanwhile. Read from the file, the ledger forgot the login that stood in and B's share
    // of it, and nothing of B's moved when the wipe lost that login (181 gems in the seed, 94
    // here).
    sequence = Begun(true, "AGemsFilePutBackAloneFromBeforeItsCopyForgetsNoShare");
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy, earn(34)}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}, .Wipes = true, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {spend, earn(27), buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {spend, earn(2)}, .Wipes = true});
    sequence.Runs.Add(
        {.Device = 1,
         .Hours = 20,
         .Steps = {spend, buy, buy},
         .Fault = Trouble::OutOfReach,
         .Damaged = FileDamaged{.Way = Damage::MuchOlder, .Name = "coins_transactions.dat"}});
    written.Add(std::move(sequence));

    // The second folder spends more of the first folder's gems through the link than it put there
    // (its share 30 below nothing), signs out, and stays signed out, buying on its own account.
    // The backend is then wiped: the first folder moves its whole share of its account, and the
    // second folder's share below nothing must move too, as a spend, once its login of that time
    // is found lost. Left waiting for a hand-over that no sign-in brings, it never moved, and the
    // player had 30 gems more than bought.
    sequence = Begun(true, "ASignOutThatLastsLeavesAShareBelowNothingThenAWipe");
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend, spend, spend, signOut}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}, .Wipes = true});
    written.Add(std::move(sequence));

    // The save or its copy damaged alone before each run, garbled, put back as of a run before or
    // removed: the other holds the inn, and every chest and the season pass's stay in it, counted
    // from one start to the next.
    sequence = Begun(false, "ASaveOrItsCopyDamagedAloneKeepsEveryChest");
    const auto damaged = [](Damage way, const char* name) {
        return FileDamaged{.Way = way, .Name = name};
    };
    sequence.Runs.Add({.Hours = 2,
                       .Steps = {spend, {Act::ClaimPass}},
                       .Damaged = damaged(Damage::Garbled, SaveName)});
    sequence.Runs.Add(
        {.Hours = 2, .Steps = {buy, spend}, .Damaged = damaged(Damage::Older, SaveCopyName)});
    sequence.Runs.Add(
        {.Hours = 3, .Steps = {spend}, .Damaged = damaged(Damage::MuchOlder, SaveName)});
    sequence.Runs.Add({.Steps = {buy, spend}, .Damaged = damaged(Damage::Gone, SaveCopyName)});
    written.Add(std::move(sequence));

    // The next four damage the place in the data folder where older versions kept the store's
    // record of its deliveries; the store keeps it on its side now, and its sales stay whole.
    // Seed 30100024, shortened: the store's record of its deliveries reshaped before a run in which
    // the store delivers a sale that the game never wrote. The model's store wrote the reshaped
    // record back over both copies with the sale, so that the store could read neither, and the
    // player lost the 60 gems paid for.
    sequence = Begun(false, "AStoresRecordReshapedKeepsTheSaleItDelivers");
    sequence.Runs.Add({.Hours = 3,
                       .Steps = {earn(17)},
                       .DeliversUnwrittenSale = true,
                       .Damaged = damaged(Damage::WrongShape, ".harthold/store-deliveries.json")});
    written.Add(std::move(sequence));

    // Seed 72100036, shortened: as above, the record a pipe in its place. The model's store opened
    // the pipe to write the sale and waited for a reader for ever.
    sequence = Begun(false, "AStoresRecordPutAsAPipeKeepsTheSaleItDelivers");
    sequence.Runs.Add({.Hours = 3,
                       .Steps = {buy},
                       .DeliversUnwrittenSale = true,
                       .Damaged = damaged(Damage::Pipe, ".harthold/store-deliveries.json")});
    written.Add(std::move(sequence));

    // Seed 87400006, shortened: folder B's store holds a sale that the game never wrote, and B is
    // killed before the store delivers it; then A's record of the store's deliveries is B's, put
    // in its place. A's store delivered B's sale, and A granted it on A's account while B granted
    // it on B's: 60 gems minted. A store's sales are its device's: A's store sets B's record aside
    // and takes its own copy, and B's sale comes once, on B.
    sequence = Begun(true, "AStoresRecordOfTheOtherFolderDeliversNoneOfItsSales");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {earn(3)},
                       .Fault = Trouble::KilledAfterSignUp,
                       .KillDelayMs = 0,
                       .DeliversUnwrittenSale = true});
    sequence.Runs.Add(
        {.Device = 0,
         .Steps = {earn(9)},
         .Damaged = damaged(Damage::OfAnotherInstall, ".harthold/store-deliveries.json")});
    written.Add(std::move(sequence));

    // Seed 91100109, shortened: A's record of the store's deliveries is B's, put in its place, in
    // a run whose store delivers a sale that the game never wrote. The model's store wrote the sale
    // into B's record, file and copy, which A's store set aside as another device's, and the
    // player lost the 60 gems paid for. A store writes a record of its own: A's sale comes from
    // A's copy, and B's record delivers nothing here.
    sequence = Begun(true, "AStoresRecordOfTheOtherFolderInItsPlaceKeepsTheSaleItDelivers");
    sequence.Runs.Add(
        {.Device = 0,
         .Steps = {spend},
         .DeliversUnwrittenSale = true,
         .Damaged = damaged(Damage::OfAnotherInstall, ".harthold/store-deliveries.json")});
    written.Add(std::move(sequence));

    // Seed 28100116, shortened: folder B earns 10 gems on the player that the link hands over,
    // user 1, and is killed before the answer comes; the backend carried the earn out. B then
    // leaves that player by a switch of its platform account while logins are refused, and
    // switches back on a run that reaches an empty backend, whose login signed up there is its
    // user 1 too and holds the link. The earn is the player's and waits for it: sent to the login
    // made there, it was carried out twice, and those 10 gems moved with that login.
    sequence = Begun(true, "AnEarnSentToAPlayerLeftNeverGoesToAStandInNumberedLikeIt");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {earn(10), spend},
                       .Fault = Trouble::LateChange,
                       .KillAfter = 1,
                       .KillDelayMs = 176});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend},
                       .RefusesLogins = true,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend},
                       .SwitchesAccount = true,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 1, .Hours = 20, .Steps = {spend}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}});
    written.Add(std::move(sequence));

    // Seed 98100075, shortened: the backend is wiped, and folder A plays on a login signed up then,
    // its own kept aside as refused, and buys there; folder B spends 90 of those gems through the
    // link. A clears its progress while its own login is still refused, and B switches to another
    // platform account, so that it plays on no account of A's again. A moved its whole share of
    // the forgotten login, the 90 that B spent there among it, and the player had them twice (120
    // gems in the seed).
    sequence = Begun(true, "AClearWhileRefusedMovesNoGemsThatTheOtherFolderSpent");
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend, spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {{Act::ClearProgress}}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(15)}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // Seed 28100091: the backend is wiped, then folder A signs up again on an empty backend put in
    // its place for a run, and then, its login kept aside as refused, signs up a login that holds
    // its platform account's link, while a login given up before is in doubt. The backend is
    // wiped again as A switches to another platform account: that login is refused, a second
    // refusal, and kept in no doubt for the slot taken. Given up as held through the link of a
    // platform account that A no longer uses, its gems stayed with that link, which the wipe had
    // lost (68 gems in the seed, 8 here).
    sequence = Begun(true, "AStandInHoldingALinkRefusedWhileAnotherIsInDoubtWaitsInLine");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy},
                       .Fault = Trouble::DropChange,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy, buy},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.614,
                       .Wipes = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 30,
                       .Steps = {spend, spend, spend},
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 22,
                       .Steps = {spend, {Act::SignOut}, buy, {.What = Act::Away, .Hours = 5}},
                       .Fault = Trouble::OutOfReach,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 30,
                       .Steps = {spend},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, earn(25)},
                       .Fault = Trouble::FirstLoginRefused,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .ClockBackHours = 15,
                       .Steps = {earn(8)},
                       .Fault = Trouble::BalanceHigherThrice,
                       .KillAfter = 1,
                       .KillDelayMs = 99});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, earn(4)},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(7), earn(22)},
                       .Fault = Trouble::DropBalance,
                       .Wipes = true,
                       .SwitchesAccount = true});
    written.Add(std::move(sequence));

    // Seed 30100097, shortened: the first folder's own login is refused, and the login that
    // stands in for it links the platform account, killed while "Two saves" asks, so that it never
    // learns whether the link handed it the player's account or linked the stand-in itself.
    // When the own login holds again, the stand-in's balance, read to give it up, is answered with
    // a stranger's 90 at every read, and the stand-in holds none: moved as what the player's other
    // devices put there, those 90 came from nowhere.
    sequence = Begun(true, "AStandInLinkedOutOfSightReadAsAStrangersBalanceAsItIsGivenUp");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {earn(5), buy},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 350,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(34)},
                       .Fault = Trouble::BalanceOfAStranger,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // Seed 23100115, shortened: folder A's login is refused once, and A declines the link that
    // hands its account over to the login standing in, and signs out; folder B, handed A's account
    // through the link, spends there and signs out, which takes the link off that account and marks
    // it so. Every login is then refused for a while, A's login is given up, and once logins are
    // taken again the login that the account was handed over to holds: the backend kept A's
    // account, and A's login, asked again, holds 67 gems (A's 37, B's 30) that no link reaches.
    // Kept there for the link, they were reached by no device (67 gems).
    sequence = Begun(true, "AnAccountLeftThroughADeclinedLinkMovesOnceItsLoginHoldsAgain");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, signOut},
                       .Fault = Trouble::SignUpAnswerLost,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend, signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 30, .Steps = {earn(9)}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 28, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 26, .Steps = {buy}, .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // As `AnAccountLeftThroughADeclinedLinkMovesOnceItsLoginHoldsAgain`, but folder B's unlink is
    // answered 500 and dropped, at its sign-out and again in B's next run, so that the link stays
    // on A's account and B plays its 67 gems there still. The sign-out marked the leave on the
    // account before its unlink, and A, finding that mark once its login held again, took the link
    // for gone and moved all 67 while B went on to spend 60 of them (318 held where 258 owed, +60);
    // so the mark is written only once the unlink is answered done, and A leaves its gems with the
    // link. B's sign-out is then finished only after A's verdict, and A's own 7 gems stayed on A's
    // account, reached by no device once the link came off (251 held where 258 owed): A now marks
    // the account it gives up as reached only by the link, and the leave that finishes the sign-out
    // takes what it holds along.
    sequence = Begun(true, "ASignOutCutBeforeItsUnlinkLeavesItsMarkWhereTheLinkStillReaches");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {{Act::Spend}, {Act::SignOut}},
                       .Fault = Trouble::SignUpAnswerLost,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {{Act::Spend}, {Act::SignOut}},
                       .KeepsCloud = false,
                       .DropsUnlinks = true});
    sequence.Runs.Add({.Device = 0, .Hours = 30, .Steps = {earn(9)}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 28, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 26, .Steps = {buy}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Steps = {{Act::Spend}, {Act::Spend}}, .DropsUnlinks = true});
    written.Add(std::move(sequence));

    // Seed 40100006, shortened: the backend says done of a spend of 30 and never applies it, so
    // that the device reads 90 where its own changes come to 60, and spends all 90 out of reach
    // once the backend is wiped. Its share of the lost account is then 30 below nothing, and the
    // give-up moves nothing: the forgotten spend took only what the account held as far as its
    // applied changes and the unsent spends go, and the player is owed nothing, not 30 less.
    sequence = Begun(false, "ASpendForgottenOnAWipedAccountIsOwedOnlyDownToNothing");
    sequence.Runs.Add({.Steps = {buy}});
    sequence.Runs.Add({.Hours = 2, .Steps = {spend}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add(
        {.Hours = 3, .Steps = {spend, spend, spend}, .Fault = Trouble::OutOfReach, .Wipes = true});
    written.Add(std::move(sequence));

    // Seed 90500033, shortened: out of reach, the player earns 30 and spends them; the backend
    // then says done of the earn and never applies it, and refuses the spend that it paid for,
    // the chest kept. The backend is wiped, and the lost login is given up with the device's
    // share of it as the device knows it, the earn in it. With the refused spend left out of the
    // share, the move gave the earn back on top of the chest (30 gems more than the player had).
    sequence = Begun(false, "ASpendRefusedForAnEarnSaidDoneAndNeverAppliedStaysInTheShareMoved");
    sequence.Runs.Add(
        {.Hours = 2, .Steps = {earn(30), spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Hours = 2, .Steps = {buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Hours = 3, .Steps = {buy}, .Wipes = true});
    written.Add(std::move(sequence));

    // So too on an account that the other folder plays through the link: B spends its own gems
    // there first, so that the forgotten earn is all that would have paid for A's second spend.
    // Left out of A's share, the refused spend let the forgotten earn move with it once the backend
    // was wiped (217 held where 187 owed).
    sequence = Begun(true, "ASpendRefusedOnASharedAccountForAnEarnSaidDoneAndNeverApplied");
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend, spend}});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {earn(30), spend, spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    written.Add(std::move(sequence));

    // And on the linked player itself: A spends the account down first, and B's earn is the one
    // forgotten (217 held where 187 owed).
    sequence = Begun(true, "ASpendRefusedOnTheLinkedPlayerForAnEarnSaidDoneAndNeverApplied");
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend, spend, spend}});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 2, .Steps = {earn(30), spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 2, .Steps = {buy}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {buy}});
    written.Add(std::move(sequence));

    // Where nothing was forgotten: B spends 30 of A's gems, and A's spend made out of reach on the
    // balance it read before is refused, after an earn made there with it that the account did
    // apply. A's share covered it all the same, and cut by the refused spend it would move 30 too
    // few once the backend is wiped, as B moves its share below nothing as a spend: only an earn
    // that the account is found never to have applied cuts it.
    sequence = Begun(true, "ASpendRefusedWhereTheOtherFolderSpentThisOnesGemsThenWiped");
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend, spend, spend}});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 2, .Steps = {earn(5), spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}});
    written.Add(std::move(sequence));

    // Seed 40100594, shortened: so too where the login of the forgotten spend was left for a
    // stand-in, its logins refused, before the backend was wiped: no change waits for it unsent,
    // and what its applied changes come to, 30 below nothing, stays with the player.
    sequence = Begun(false, "ASpendForgottenOnALoginLeftForAStandInThenWipedIsOwedDownToNothing");
    sequence.Runs.Add({.Hours = 2, .Steps = {spend, spend}, .Fault = Trouble::ChangeDoneUnapplied});
    sequence.Runs.Add({.Hours = 3, .Steps = {earn(5)}, .RefusesLogins = true});
    sequence.Runs.Add({.Hours = 3, .Steps = {buy}, .Wipes = true});
    written.Add(std::move(sequence));

    // Seed 36100036, without its damaged files: the wiped backend says done of folder A's spend
    // of 30 on its stand-in and never applies it; A then spends 60 more there, taking its share
    // to -20, and clears it, which takes nothing along. Given up, the stand-in's share moves as
    // a spend of 20, refused: those 20 are the forgotten spend's, owed once (not as well as the
    // whole 30 of a spend that a clear carried along).
    sequence = Begun(true, "AShareBelowNothingMovedOffAClearedLoginCarriesAForgottenSpendOnce");
    const Deed clear{Act::ClearProgress};
    sequence.Runs.Add(
        {.Device = 1, .ClockBackHours = 42, .Steps = {earn(1)}, .Fault = Trouble::DropBalance});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {signOut, buy, {.What = Act::Away, .Hours = 8}, clear},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.099,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend, {Act::SignIn}},
                       .Fault = Trouble::ChangeDoneUnapplied,
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 50,
                       .Wipes = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {buy},
                       .Fault = Trouble::OutOfReach,
                       .KillAfter = 0,
                       .KillDelayMs = 21,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {signOut, {Act::ClaimDaily}, spend, spend, clear},
                       .Fault = Trouble::Stall,
                       .FaultAt = 2.931,
                       .KeepsCloud = false,
                       .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {signOut, {.What = Act::Away, .Hours = 9}},
                       .Fault = Trouble::ChangeDoneUnapplied,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .ClockBackHours = 28,
                       .Steps = {spend, earn(33), buy},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KillAfter = 0,
                       .KillDelayMs = 94});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend},
                       .KillAfter = 0,
                       .KillDelayMs = 13,
                       .SwitchesAccount = true,
                       .ReachesAnEmptyBackend = true});
    written.Add(std::move(sequence));

    // Seed 35100008, its damaged files left out: folder A's own login holds the link that folder B
    // plays. A switches to another platform account, and its own login is refused once and kept
    // aside; then every login is refused for a while, and A's own is given up for its refusals as
    // one lost with the link that A no longer asks. Its 127 gems moved whole to A's login in use
    // while B still played them on the own login through the link (127 gems).
    sequence = Begun(true, "ALoginGivenUpWithALinkSwitchedAwayMovesOnlyOnceFoundLost");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend, buy, buy, {.What = Act::Away, .Hours = 20}},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.623,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, earn(6), spend},
                       .Fault = Trouble::Stall,
                       .FaultAt = 1.964,
                       .KillAfter = 2,
                       .KillDelayMs = 43});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, spend},
                       .Fault = Trouble::SignUpAnswerLost,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {spend}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, {.What = Act::Away, .Hours = 13}, earn(1), earn(25)},
                       .RefusesLogins = true,
                       .KeepsCloud = false,
                       .ClockAheadHours = 26});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, signOut},
                       .Fault = Trouble::Stall,
                       .FaultAt = 1.964,
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 97,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 20,
                       .Steps = {buy, earn(21)},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {buy},
                       .Fault = Trouble::Stall,
                       .FaultAt = 1.602,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {buy, spend, spend},
                       .Fault = Trouble::OutOfReach,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // Seed 39100076: folder A's own login holds the link that folder B plays. The link is moved to
    // a third login, and A, handed that one over, keeps its own save, declining the link; it then
    // spends 41 gems beyond what it put on its own login, out of B's, and clears the progress: the
    // declined link is taken to reach that account, and its gems stay there. The backend is
    // wiped, and B, out of reach, spends 30 more. Found lost later, A's old login moved nothing of
    // what A spent there, while B moved its whole share of it, 60 less its 30 (41 gems).
    sequence =
        Begun(true, "ASpendBeyondTheShareOfALoginClearedWithADeclinedLinkMovesOnceFoundLost");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {spend, earn(4)},
                       .Fault = Trouble::BalanceLower,
                       .KillAfter = 1,
                       .KillDelayMs = 80,
                       .KeepsCloud = false,
                       .MovesLinkAway = true});
    sequence.Runs.Add(
        {.Device = 0,
         .Hours = 3,
         .ClockBackHours = 6,
         .Steps = {spend, spend, earn(12)},
         .Fault = Trouble::BalanceLower,
         .Damaged = FileDamaged{.Way = Damage::WrongKind,
                                .Name = ".harthold/apart/ReachableElsewhereLoginsKey.value"}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 22,
                       .Steps = {spend, {Act::ClearProgress}},
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 70});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {{Act::SignOut}, spend},
                       .Fault = Trouble::SignOutBalanceLower,
                       .KillAfter = 0,
                       .KillsInStep = true,
                       .KillDelayMs = 189,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .ClockBackHours = 45,
                       .Steps = {spend},
                       .Fault = Trouble::OutOfReach,
                       .Wipes = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(29), buy, {Act::ClaimDaily}},
                       .Fault = Trouble::LateChange,
                       .KillAfter = 0,
                       .KillDelayMs = 65,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{Act::SignIn}, buy, buy, {Act::ClearProgress}},
                       .Fault = Trouble::DropBalance});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(16), earn(40), earn(6), {.What = Act::Away, .Hours = 11}},
                       .Fault = Trouble::DropChange});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, spend, spend, {Act::ClaimDaily}},
                       .Fault = Trouble::RepeatChange,
                       .KillAfter = 4,
                       .KillDelayMs = 184,
                       .KeepsCloud = false});
    written.Add(std::move(sequence));

    // The same login in the other order: folder A's own login holds the link of the platform
    // account that folder B plays too, and every login is refused for a while. At each of A's
    // starts then, every request but the logins' is refused, so the link, still the one that A
    // uses, never answers; A's own login is given up for its refusals, and at the next start A
    // uses another platform account. Its 37 gems moved whole to A's login in use then, while B
    // still played them on the own login through the link. They wait for the login's own verdict
    // now, which finds it holding once logins are accepted again.
    sequence = Begun(true, "ALoginGivenUpWhileItsLinkWasInUseMovesOnlyOnceFoundLost");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {earn(4)},
                       .Fault = Trouble::RequestsUnauthorized,
                       .RefusesLogins = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 10, .Steps = {earn(5)}, .Fault = Trouble::RequestsForbidden});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 10, .Steps = {earn(6)}, .Fault = Trouble::RequestsUnauthorized});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 10, .Steps = {earn(7)}, .Fault = Trouble::RequestsForbidden});
    sequence.Runs.Add({.Device = 0, .Hours = 2, .Steps = {spend}, .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {spend}});
    written.Add(std::move(sequence));

    // Seed 26100077: folder A signs out and plays its own login on, which holds the link that
    // folder B plays it through; B's share there is 180, and the account holds 172 (A spent 8 of
    // B's gems). A clears its progress and names its login's user on the account itself; B reads
    // the name there and signs out, which takes the last link off the account: B's share waited
    // for a sign-in that could never hand it back (172 gems).
    sequence = Begun(true, "ASignOutFromAnAccountGivenUpElsewhereTakesItsShareAlong");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {{Act::ClaimDaily}, buy},
                       .KillAfter = 1,
                       .KillDelayMs = 26,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .ClockBackHours = 31,
                       .Steps = {spend, earn(29), spend},
                       .KillAfter = 2,
                       .KillDelayMs = 14,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 29,
                       .Steps = {signOut, earn(3)},
                       .Fault = Trouble::DropChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 0.727,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 21,
                       .Steps = {spend, buy},
                       .Fault = Trouble::RepeatChange,
                       .KillAfter = 1,
                       .KillDelayMs = 23});
    sequence.Runs.Add(
        {.Device = 1, .Steps = {buy, buy}, .Fault = Trouble::KillInQuestion, .KillDelayMs = 369});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, buy},
                       .KillAfter = 2,
                       .KillDelayMs = 71,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {spend, spend, earn(33), clear},
                       .Fault = Trouble::BalanceNegative,
                       .KillAfter = 3,
                       .KillsInStep = true,
                       .KillDelayMs = 197,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {signOut},
                       .Fault = Trouble::BalanceHigherThrice,
                       .KillAfter = 0,
                       .KillsInStep = true,
                       .KillDelayMs = 161});
    written.Add(std::move(sequence));

    // As `AnAccountLeftThroughADeclinedLinkMovesOnceItsLoginHoldsAgain`, folder B spending all of
    // its gems on A's account before it signs out, so that the account holds A's 37 alone; as A's
    // login holds again, a hostile backend answers each of its balances with a stranger's 90. What
    // moves as B's part is only what the account pays when asked for the balance read: refused,
    // nothing. Moved as read, 53 gems came from nowhere.
    sequence =
        Begun(true, "AnAccountLeftThroughADeclinedLinkReadAsAStrangersBalanceAsItHoldsAgain");
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend, signOut},
                       .Fault = Trouble::SignUpAnswerLost,
                       .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 2, .Steps = {spend, spend, signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 30, .Steps = {earn(9)}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Hours = 28, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 26,
                       .Steps = {buy},
                       .Fault = Trouble::BalanceOfAStranger,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}, .Fault = Trouble::BalanceOfAStranger});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(2)}, .Fault = Trouble::BalanceOfAStranger});
    written.Add(std::move(sequence));

    // As `ALinkTakenOffAtASignOutThenAClear`, folder B spending its gems on folder A's login
    // through the link first, so that the account holds A's 37 alone: A's clear reads that login's
    // balance as a stranger's 90, which no link reaches, and so do the starts after, which find the
    // login held. What moves as the other devices' part is only what the account pays when asked
    // for the balance read: refused, nothing. Moved as read, 53 gems came from nowhere.
    sequence = Begun(true, "ALinkTakenOffAtASignOutThenAClearReadAsAStrangersBalance");
    sequence.Runs.Add({.Device = 1, .Steps = {spend, spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Steps = {signIn}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{Act::ClearProgress}},
                       .Fault = Trouble::BalanceOfAStranger,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(1)},
                       .Fault = Trouble::BalanceOfAStranger,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(2)},
                       .Fault = Trouble::BalanceOfAStranger,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {spend}});
    written.Add(std::move(sequence));

    // Seeds 44100039 and 49100068, shortened: folder A plays a run on an empty backend in the
    // player's backend's place, where it stands in for its own login and links the platform
    // account to the stand-in. Its purchase there is read back lower than the account holds (the
    // balance read before it, replayed; or 40 lower), and the next run, back on the player's
    // backend, gives the stand-in up within that read: 60 gems, or 40, reached no device.
    for (const Trouble lie : {Trouble::StaleBalance, Trouble::BalanceLower}) {
        sequence = Begun(true, lie == Trouble::StaleBalance
                                   ? "APurchaseOnAStandInReadBackAsTheBalanceBeforeItMovesWhole"
                                   : "APurchaseOnAStandInReadBackLowerMovesWhole");
        sequence.PassesSpendsShort = true;
        sequence.Runs.Add({.Device = 0,
                           .Hours = 3,
                           .Steps = {buy, spend},
                           .Fault = lie,
                           .ReachesAnEmptyBackend = true});
        sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}});
        written.Add(std::move(sequence));
    }

    // As `ASecondRefusalMovesWhatItsAccountHoldsAfterASpendThroughTheLink`, folder A playing on
    // until logins are taken again and its stand-in, dropped as a second refusal, is found held:
    // each balance of those runs is answered as a stranger's 90, above what the stand-in holds.
    // What moves beyond A's share is only what the account pays when asked for the balance read.
    // Moved as read, 30 gems came from nowhere.
    sequence = Begun(true, "ASecondRefusalFoundHeldReadAsAStrangersBalance");
    sequence.PassesSpendsShort = true;
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {buy, signOut},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 82});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .Steps = {spend, buy, earn(26), {Act::ClearProgress}},
                       .Fault = Trouble::KillInQuestion,
                       .KillDelayMs = 80});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, spend, spend},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false,
                       .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {earn(15), signOut}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 20,
                       .Steps = {spend, signIn, earn(1)},
                       .Fault = Trouble::RepeatChange,
                       .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 1,
                       .Steps = {buy},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 28,
                       .Steps = {spend, signOut, buy},
                       .Fault = Trouble::DropBalance,
                       .KillAfter = 2,
                       .KillDelayMs = 15,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {earn(19), spend},
                       .Fault = Trouble::Restart,
                       .FaultAt = 1.604,
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy, spend, buy}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {earn(1)},
                       .Fault = Trouble::BalanceOfAStranger,
                       .AcceptsLogins = true,
                       .KeepsCloud = false});
    for (const int gems : {2, 3, 4})
        sequence.Runs.Add({.Device = 0,
                           .Hours = 3,
                           .Steps = {earn(gems)},
                           .Fault = Trouble::BalanceOfAStranger,
                           .KeepsCloud = false});
    written.Add(std::move(sequence));

    // Seed 49390014, shortened: folder A's own login holds the link that folder B plays. A whole
    // run of A reaches an empty backend, which refuses A's login: the link answers there for the
    // login that stands in, and A signs out, which unlinks only that one. Back on the player's
    // backend, A's login holds again and the stand-in is refused, and A, signed out, never asks
    // the link again; it clears its progress out of reach, and its login is given up at the next
    // start. Its gems stay with the link that B plays, and only the pouch bought out of reach
    // moves. Moved whole, A's 127 gems were counted on both accounts.
    sequence = Begun(true, "ASignOutOnAnEmptyBackendLeavesTheLinkOnTheOwnLogin");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, signOut}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, clear}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // The same sign-out on an empty backend, after which A's login is refused at start after
    // start while the player's backend still holds it, and is given up for its refusals: nothing
    // told which backend took the link off it, and its gems wait for its own verdict rather than
    // move while B still plays them through the link. Taken as unlinked at the give-up, A's 97 gems
    // moved and were counted on both accounts (349 held where 252 owed).
    sequence = Begun(true, "ASignOutOnAnEmptyBackendThenTheOwnLoginRefusedForGood");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, signOut}, .ReachesAnEmptyBackend = true});
    for (int start = 0; start < 4; ++start)
        sequence.Runs.Add(
            {.Device = 0, .Hours = 8, .Steps = {spend}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // The second folder signs out, which frees the platform account's link. The first folder's
    // login is then refused, and the login that stands in takes the free link on the player's
    // backend, which is seen to know it at the next start, where the folder signs out. Logins are
    // accepted again and the refused login holds, while the stand-in alone is refused: taken for
    // another backend's, its answer and unlink leave the refused login its claim on the link. A
    // clear then finds the other folder's mark of its leave there, the claim goes, and the
    // login's gems move whole, once.
    sequence = Begun(true, "ALinkTakenByAStandInOnThePlayersBackendThenUnlinked");
    sequence.Runs.Add({.Device = 1, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(5)},
                       .Fault = Trouble::SecondLoginRefused,
                       .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {clear}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 1, .Steps = {signIn}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // As `ASignOutOnAnEmptyBackendLeavesTheLinkOnTheOwnLogin`, A also clearing its progress on the
    // empty backend, which forgets the login that stood in there: back on the player's backend
    // A's login holds again with no login left in use to be asked. The login that stood in was
    // never seen known to the player's backend, so its answer and its unlink may have been
    // another backend's, and A's login keeps its claim on the link that B plays. Dropped, A's 127
    // gems moved once A cleared again out of reach, while B still played them (439 held where 312
    // owed).
    sequence = Begun(true, "ASignOutAndAClearOnAnEmptyBackendLeaveTheLinkOnTheOwnLogin");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, signOut, clear}, .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, clear}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}});
    written.Add(std::move(sequence));

    // As `ALinkTakenByAStandInOnThePlayersBackendThenUnlinked`, the login that stands in taking the
    // free link, signing out and being cleared in the one run of the refusal: never seen known to
    // the player's backend, it leaves the refused login its claim on the link when that holds
    // again. A's clear then finds B's mark of its leave on the account, the claim goes, and the
    // login's gems move whole, once.
    sequence = Begun(true, "ALinkTakenByAStandInOnThePlayersBackendUnlinkedAndClearedInOneRun");
    sequence.Runs.Add({.Device = 1, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, signOut, clear}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(5)}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {clear}});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(2)}});
    sequence.Runs.Add({.Device = 1, .Steps = {signIn}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(1)}});
    written.Add(std::move(sequence));

    // Folder B buys on A's own login through the link, and A signs out, which takes the link off
    // that account; B's login holds, the link is made on it, and B's share waits there for a name
    // of A's user. A's login is then refused at later starts and given up for its refusals. No link
    // reaches the account since A took the link off it, and A read it in that run: what it holds
    // beyond A's share is the others', who never read A's user named anywhere they play. Kept in
    // doubt, the login holds once logins hold again, and B's 120 gems go to A's account, as B's.
    // Moved by nobody, they were lost with the login (221 held where 341 owed).
    sequence = Begun(true, "ASignOutFromTheOwnLoginThenThatLoginGivenUpForItsRefusals");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    for (int start = 0; start < 4; ++start)
        sequence.Runs.Add(
            {.Device = 0, .Hours = 20, .Steps = {earn(1)}, .RefusesLogins = start == 0});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    written.Add(std::move(sequence));

    // The same sign-out, then A clears its progress out of reach, so that the clear reads nothing
    // after the unlink: the read of the sign-out's run, before the unlink, tells what B put there,
    // which moves once the forgotten login tells that the backend still keeps it. Left with only
    // the clear's own read to go by, B's 120 gems stayed there (218 held where 338 owed).
    sequence = Begun(true, "ASignOutFromTheOwnLoginThenAClearOutOfReach");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {signOut}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {clear}, .Fault = Trouble::OutOfReach});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    written.Add(std::move(sequence));

    // The second folder's share left at its sign-out on a login that the first folder gave up
    // since (see `ShareLeftBySignOutOnALoginGivenUpElsewhere`) moves once it signs in again, and
    // the link hands it the account where the first folder named that login's user.
    written.Add(ShareLeftBySignOutOnALoginGivenUpElsewhere(
        "AShareLeftBySignOutMovesAtTheNextSignIn", /*isSignedInAgain=*/true));

    // Seed 77100064, shortened: the second folder, playing the player through the link, switches
    // to another platform account, and the link of the player follows it there; its purchase on
    // the new link is never answered, the game killed just after. The backend then loses every
    // account, and the folder switches back. Its share of the player under the new link, that
    // purchase alone, must move with its share under the old one once its login is found lost.
    sequence = Begun(true, "APurchaseUnansweredOnALinkFollowedBySwitchMovesWhenTheBackendLosesIt");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 50,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(5)}, .Wipes = true, .SwitchesAccount = true});
    written.Add(std::move(sequence));
    // The same, with the backend keeping its accounts through a while of refused logins: the
    // purchase is there, and nothing moves.
    sequence = Begun(true, "APurchaseUnansweredOnALinkFollowedBySwitchStaysWhereTheBackendKeepsIt");
    sequence.Runs.Add({.Device = 1,
                       .Steps = {buy},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 1,
                       .KillDelayMs = 50,
                       .SwitchesAccount = true});
    sequence.Runs.Add(
        {.Device = 1, .Steps = {earn(5)}, .RefusesLogins = true, .SwitchesAccount = true});
    for (int start = 0; start < 3; ++start)
        sequence.Runs.Add({.Device = 1, .Hours = 20, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(2)}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {spend}});
    written.Add(std::move(sequence));

    // Seed 78100390, shortened, once a mint of 120: the backend is wiped, and folder B, whose
    // own login is refused since, signs up a login to stand in, links the platform account to it
    // and buys 120 gems there. B's next run reaches another backend in the player's backend's
    // place: the stand-in is refused there, a second one is signed up, the link answers for it
    // (while B's own login is kept aside as refused, so the stand-in keeps its claim), and B signs
    // out there, so that on the player's backend the first stand-in still holds the link. Folder A
    // is handed that account through the link and plays its 120. Once B gives its own login up for
    // its refusals, no login is kept aside any more; taken as the player's backend's, the old
    // answer would lose the first stand-in with its link, and move its 120 to B's next login while
    // they are still on the account that A plays. It came for a stand-in that the player's backend
    // was never seen to know, and tells nothing of where that backend keeps the link: the first
    // stand-in's gems stay with its link.
    sequence = Begun(true, "ALinkAnsweredOnAnotherBackendLeavesTheGemsThatItStillReaches");
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .Fault = Trouble::SignUpAnswerLost});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy}, .Wipes = true});
    sequence.Runs.Add(
        {.Device = 1, .Steps = {{Act::SignOut}, earn(19)}, .ReachesAnEmptyBackend = true});
    written.Add(std::move(sequence));

    // Seed 93100079, as drawn, once a mint of 39 (264 held where 225 owed). A's first token
    // request is refused, and on the login that stands in for its own A signs in to another
    // platform account: the link of that account is made for that login, and the answer is lost
    // on its way back. A earns 39 there; logins are refused at its next start, and A gives that
    // login up. The login still holds the other platform account's link, and whoever signs in
    // there reaches those 39: a link whose answer was lost may have been made, and the login given
    // up after it leaves its gems with that link, as one that holds a link does.
    const auto away = [](int hours) { return Deed{.What = Act::Away, .Hours = hours}; };
    sequence = Begun(true, "ALoginGivenUpWhileALinkWhoseAnswerWasLostReachesIt");
    sequence.Runs.Add({.Device = 1,
                       .Hours = 2,
                       .Steps = {spend, spend},
                       .Fault = Trouble::DropBalance,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 22,
                       .ClockBackHours = 9,
                       .Steps = {earn(13), away(28)},
                       .Fault = Trouble::Stall,
                       .FaultAt = 1.0});
    sequence.Runs.Add({.Device = 1,
                       .Steps = {spend, buy, buy},
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {away(5), earn(39), signOut, buy},
                       .Fault = Trouble::FirstLoginRefused,
                       .KillAfter = 2,
                       .KillsInStep = true,
                       .KillDelayMs = 39,
                       .SwitchesAccount = true,
                       .LostLinkAnswer = LinkAnswer::FirstLost});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 24,
                       .Steps = {buy},
                       .Fault = Trouble::RepeatChange,
                       .KeepsCloud = false,
                       .ClockAheadHours = 27,
                       .LostLinkAnswer = LinkAnswer::FirstLost});
    sequence.Runs.Add({.Device = 0,
                       .Steps = {earn(21), spend, earn(38)},
                       .Fault = Trouble::DropChange,
                       .KillAfter = 0,
                       .KillDelayMs = 38,
                       .RefusesLogins = true,
                       .SwitchesAccount = true});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 3,
                       .Steps = {away(17), {Act::SignIn}},
                       .Fault = Trouble::AnswerAfterGivingUp,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0,
                       .Hours = 2,
                       .Steps = {spend},
                       .KillAfter = 0,
                       .KillDelayMs = 49,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1,
                       .Hours = 3,
                       .ClockBackHours = 21,
                       .Steps = {earn(16), spend, {Act::ClaimDaily}, spend},
                       .Fault = Trouble::OutOfReach,
                       .AcceptsLogins = true});
    written.Add(std::move(sequence));

    // Seed 98200012, shortened, once a mint of 191 (839 held where 648 owed). The backend is
    // wiped twice: at B's first start after the second wipe, the login that stood in for B's own
    // since the first is refused as a second refusal, given up at once and kept in doubt, and B
    // signs up another login, which takes the platform account's link. Refused in turn, that one
    // is given up with its gems left to the link, marked as reached only by it, and B plays them
    // through the login that stands in for it. A, handed that account through the link, signs out
    // and takes its whole balance along, as out of every device's reach. The link left it, B's
    // share would wait for the verdict of the login in doubt, and move whole once that login is
    // found lost; but B read the account after it gave that login up: whatever loss that verdict
    // finds came before, and the share is the one that A's sign-out took along.
    sequence = Begun(true, "AVerdictOnALoginGivenUpBeforeAPlayerWasReadMovesNothingOfIt");
    sequence.Runs.Add({.Steps = {buy}, .Wipes = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {earn(1)}});
    sequence.Runs.Add({.Device = 1, .Hours = 26, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Hours = 2, .Steps = {signOut}});
    written.Add(std::move(sequence));
    return written;
}

class LedgerModelWrittenTest : public LedgerModelTest,
                               public testing::WithParamInterface<Sequence> {};

TEST_P(LedgerModelWrittenTest, NoGemIsMintedOrLost) {
    const auto began = Clock::now();
    const std::string suite =
        testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    PlayAndTell(GetParam(),
                Format("--gtest_filter='{0}.NoGemIsMintedOrLost/{1}'{2}", suite, GetParam().Name,
                       suite.starts_with("DISABLED_") ? " --gtest_also_run_disabled_tests" : ""));
    std::cout << Summary(1, began);
}

INSTANTIATE_TEST_SUITE_P(Written, LedgerModelWrittenTest,
                         testing::ValuesIn(WrittenSequences().Std()),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             return info.param.Name;
                         });

// Left as it is: while the second folder stays signed out, no account that it plays shares the
// first folder's name of the user given up, and nothing else may move its share: the first
// folder cannot read the account whose password it lost, and moved from its last read, the other
// folders' part could hold what the second folder spent or took along since (see
// `ShareLeftBySignOutOnALoginGivenUpElsewhere`). The player lacks that share until the second
// folder signs in again. Nor can the second folder note anything at its sign-out that the first
// reads: after it the two share no account. What would close it is the sign-out taking the second
// folder's share along to its own login, as it does once it has read the name on the player's
// own account: the gems leave the player, and nothing waits for a name. But every sign-out from a
// player that its own login still reaches would then take this folder's purchases off that
// player, which its other devices show fewer from then on, and a move cut short by a kill must
// not count against the share when the backend loses the player later.
TEST_F(LedgerModelTest, DISABLED_AShareLeftBySignOutOnALoginGivenUpElsewhere) {
    const auto began = Clock::now();
    PlayAndTell(
        ShareLeftBySignOutOnALoginGivenUpElsewhere("AShareLeftBySignOutOnALoginGivenUpElsewhere",
                                                   /*isSignedInAgain=*/false),
        "--gtest_also_run_disabled_tests "
        "--gtest_filter='LedgerModelTest.DISABLED_AShareLeftBySignOutOnALoginGivenUpElsewhere'");
    std::cout << Summary(1, began);
}

// Sequences that still break, each a class stated as open, kept to start from: played only when
// asked with --gtest_also_run_disabled_tests.
List<Sequence> OpenSequences() {
    const Deed buy{Act::Buy};
    const Deed clear{Act::ClearProgress};
    const auto earn = [](int gems) { return Deed{Act::Earn, gems}; };
    List<Sequence> open;
    // Seed 98100062, shortened, a loss of 60 (150 held where 210 owed). Folder A signs out while
    // its logins are refused, so that its next login stands in for its own; once logins hold
    // again, A buys, and clears its progress, killed within the clear. The purchase reached the
    // login that the clear forgets, but the kill came before the gems file kept its answer. At the
    // next start every login is refused again: A gives the forgotten login up and moves what it
    // put there as far as it knows, without the purchase, whose change it asks for on the login
    // that it plays now, where it never was. The forgotten login cannot be read any more, and the
    // purchase stays there: moved on a guess, it would be paid twice wherever the kill came before
    // the change reached the backend.
    Sequence sequence = Begun(true, "APurchaseBeforeAKilledClearStaysOnTheLoginItForgets");
    sequence.Runs.Add({.Hours = 2, .Steps = {earn(24)}});
    sequence.Runs.Add({.Hours = 3,
                       .Steps = {{Act::Spend}, {Act::SignOut}, earn(33)},
                       .RefusesLogins = true,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Hours = 29, .Steps = {{Act::Spend}}, .AcceptsLogins = true});
    sequence.Runs.Add({.Hours = 2,
                       .Steps = {buy, clear},
                       .KillAfter = 1,
                       .KillsInStep = true,
                       .KillDelayMs = 90,
                       .KeepsCloud = false});
    sequence.Runs.Add({.Hours = 3, .Steps = {buy}, .RefusesLogins = true});
    open.Add(std::move(sequence));
    // Seeds 98600044 (-30) and 98600040 (-130), shortened: every login is refused from B's start
    // on, and A's next start signs up a login to stand in for its own. The answer of its link
    // request is lost on its way back: the backend handed A's own account over, and left the link
    // there, but A takes the login in use as holding the link until the link answers, as a request
    // whose answer was lost may have made it. A buys and spends there, and signs out: no unlink
    // reaches that login, and once logins hold again A gives it up with its gems kept for that
    // link, which never reached it. Moving them on the link's next answer elsewhere would mint
    // wherever the link did reach the login for a while, moved away since by another install, and
    // no request tells which without making the link anew: what A put there is lost.
    sequence = Begun(true, "ALoginGivenUpAfterALostLinkAnswerKeepsItsGemsForALinkNeverMade");
    sequence.Runs.Add({.Device = 1, .Steps = {{Act::Spend}}, .RefusesLogins = true});
    sequence.Runs.Add({.Hours = 3,
                       .Steps = {buy, {Act::Spend}, {Act::SignOut}},
                       .LostLinkAnswer = LinkAnswer::FirstLost});
    open.Add(std::move(sequence));
    // Seed 42100184, shortened: folder A's own login is refused once, and A declines the link that
    // hands its own account over to the login standing in; its login holds again, and folder B
    // plays that account through the link and buys there. The backend then moves the link to a
    // third login, as another install would take it, and A clears its progress: the declined link
    // is taken to reach A's old account, so its gems stay there, but no link reaches it any more,
    // and B, handed the third login over, never reads there the name of the user that A gave up.
    // No request tells A where a link is without making it anew: what B put there is lost.
    sequence = Begun(true, "AClearWhereTheDeclinedLinkWasMovedAwayByTheBackend");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Steps = {{Act::Spend}}, .AcceptsLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy, clear}, .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    open.Add(std::move(sequence));
    // Seed 69100045, shortened: the same link moved away, but with no clear. Folder B plays A's own
    // account through the link and buys there; A's login is refused, the link hands that account
    // over to the login standing in, and A keeps its own save, declining the link. The backend
    // moves the link to a third login, A gives its refused login up at the third start after, and
    // once logins hold again the login's verdict finds the account kept: its gems, A's own share
    // and B's, stay there for the declined link, which no longer reaches it. B is handed the
    // third login over, and its share waits with its own login, which is never given up: both
    // shares are lost.
    sequence = Begun(true, "AGiveUpForRefusalsWhereTheDeclinedLinkWasMovedAwayByTheBackend");
    sequence.Runs.Add({.Device = 1, .Steps = {buy, buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .RefusesLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(3)}, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(2)}, .KeepsCloud = false});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 24, .Steps = {earn(1)}, .KeepsCloud = false, .MovesLinkAway = true});
    sequence.Runs.Add({.Device = 0, .Steps = {buy}, .AcceptsLogins = true, .KeepsCloud = false});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    open.Add(std::move(sequence));

    // Seed 75100072, shortened: folder A reaches another backend in the player's backend's place
    // for a run, where its login is unknown and a login signed up there stands in; it signs out
    // and buys there, and the balances read from the sign-out on are answered 10 lower. Back on
    // the player's backend the stand-in is unknown, and is given up: the device moves what it put
    // there within what it last read there, 50 of its 60 gems, as another device of the player
    // may have spent the rest there through the link. That account is never reached again, and
    // no read can prove the lower one a lie: the player lacks 10. Moving the whole 60 would give
    // those 10 twice where another device did spend them.
    sequence = Begun(true, "ALowerReadOnAnotherBackendBoundsTheMoveOfWhatTheDevicePutThere");
    sequence.Runs.Add({.Device = 0,
                       .Steps = {{Act::SignOut}, buy},
                       .Fault = Trouble::SignOutBalanceLower,
                       .KeepsCloud = false,
                       .ReachesAnEmptyBackend = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}, .KeepsCloud = false});
    open.Add(std::move(sequence));

    // Seed 71100105, shortened: the sign-out of
    // `ASignOutFromTheOwnLoginThenThatLoginGivenUpForItsRefusals` made while A's own login is
    // refused, on the login that stands in for it, which the link handed A's own account over to.
    // The answer came while a login was refused, so the unlink is not noted as this install's, and
    // the refused login cannot be read after it: B's 120 gems stay on A's login, given up (221 held
    // where 341 owed). Keeping the refused login's claim on the link, so that its verdict and the
    // mark of the sign-out's leave on its account would move them, gave them twice in a play of the
    // seed (+129): the sign-out, killed, left the mark while the link still reached the account,
    // and the other folder played it there still.
    sequence = Begun(true, "ASignOutThroughAStandInLeavesTheOtherFoldersShareBehind");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 0, .Steps = {{Act::SignOut}}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}, .AcceptsLogins = true});
    for (int start = 0; start < 4; ++start)
        sequence.Runs.Add(
            {.Device = 0, .Hours = 20, .Steps = {earn(1)}, .RefusesLogins = start == 0});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    open.Add(std::move(sequence));

    // Seed 92100132, shortened. A signs out between two purchases; B's login is refused, and the
    // login that stands in for it takes the link, which no login holds now, and B buys 60 there.
    // A's login is refused too: A signs in on the login standing in for it, handed B's account
    // over, and once logins hold again spends B's 60 there; it signs out there while its own login
    // is refused once, and its share of that player, -60, waits with the login standing in then.
    // B's own login holds again, and B gives up the login that stood in, moving no more than it
    // read there: nothing, A's spends already off it. The backend then loses every account: A
    // moves its own 157, and at the verdict of the login that its share waited with takes back
    // the 60 that it spent of B's as a spend, which its account now pays. There was nothing to take
    // back, and the player lacks those 60 (157 held where 217 owed). Where the account lacks the
    // gems, the spend is refused and the player keeps them (see
    // `ASpendBeyondTheShareRefusedAfterTheLoginWasGivenUpWithinARead`). A cannot tell B's give-up
    // within its read from a whole move of B's share of the lost account, which needs the
    // take-back: no name is written for a move within a read, and after the wipe the two share no
    // account. Dropping the take-back would give those gems twice there. Nor does the move itself
    // leave a record for A: moving nothing, B sends no change, and A's one start between B's
    // give-up and the wipe has its logins refused, so that A reads nothing there before the wipe
    // takes every account that B's give-up touched.
    const Deed spend{Act::Spend};
    const Deed signOut{Act::SignOut};
    sequence = Begun(true, "ASpendTakenBackAfterTheOwnerMovedNoMoreThanItRead");
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy, signOut, buy}});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {{Act::SignIn}}});
    sequence.Runs.Add({.Device = 0, .Hours = 23, .Steps = {spend, spend}, .AcceptsLogins = true});
    sequence.Runs.Add(
        {.Device = 0, .Hours = 3, .Steps = {signOut}, .Fault = Trouble::FirstLoginRefused});
    sequence.Runs.Add({.Device = 1, .Hours = 20, .Steps = {spend}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {spend}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {spend, buy}, .Wipes = true});
    open.Add(std::move(sequence));

    // Seed 95100059, shortened: the stranded share after a sign-out, with the folders' roles the
    // other way round. The backend loses every account; B's login is refused, and the login that
    // stands in for it takes the link. A's own login is refused too: A is handed B's account
    // through the link, buys 60 there and signs out, so that its share of that player waits with
    // the login standing in for A's. B signs out and clears its progress, naming its user on that
    // account for the devices still playing there, and at its next start, its logins refused,
    // gives that login up, moving the 120 it put there and naming the user on the login standing
    // in. A's stand-in is refused then too, and found holding later: A's share stays there, for a
    // name read on the account A plays. A reaches neither account that names the user: its 60
    // stay behind (400 held where 460 owed).
    sequence = Begun(true, "ASignOutOnTheOtherFoldersStandInLeavesTheShareThereForAGiveUpUnread");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Hours = 2, .Steps = {buy}, .Wipes = true});
    sequence.Runs.Add({.Device = 0, .Hours = 20, .Steps = {buy, signOut}});
    sequence.Runs.Add({.Device = 1, .Hours = 3, .Steps = {buy, signOut, clear}});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 3, .Steps = {buy}, .RefusesLogins = true, .SwitchesAccount = true});
    for (int start = 0; start < 3; ++start)
        sequence.Runs.Add({.Device = 0, .Hours = 20, .Steps = {earn(1)}});
    open.Add(std::move(sequence));

    // Seed 88450034, shortened: the stranded share after a sign-out, on the login that stood in
    // for the other folder's refused one. A's login is refused, and the login standing in for it
    // takes the link; B signs in again, is handed that login's account through the link, buys
    // there and signs out, so that its share waits with B's own login for a name. A's stand-in is
    // refused in turn, the link answers for the next one, and once A's own login holds again A
    // gives the first stand-in up, whose link hands over another user, moving the 16 it put
    // there. B's 120 stay on it, and no name that B reads moves them (295 held where 415 owed).
    sequence = Begun(true, "ASignOutOnAStandInGivenUpWhenTheLinkAnsweredForTheNextOne");
    sequence.Runs.Add({.Device = 0, .Steps = {buy}});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, signOut}});
    sequence.Runs.Add({.Device = 0, .Hours = 24, .Steps = {earn(16)}, .RefusesLogins = true});
    sequence.Runs.Add(
        {.Device = 1, .Hours = 3, .Steps = {{Act::SignIn}, buy}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {buy, signOut}});
    sequence.Runs.Add({.Device = 0, .Hours = 3, .Steps = {buy}, .RefusesLogins = true});
    sequence.Runs.Add({.Device = 0, .Steps = {earn(1)}, .AcceptsLogins = true});
    sequence.Runs.Add({.Device = 1, .Steps = {earn(1)}});
    open.Add(std::move(sequence));
    return open;
}

INSTANTIATE_TEST_SUITE_P(DISABLED_Open, LedgerModelWrittenTest,
                         testing::ValuesIn(OpenSequences().Std()),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             return info.param.Name;
                         });

// The model reads the moves of a leaving from the log as the game writes it: refused, such a move
// owes the player nothing, while a share's refused move is still owed, so that a share that did not
// move still breaks the sequence. A kill may come between the announcement and the send.
TEST(LedgerModelLogTest, TellsALeavingsMoveFromAShares) {
    const std::string leaves =
        "warning: The install leaves the linked player linked:1:keeper@example, out of every "
        "device's reach then; its 100 gems go along to the login keeper-5-17b28600\n";
    const std::string shareMoves =
        "warning: The linked player linked:1:keeper@example was lost with the login keeper-2; "
        "this device's share of it, -60 gems, moves too\n";
    const auto sent = [](int gems, const char* id) {
        return Format(R"(Content = {{"CoinsType":1,"Amount":-{0},"Source":"DeviceGems",)"
                      R"("OperationType":2,"TransactionId":"{1}"}})",
                      gems, id) +
               "\n";
    };
    List<int> unsent;
    EXPECT_EQ(
        LeavingMovesIn(leaves + sent(100, "leaving") + shareMoves + sent(60, "share"), unsent),
        std::set<std::string>{"leaving"});
    unsent.Clear();
    EXPECT_TRUE(LeavingMovesIn(shareMoves + sent(60, "share"), unsent).empty());
    EXPECT_TRUE(LeavingMovesIn(leaves, unsent).empty());
    EXPECT_EQ(LeavingMovesIn(sent(100, "sent later"), unsent), std::set<std::string>{"sent later"});
    // A clear's move off a login whose link the device declined is told apart alike.
    const std::string clears =
        "warning: The install clears its login keeper-1-26a2d611, whose link of "
        "linked:1:keeper@example this device declined; its 97 gems go along to the next login to "
        "hold\n";
    unsent.Clear();
    EXPECT_EQ(LeavingMovesIn(clears + sent(97, "clear"), unsent), std::set<std::string>{"clear"});
}

// A change said done and never applied is owed unless what left its account went by a read after
// it, or the device may have moved its whole share since, as where the backend lost the account:
// the verdict that it lost one tells so, but the words of a share that still waits for that verdict
// do not.
TEST(LedgerModelLogTest, TellsAnAccountLostFromOneThatWaitsForTheVerdict) {
    EXPECT_TRUE(TellsOfAnAccountLost(
        "warning: The login given up for its refusals is still refused at 2 later starts over 6 "
        "hours: the backend lost it: keeper-1-2e46164d\n"));
    EXPECT_TRUE(TellsOfAnAccountLost(
        "warning: The linked player linked:1:keeper@example was lost with the login keeper-2; "
        "this device's share of it, -60 gems, moves too\n"));
    EXPECT_TRUE(TellsOfAnAccountLost(
        "info: The user 3 was given up while the login keeper-1 was refused too; it is named once "
        "that login tells whether the backend lost its accounts\n"));
    EXPECT_FALSE(TellsOfAnAccountLost(
        "warning: The linked player linked:1:keeper@example (user 2) was left with the login "
        "keeper-1-2e46164d, given up on purpose; this device's share of it stays until that login "
        "tells whether the backend lost it\n"));
    EXPECT_FALSE(TellsOfAnAccountLost(
        "info: The provider account linked:1:keeper@example answered for the login keeper-3 while "
        "the login keeper-1 is refused: the player kept with that link stays, until that login "
        "tells whether the backend lost it\n"));
}

// A sequence that broke is kept with its data folders as the damages left them: a link to
// `/dev/zero` or to the other folder's file stays a link, named where it lies, and a pipe an empty
// file, all of them inside the kept folder. Named as the links led, the copy of the first went to
// `/dev/zero` itself and ended the keeping, so the backend's files were never kept.
TEST(LedgerModelLogTest, KeepsTheDataFoldersOfABrokenSequenceWithTheirLinksInside) {
    const TemporaryFolder scratch;
    const fs::path from = fs::path(scratch.Path()) / "scratch";
    const fs::path a = from / "a";
    const fs::path b = from / "b";
    fs::create_directories(a / ".harthold");
    fs::create_directories(b);
    std::ofstream(a / "coins_transactions.dat") << "kept";
    std::ofstream(b / "coins_transactions.dat") << "the other folder's";
    fs::create_symlink("/dev/zero", a / "coins_transactions.dat.copy");
    fs::create_symlink(b / "coins_transactions.dat", a / ".harthold" / "secrets.bin");
    ASSERT_EQ(mkfifo((b / "progress.bin").c_str(), 0600), 0);
    const fs::path kept = fs::path(scratch.Path()) / "kept" / "sequence-1";
    fs::create_directories(kept);

    CopyKept(from, kept);

    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kept))
        names.insert(entry.path().lexically_relative(kept).string());
    EXPECT_EQ(names,
              (std::set<std::string>{"a", "a/.harthold", "a/.harthold/secrets.bin",
                                     "a/coins_transactions.dat", "a/coins_transactions.dat.copy",
                                     "b", "b/coins_transactions.dat", "b/progress.bin"}));
    EXPECT_EQ(fs::read_symlink(kept / "a" / "coins_transactions.dat.copy"), "/dev/zero");
    EXPECT_EQ(fs::read_symlink(kept / "a" / ".harthold" / "secrets.bin"),
              b / "coins_transactions.dat");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept / "b" / "progress.bin")));
    EXPECT_EQ(fs::file_size(kept / "a" / "coins_transactions.dat"), 4u);
}

// A change said done and never applied, which a read no longer shows, is lacked unless the device
// may have moved its whole share of that account since: a login's verdicts of a run do not move
// what the account holds through a link, nor the gems of a login given up with the link that it
// holds. Seed 82400199: a purchase of 60 forgotten on user 3, played through the link from
// keeper-4, which the link's sign-out took along as read, while another login was given up for its
// refusals and keeper-3 moved its own share of 0. Seed 83400007: an earn of 7 forgotten on the
// stand-in keeper-5, refused as the login in use while another was kept aside as refused, given up
// with its link, whose player the device then left as read; a later start gave another login up
// for its refusals.
// A login given up moves the device's share as far as it knows; below nothing, the device spent
// more there than it knew it put there, and the move pays that back. Seed 36100036: a spend of 30
// forgotten on the stand-in keeper-3, whose share two later spends took to -20.
TEST(LedgerModelLogTest, TellsWhatAShareMovedOffBelowNothingPaysBack) {
    const auto givenUp = [](const char* login, int gems) {
        return Format("warning: The login {0} is given up; the {1} gems that this device put on "
                      "it, as far as it knows, go to the account that it plays on\n",
                      login, gems);
    };
    const std::string overspent = givenUp("keeper-3-00703b94", -20);
    EXPECT_EQ(OverspentShareMovedOff(overspent, "keeper-3-00703b94"), 20);
    EXPECT_EQ(OverspentShareMovedOff(overspent, "keeper-3"), 0);
    EXPECT_EQ(OverspentShareMovedOff(givenUp("keeper-3-00703b94", 60), "keeper-3-00703b94"), 0);
    EXPECT_EQ(
        OverspentShareMovedOff(givenUp("keeper-3-00703b94", 0) + overspent, "keeper-3-00703b94"),
        20);
    const std::string withItsLink =
        "warning: The login keeper-3-00703b94 is given up; it holds the link of the provider "
        "account linked:1:keeper@example\n";
    EXPECT_EQ(OverspentShareMovedOff(withItsLink, "keeper-3-00703b94"), 0);
}

TEST(LedgerModelLogTest, TellsAWholeMoveOfAShareOnlyOfItsOwnAccount) {
    const std::string anotherGivenUp =
        "warning: The login refused before is refused again: keeper-1-281f7b3d\n"
        "warning: The login refused at 3 later starts is given up: keeper-1-281f7b3d\n"
        "warning: The link left the linked player linked:1:keeper@example (user 3), which this "
        "device marked as reached only by the link: the sign-out that unlinked it took its gems "
        "along, and this device's share of it, 120 gems, does not move\n"
        "warning: The login keeper-3-928676f5 is given up; the 0 gems that this device put on it, "
        "as far as it knows, go to the account that it plays on\n";
    EXPECT_FALSE(MayMoveWholeShareOf(anotherGivenUp, "keeper-3-928676f5", true));
    EXPECT_TRUE(MayMoveWholeShareOf(anotherGivenUp, "keeper-3-928676f5", false));
    const std::string lostWithALogin =
        "warning: The linked player linked:1:keeper@example was lost with the login keeper-3; "
        "this device's share of it, 120 gems, moves too\n";
    EXPECT_TRUE(MayMoveWholeShareOf(anotherGivenUp + lostWithALogin, "keeper-3-928676f5", true));

    const std::string refusedInUse =
        "warning: The login refused before is refused again: keeper-1-32d3fcfa\n"
        "error: Invalid login-password: keeper-5-383f497c\n"
        "warning: The login in use is refused too: this start tells nothing of the login refused "
        "before, and is not counted\n";
    const std::string keptWithLink =
        "warning: The login keeper-5-383f497c is given up; it holds the link of the provider "
        "account linked:1:keeper@example, which reaches its gems, so they stay there and its 0 "
        "changes not yet sent wait for that link\n";
    EXPECT_FALSE(MayMoveWholeShareOf(refusedInUse + keptWithLink, "keeper-5-383f497c", false));
    // The link's player left later in the run, as read: later verdicts of other logins, as the
    // give-up of keeper-1 for its refusals, no longer reach that share.
    const std::string leaves =
        "warning: The install leaves the linked player linked:1:keeper@example, out of every "
        "device's reach then; its 30 gems go along to the login keeper-7-bf7a43c4\n";
    EXPECT_TRUE(IsLeftAsReadWithItsLink(refusedInUse + keptWithLink + leaves, "keeper-5-383f497c"));
    EXPECT_FALSE(IsLeftAsReadWithItsLink(leaves + keptWithLink, "keeper-5-383f497c"));
    EXPECT_FALSE(IsLeftAsReadWithItsLink(keptWithLink, "keeper-5-383f497c"));
    EXPECT_FALSE(
        IsLeftAsReadWithItsLink(refusedInUse + keptWithLink + leaves, "keeper-1-32d3fcfa"));
    EXPECT_TRUE(MayMoveWholeShareOf(refusedInUse + keptWithLink, "keeper-1-32d3fcfa", false));
    EXPECT_TRUE(MayMoveWholeShareOf(refusedInUse + keptWithLink + lostWithALogin,
                                    "keeper-5-383f497c", false));
    EXPECT_TRUE(MayMoveWholeShareOf(refusedInUse, "keeper-5-383f497c", false));
    EXPECT_TRUE(MayMoveWholeShareOf(
        "error: Invalid login-password: keeper-5-383f497c\n"
        "info: The login keeper-5-383f497c is given up as a second refusal: the 7 gems that this "
        "device put on it wait for its verdict\n",
        "keeper-5-383f497c", false));
}

// The part that the other devices put on an account is what a read there shows beyond the reading
// device's own share: read after a spend there was said done and never applied, it holds that
// spend's gems, and they move with it (seed 84400024: a spend of 30 forgotten on keeper-1, whose
// part of 70 the other device read at a clear and moved at the login's verdict).
TEST(LedgerModelLogTest, TellsAPartOfTheOthersReadFromOneMovedOff) {
    const std::string read =
        "info: The login keeper-1-04da25dc is forgotten: the 70 gems that the other devices put on "
        "its account, 0 of them carried there by this device, move once that login tells that the "
        "backend still keeps it\n";
    const std::string moved =
        "warning: The login keeper-1-04da25dc holds, and the backend kept its account: the 70 gems "
        "that the player's other devices put there go to keeper-3-40e3b0a5, as theirs\n";
    const std::string readAndMoved =
        "warning: The login keeper-2-f50ed9ca holds 40 gems, and another device left its account "
        "through the link of linked:1:keeper@example since, which no longer reaches it: 40 of "
        "them, which the player's other devices put there, go along with it, as theirs\n";
    const std::set<std::string> first{"keeper-1-04da25dc"};
    const std::set<std::string> second{"keeper-2-f50ed9ca"};
    EXPECT_EQ(OthersPartsIn(read).Read, first);
    EXPECT_TRUE(OthersPartsIn(read).Moved.empty());
    EXPECT_TRUE(OthersPartsIn(moved).Read.empty());
    EXPECT_EQ(OthersPartsIn(moved).Moved, first);
    EXPECT_EQ(OthersPartsIn(readAndMoved).Read, second);
    EXPECT_EQ(OthersPartsIn(readAndMoved).Moved, second);
    // Lost with the backend, the part is the other devices' to move, and moves nothing here.
    EXPECT_TRUE(OthersPartsIn("warning: The login keeper-1-04da25dc was lost with the backend: "
                              "the 70 gems that the player's other devices put there are theirs "
                              "to move\n")
                    .Moved.empty());
}

// A stand-in given up once the logins hold again moves no more than its account held as far as the
// device knows where another device may have played it since, and a purchase said done there and
// never applied stays behind (seed 12100095: 60 gems forgotten on keeper-3, a sign-out since, and
// 14 read and moved of the 74 that the device knew). Moved whole, the 74 would have carried them.
TEST(LedgerModelLogTest, TellsAShareMovedWithinWhatItsAccountHeld) {
    const std::string within = "info: The login keeper-3-3c621867 held less than this device put "
                               "there as far as it knows: 14 of its 74 gems move\n";
    const std::string givenUp =
        "warning: The login keeper-3-3c621867 is given up; the 14 gems that this device put on it, "
        "as far as it knows, go to the account that it plays on\n";
    EXPECT_TRUE(IsMovedWithinWhatItHeld(within + givenUp, "keeper-3-3c621867"));
    EXPECT_FALSE(IsMovedWithinWhatItHeld(givenUp, "keeper-3-3c621867"));
    EXPECT_FALSE(IsMovedWithinWhatItHeld(within + givenUp, "keeper-1-3c621867"));
}

// The tidying closes any notice, but the model lets pass only the daily gems refused for want of
// the time while the backend could not tell it: the same notice while it could, or any other,
// breaks the sequence.
TEST(LedgerModelLogTest, LetsPassOnlyTheNoticeOfTheTimeOutOfReach) {
    const auto shown = [](const std::string& text) {
        return "Button Interface/Canvas/Windows/InfoWindow/Shade (540, 960) covered\n"
               "Text Interface/Canvas/Windows/InfoWindow/Panel/Content/Info (540, 906) \"" +
               text +
               "\"\nButton Interface/Canvas/Windows/InfoWindow/Panel/Content/Ok (540, 1080)\n";
    };
    const std::string time = "The daily rewards need the right time. Please check your connection "
                             "and try again in a moment.";
    EXPECT_EQ(UnlookedForNotice(shown(time), false), "");
    EXPECT_EQ(
        UnlookedForNotice("Text Interface/Canvas/Windows/ShopWindow/Panel (1, 2) \"Free\"\n", true),
        "");
    EXPECT_NE(UnlookedForNotice(shown(time), true), "");
    EXPECT_NE(UnlookedForNotice(shown(time) + shown("This offer has ended."), false), "");
}

// Each device's chests are counted on their own, from start to start: a chest paid on one device
// and missing from its save breaks the sequence, though the other device's chests would cover it
// in all, and only a start that took a cloud copy over the save begins the count again.
TEST(LedgerModelLogTest, CountsEachDevicesOwnChestsUntilACopyReplacesItsSave) {
    const std::string played = "info: Upload local progress to cloud\n";
    const std::string replaced = std::string("info: ") + ChestsHeld::Replaced + "\n";
    ChestsHeld a;
    ChestsHeld b;
    EXPECT_EQ(a.Started(played, 10), "");
    a.Given(ChestShards);
    a.Given(ChestShards);
    EXPECT_EQ(b.Started(played, 10), "");
    b.Given(ChestShards);
    EXPECT_EQ(b.Started(played, 16), "");
    // Two chests paid on A, one of them not given.
    EXPECT_NE(a.Started(played, 16), "");
    // Counted from what it showed, the next start is right again.
    EXPECT_EQ(a.Started(played, 16), "");
    // B's copy replaces A's save, and A's chests of that start go with it.
    a.Given(ChestShards);
    EXPECT_EQ(a.Started(replaced, 40), "");
    a.Given(ChestShards);
    EXPECT_EQ(a.Started(played, 16), "");
    a.Given(ChestShards);
    EXPECT_NE(a.Started(played, 28), "");
    // A start killed before its first save did nothing of the count's.
    EXPECT_EQ(b.Started(played, std::nullopt), "");
    EXPECT_NE(b.Started(played, 22), "");
}

// The kinds of step and of trouble that a run drew, by the names that its text gives them.
std::set<std::string> KindsIn(const Visit& run) {
    std::set<std::string> kinds{NameOf(run.Fault)};
    for (const Deed& step : run.Steps) kinds.insert(NameOf(step.What));
    const std::pair<bool, const char*> flags[] = {
        {run.Wipes, "a wipe"},
        {run.RefusesLogins, "logins refused"},
        {run.AcceptsLogins, "logins accepted again"},
        {run.SwitchesAccount, "a switch of platform account"},
        {run.ReachesAnEmptyBackend, "an empty backend"},
        {run.ClockBackHours > 0, "a clock set back"},
        {run.ClockAheadHours > 0, "a clock run ahead"},
        {run.MovesLinkAway, "a link moved to a third login"},
        {run.KillsBoth, "two folders killed at once"},
        {run.WithNext && !run.KillsBoth, "two folders played at the same time"},
        {run.DeliversUnwrittenSale, "a sale of the store not yet written"},
        {run.KillAfter >= 0 && !run.KillsInStep, "a kill after a step"},
        {run.KillsInStep, "a kill within a step"},
        {!run.KeepsCloud, "the device's save kept"},
        {run.LostLinkAnswer == LinkAnswer::FirstLost, "a link's answer lost"},
        {run.LostLinkAnswer == LinkAnswer::SignOutLost, "a sign-out's unlink answer lost"},
        {run.DeliversSaleAgain == SaleAgain::Here, "a store's last sale delivered again"},
        {run.DeliversSaleAgain == SaleAgain::OfTheOtherFolder,
         "a sale of the other folder's store delivered here too"}};
    for (const auto& [isDrawn, name] : flags)
        if (isDrawn) kinds.insert(name);
    if (run.Damaged) kinds.insert(Format("a file {0}", NameOf(run.Damaged->Way)));
    if (run.KillsInStep && run.KillAfter < run.Steps.Count() &&
        ChangesTheLogin(run.Steps[run.KillAfter].What))
        kinds.insert(Format("a kill within \"{0}\"", NameOf(run.Steps[run.KillAfter].What)));
    return kinds;
}

// The sequence without the kills that `DrawLeaveKill` adds: those that a run of `before`, drawn
// without them, lacks.
Sequence WithoutLeaveKills(Sequence drawn, const Sequence& before) {
    for (int i = 0; i < drawn.Runs.Count() && i < before.Runs.Count(); ++i) {
        Visit& run = drawn.Runs[i];
        if (before.Runs[i].KillAfter >= 0 || !run.KillsInStep) continue;
        run.KillAfter = -1;
        run.KillsInStep = false;
        run.KillDelayMs = 0;
    }
    return drawn;
}

// Every kind of step and trouble that the model knows is drawn by the seeds that a long run plays,
// on one device or on two folders as the kind allows: none of them is left to the written
// sequences alone, and a kill within each step that changes the login, which leaves what it writes
// half done. A seed drawn without two folders side by side, a damaged file, the empty backend,
// those kills, the logins that the proxy alone refuses or the hostile backend's answers draws the
// rest as before, so that a seed found then plays what it played.
TEST(LedgerModelLogTest, TheSeedsDrawEveryKindOfStepAndTrouble) {
    std::set<std::string> drawn;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        const Sequence again = Draw(seed, 12);
        for (const Visit& run : again.Runs) drawn.merge(KindsIn(run));
        // A sale delivered again is drawn after all the rest, and moves none of it.
        Sequence lost = again;
        for (Visit& run : lost.Runs) run.DeliversSaleAgain = SaleAgain::None;
        EXPECT_EQ(Draw(seed, 12, {.DrawsSalesAgain = false}).ToText(), lost.ToText());
        // A link's answer lost is drawn after all but that, and moves none of it.
        Sequence together = lost;
        for (Visit& run : together.Runs) run.LostLinkAnswer = LinkAnswer::Kept;
        EXPECT_EQ(Draw(seed, 12, {.DrawsLostLinkAnswers = false}).ToText(), together.ToText());
        // Two folders side by side, unless killed at once, are drawn last, and move nothing else.
        Sequence damaged = together;
        const Sequence apart = Draw(seed, 12, {.DrawsTogether = false});
        for (int i = 0; i < damaged.Runs.Count(); ++i) {
            Visit& run = damaged.Runs[i];
            if (run.KillsBoth || !run.WithNext) continue;
            run.WithNext = false;
            damaged.Runs[i + 1].Fault = apart.Runs[i + 1].Fault;
        }
        EXPECT_EQ(apart.ToText(), damaged.ToText());
        // A damaged file is drawn after all the rest but that, and moves none of it.
        Sequence sequence = damaged;
        for (Visit& run : sequence.Runs) run.Damaged.reset();
        EXPECT_EQ(Draw(seed, 12, {.DrawsDamage = false}).ToText(), sequence.ToText());
        Sequence withoutHostile = sequence;
        for (Visit& run : withoutHostile.Runs) {
            if (IsHostile(run.Fault) || IsSingledLoginTrouble(run.Fault) ||
                IsSignUpTrouble(run.Fault))
                run.Fault = Trouble::None;
            run.DeliversUnwrittenSale = false;
            run.ClockAheadHours = 0;
            run.MovesLinkAway = false;
            if (run.KillsBoth) run.WithNext = run.KillsBoth = false;
        }
        EXPECT_EQ(Draw(seed, 12, {.DrawsHostile = false}).ToText(), withoutHostile.ToText());
        Sequence withoutSignUps = sequence;
        for (Visit& run : withoutSignUps.Runs) {
            if (IsSignUpTrouble(run.Fault)) run.Fault = Trouble::None;
            run.DeliversUnwrittenSale = false;
        }
        EXPECT_EQ(Draw(seed, 12, {.DrawsSignUpTroubles = false}).ToText(), withoutSignUps.ToText());
        Sequence withoutSingled = withoutSignUps;
        for (Visit& run : withoutSingled.Runs)
            if (IsSingledLoginTrouble(run.Fault)) run.Fault = Trouble::None;
        EXPECT_EQ(Draw(seed, 12, {.DrawsSingledLogins = false}).ToText(), withoutSingled.ToText());
        // Two folders killed at once are drawn of runs that reach the player's backend.
        std::string withoutEmpty = withoutHostile.ToText();
        for (std::string_view flag = ", an empty backend in its place for the run";
             withoutEmpty.find(flag) != std::string::npos;)
            withoutEmpty.erase(withoutEmpty.find(flag), flag.size());
        EXPECT_EQ(Draw(seed, 12, {.DrawsEmptyBackend = false, .DrawsHostile = false}).ToText(),
                  withoutEmpty);
        Sequence withoutRefusals = withoutHostile;
        for (Visit& run : withoutRefusals.Runs)
            if (IsLoginTrouble(run.Fault)) run.Fault = Trouble::None;
        EXPECT_EQ(Draw(seed, 12, {.DrawsRefusals = false}).ToText(), withoutRefusals.ToText());
        const Sequence before = Draw(seed, 12, {.DrawsLeaveKills = false, .DrawsRefusals = false});
        EXPECT_EQ(WithoutLeaveKills(withoutRefusals, before).ToText(), before.ToText());
    }
    std::set<std::string> known;
    for (int act = 0; act <= static_cast<int>(Act::ClearProgress); ++act)
        known.insert(NameOf(static_cast<Act>(act)));
    for (int trouble = 0; trouble <= static_cast<int>(Trouble::RequestsRefusedAsLogins); ++trouble)
        known.insert(NameOf(static_cast<Trouble>(trouble)));
    Visit everything{.ClockBackHours = 1,
                     .KillAfter = 0,
                     .RefusesLogins = true,
                     .AcceptsLogins = true,
                     .Wipes = true,
                     .KeepsCloud = false,
                     .SwitchesAccount = true,
                     .ReachesAnEmptyBackend = true,
                     .ClockAheadHours = 1,
                     .MovesLinkAway = true,
                     .KillsBoth = true,
                     .DeliversUnwrittenSale = true};
    known.merge(KindsIn(everything));
    known.merge(KindsIn({.WithNext = true}));
    known.merge(KindsIn({.LostLinkAnswer = LinkAnswer::FirstLost}));
    known.merge(KindsIn({.LostLinkAnswer = LinkAnswer::SignOutLost}));
    known.merge(KindsIn({.DeliversSaleAgain = SaleAgain::Here}));
    known.merge(KindsIn({.DeliversSaleAgain = SaleAgain::OfTheOtherFolder}));
    for (int way = 0; way <= static_cast<int>(Damage::OfAnotherInstall); ++way) {
        everything.Damaged = FileDamaged{.Way = static_cast<Damage>(way)};
        known.merge(KindsIn(everything));
    }
    everything.KillsInStep = true;
    known.merge(KindsIn(everything));
    for (const Act leave : {Act::SignOut, Act::SignIn, Act::ClearProgress}) {
        everything.Steps = {{leave}};
        known.merge(KindsIn(everything));
    }
    for (const std::string& kind : known) EXPECT_TRUE(drawn.contains(kind)) << kind;
}

// Plays when asked, as scripts/ledger-model does: HARTHOLD_LEDGER_SEEDS or
// HARTHOLD_LEDGER_SECONDS. Its kills and stalls run in real time, so a sequence does not always
// play the same way twice.
TEST_F(LedgerModelTest, NoSequenceMintsOrLosesAGem) {
    if (!std::getenv("HARTHOLD_LEDGER_SEEDS") && !std::getenv("HARTHOLD_LEDGER_SECONDS"))
        GTEST_SKIP() << "longer runs of the model test of the gems play when "
                        "HARTHOLD_LEDGER_SEEDS or HARTHOLD_LEDGER_SECONDS asks for them "
                        "(scripts/ledger-model)";
    std::uint32_t first = 1;
    int count = 2;
    if (const char* seeds = std::getenv("HARTHOLD_LEDGER_SEEDS")) {
        const List<std::string> parts = Split(seeds, ':');
        first = static_cast<std::uint32_t>(ParseInt(parts[0]).value_or(1));
        count = parts.Count() > 1 ? static_cast<int>(ParseInt(parts[1]).value_or(1)) : 1;
    }
    double seconds = 0;
    if (const char* limit = std::getenv("HARTHOLD_LEDGER_SECONDS"))
        seconds = static_cast<double>(ParseInt(limit).value_or(0));
    int runs = seconds > 0 ? 12 : SteadyRuns;
    if (const char* count = std::getenv("HARTHOLD_LEDGER_RUNS"))
        runs = static_cast<int>(ParseInt(count).value_or(runs));

    // Only what the seeds draw, to choose among them.
    if (std::getenv("HARTHOLD_LEDGER_DRAWN")) {
        for (int i = 0; i < count; ++i)
            std::cout << Draw(first + i, runs, Drawing::FromEnvironment()).ToText();
        return;
    }
    const auto began = Clock::now();
    int played = 0;
    for (std::uint32_t seed = first;; ++seed) {
        const double spent = std::chrono::duration<double>(Clock::now() - began).count();
        if (seconds > 0 ? spent >= seconds : played >= count) break;
        PlayAndTell(seed, runs);
        ++played;
    }
    std::cout << Summary(played, began);
}

} // namespace
} // namespace Testing
