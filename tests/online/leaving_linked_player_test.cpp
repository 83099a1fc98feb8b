// The install leaves the player that the platform account's link hands over: the player signs out
// of the platform, switches to another platform account, or the link is deleted. A player that no
// login reaches any more (its own install gave its login up, as the mark on it says) is then out of
// every device's reach, and the device that kept a share of it drops that share, counting on the
// leave to have taken the gems along. So the gems go along to the install's own account, all of
// them, however the balance read at the leave lies low or high; and where they cannot be read, the
// install does not leave the player, whose link still reaches it. Either way the gems held across
// the accounts stay what they were, after the leave and after a restart.
#include "core/storage/utils.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "host/storage/protected_file.h"
#include "online/account/api_authorization_service.h"
#include "online/account/api_provider_login_service.h"
#include "online/api_service.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/online_test.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/kept_lists.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <utility>

namespace Testing {
namespace {
namespace LeavingLinkedPlayer {

using BackendApi::ApiCoinsTransactionsService;
using BackendApi::ApiProviderLoginService;
using BackendApi::ApiUserAttributesService;
using BackendApi::ProviderAccountType;
using BackendApi::UserCredentials;

constexpr const char* LinkPath = "/id/api/v1/provideraccounts";
constexpr const char* ForceDeletePath = "/id/api/v1/provideraccounts/forceDelete";
// The tokens of the install's own login, of the linked player reached only by the link, and of the
// player that the second platform account hands over.
constexpr const char* OwnToken = "tok-login";
constexpr const char* SharedToken = "tok-shared";
constexpr const char* OtherToken = "tok-other";
// Of the account that the install signs up after its progress was cleared.
constexpr const char* FreshToken = "tok-fresh";
constexpr const char* Platform7 = "player-7";
constexpr const char* Platform8 = "player-8";
// Free at first: linked to the player handed over when the install switches to it.
constexpr const char* Platform9 = "player-9";
// Free as well.
constexpr const char* Platform6 = "player-6";
// The install's own login while the backend refuses it, and its token once it holds again.
constexpr const char* RefusedLogin = "first-own";
constexpr const char* RefusedToken = "tok-first";

// How the balance read of the linked player answers once the install begins to leave it; the reads
// after that one, and at later starts, are true. `FailsAfterTheMove` fails the first read after
// a change of the player's gems, the one after the leave's move, as a leave cut short there
// leaves it.
enum class LeaveRead {
    True,
    Fails,
    Unreadable,
    WithoutCount,
    LowerOnce,
    HigherOnce,
    MarkUnread,
    FailsAfterTheMove,
    // Answered below 0 once, as a hostile backend might.
    NegativeOnce,
    // Answered 0 once, as a hostile backend, or one that lost the account's state for a moment,
    // might.
    ZeroOnce,
    // Every read fails for as long as the install is leaving, and the reads after it are true.
    FailsWhileLeaving
};

// The backend's side: the gems of each account, told apart by the token of each request, and the
// links of the platform accounts. A spend beyond what the account holds is refused, and a change
// id is applied once.
struct Accounts {
    using Answer = FakeBackend::Answer;
    using Request = FakeBackend::Request;

    static std::string TokenOf(const Request& request) {
        const std::string header = request.Headers.GetOr("Authorization", "");
        return header.starts_with("Bearer ") ? header.substr(7) : header;
    }
    static Answer Balance(int gems) {
        return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", gems)};
    }

    // A token that the backend no longer takes (see `IsTokenEndedAtUnlink`).
    bool IsRefused(const Request& request) const { return Refused.Contains(TokenOf(request)); }

    Answer ServeCoins(const Request& request) {
        const std::lock_guard lock(Mutex);
        if (request.Method == "POST") ++Changes;
        if (IsOutOfReach) return {503, "down"};
        if (IsRefused(request)) return {401, ""};
        const std::string token = TokenOf(request);
        int& gems = Gems.GetOrAdd(token);
        if (request.Method == "POST") {
            if (FailingChanges > 0) {
                --FailingChanges;
                return {500, "down"};
            }
            const Json change = Json::Parse(request.Body);
            const auto amount = static_cast<int>(change.At("Amount").AsInteger());
            if (Applied.Contains(change.At("TransactionId").AsString())) return Balance(gems);
            if (gems + amount < 0)
                return {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
            const bool isMoveCut =
                IsLeaving && token == SharedToken && amount < 0 && std::exchange(IsMoveCut, false);
            if (isMoveCut && !IsMoveCarriedOut) {
                IsOutOfReach = true;
                return {503, "down"};
            }
            Applied.Add(change.At("TransactionId").AsString());
            gems += amount;
            if (isMoveCut) {
                IsOutOfReach = true;
                return {503, "down"};
            }
            if (IsLeaving && Read == LeaveRead::FailsAfterTheMove && token == SharedToken)
                Read = LeaveRead::Fails;
            const std::string* switched = Links.Find(SwitchLink);
            if (switched && *switched == token && !PlayedThroughSwitch.Contains(token))
                ++ChangesUnmarked;
            return Balance(gems);
        }
        LastRead = token;
        if (AreReadsLost) return {500, "down"};
        if (HigherBy != 0) return Balance(gems + HigherBy);
        if (token != SharedToken || !IsLeaving || Read == LeaveRead::MarkUnread ||
            Read == LeaveRead::FailsAfterTheMove)
            return Balance(gems);
        if (Read == LeaveRead::FailsWhileLeaving) return {500, "down"};
        switch (std::exchange(Read, LeaveRead::True)) {
        case LeaveRead::Fails: return {500, "down"};
        case LeaveRead::Unreadable: return {200, "<html>busy</html>"};
        case LeaveRead::WithoutCount: return {200, "{}"};
        case LeaveRead::LowerOnce: return Balance(gems - 40);
        case LeaveRead::HigherOnce: return Balance(gems + 100);
        case LeaveRead::NegativeOnce: return Balance(-5);
        case LeaveRead::ZeroOnce: return Balance(0);
        default: return Balance(gems);
        }
    }
    Answer ServeMark(const Request& request) {
        const std::lock_guard lock(Mutex);
        if (IsOutOfReach) return {503, "down"};
        if (IsRefused(request)) return {401, ""};
        if (TokenOf(request) != SharedToken ||
            (!IsSharedMarked && NamedOnShared.empty() && PlayedThroughSwitch.IsEmpty()))
            return {200, R"({"Attributes": []})"};
        if (IsLeaving && Read == LeaveRead::MarkUnread) {
            Read = LeaveRead::True;
            return {500, "down"};
        }
        List<std::string> attributes;
        if (PlayedThroughSwitch.Contains(TokenOf(request)))
            attributes.Add(Format(R"({{"Key": "{0}", "Value": "1"}})",
                                  ApiUserAttributesService::PlayedThroughSwitchKey));
        if (IsSharedMarked)
            attributes.Add(Format(R"({{"Key": "{0}", "Value": "1"}})",
                                  ApiUserAttributesService::ReachedOnlyByLinkKey));
        if (!NamedOnShared.empty())
            attributes.Add(Format(R"({{"Key": "{0}.another-install", "Value": "{1}"}})",
                                  ApiUserAttributesService::GemsGivenUpUsersKey, NamedOnShared));
        return {200, Format(R"({{"Attributes": [{0}]}})", Join(attributes, ", "))};
    }
    // Of the writes, the backend keeps the mark of a switch's link, on the caller's account.
    Answer ServeMarkWrite(const Request& request) {
        const std::lock_guard lock(Mutex);
        if (IsOutOfReach) return {503, "down"};
        if (IsRefused(request)) return {401, ""};
        const Json body = Json::Parse(request.Body);
        for (const Json& attribute : body.At("Attributes").Items()) {
            if (attribute.At("AttributeName").AsString() ==
                    ApiUserAttributesService::LeftByLinkKey &&
                attribute.At("Value").AsString() == "1")
                LeftByLink.Add(TokenOf(request));
            if (attribute.At("AttributeName").AsString() !=
                ApiUserAttributesService::PlayedThroughSwitchKey)
                continue;
            PlayedThroughSwitch.Remove(TokenOf(request));
            if (attribute.At("Value").AsString() == "1") PlayedThroughSwitch.Add(TokenOf(request));
        }
        return {204, ""};
    }
    bool IsPlayedThroughSwitch(const std::string& token) {
        const std::lock_guard lock(Mutex);
        return PlayedThroughSwitch.Contains(token);
    }
    bool IsLeftByLink(const std::string& token) {
        const std::lock_guard lock(Mutex);
        return LeftByLink.Contains(token);
    }
    // A platform account linked to another user than the caller hands that user over; a free one
    // is linked to the caller. An unlink drops the caller's link, a deletion the link wherever.
    Answer ServeLink(const Request& request, bool isDeletion) {
        const std::lock_guard lock(Mutex);
        if (IsOutOfReach) return {503, "down"};
        if (IsRefused(request)) return {401, ""};
        const std::string caller = TokenOf(request);
        const std::string platform = Json::Parse(request.Body).At("ProviderId").AsString();
        const std::string* linked = Links.Find(platform);
        if (request.Method == "POST" && platform == FailingLink) return {500, "down"};
        if (request.Method == "DELETE") {
            if (!isDeletion && (!linked || *linked != caller))
                return {400, R"({"Errors": [{"PropertyName": "ProviderId", "Error": 32}]})"};
            Links.Remove(platform);
            if (IsTokenEndedAtUnlink && caller == SharedToken) Refused.Add(caller);
            return {200, "{}"};
        }
        if (!linked) Links.Set(platform, caller);
        if (!linked || *linked == caller) return {200, "{}"};
        return {200, Format(R"({{"access_token": "{0}", "EncodedUserId": {1}, "AppVersion": "1.4.0",
                               "IsTestUser": false}})",
                            *linked, UserOf(*linked))};
    }
    // The backend user of the account: the own login's is the one signed up.
    static int UserOf(const std::string& token) {
        return token == SharedToken ? 22 : token == OwnToken ? 9 : 44;
    }
    // The gems of the own account, the linked player and the other player.
    std::tuple<int, int, int> All() {
        const std::lock_guard lock(Mutex);
        return {Gems.GetOr(OwnToken, 0), Gems.GetOr(SharedToken, 0), Gems.GetOr(OtherToken, 0)};
    }
    int GemsOf(const std::string& token) {
        const std::lock_guard lock(Mutex);
        return Gems.GetOr(token, 0);
    }
    bool IsLinked(const std::string& platform, const std::string& token) {
        const std::lock_guard lock(Mutex);
        const std::string* linked = Links.Find(platform);
        return linked && *linked == token;
    }
    // What a kill leaves of the backend: the gems, the links, the changes applied and the marks
    // of a switch's link.
    struct Book {
        Map<std::string, int> Gems;
        Map<std::string, std::string> Links;
        Set<std::string> Applied;
        Set<std::string> PlayedThroughSwitch;
    };
    Book Now() {
        const std::lock_guard lock(Mutex);
        return {Gems, Links, Applied, PlayedThroughSwitch};
    }
    // The backend loses every account, and the links and the changes it applied with them.
    void Wipe() { PutBack({}); }
    void PutBack(const Book& book) {
        const std::lock_guard lock(Mutex);
        Gems = book.Gems;
        Links = book.Links;
        Applied = book.Applied;
        PlayedThroughSwitch = book.PlayedThroughSwitch;
    }
    // The gems of the account whose balance was read last.
    int GemsOfLastRead() {
        const std::lock_guard lock(Mutex);
        return Gems.GetOr(LastRead, 0);
    }

    std::mutex Mutex;
    Map<std::string, int> Gems{{OwnToken, 180}, {SharedToken, 60}, {OtherToken, 25}};
    Map<std::string, std::string> Links{{Platform7, SharedToken}, {Platform8, OtherToken}};
    Set<std::string> Applied;
    bool IsLeaving = false;
    LeaveRead Read = LeaveRead::True;
    // Whether the linked player is marked as reached only by the link; otherwise another login
    // holds it.
    bool IsSharedMarked = true;
    // The users that another device named on the linked player's account as given up there.
    std::string NamedOnShared;
    // The accounts, by token, marked as played through the link of a switch, and as left by it.
    Set<std::string> PlayedThroughSwitch;
    Set<std::string> LeftByLink;
    // The changes applied on the account that this platform account's link reaches while that
    // account lacks the mark of a switch's link.
    std::string SwitchLink;
    int ChangesUnmarked = 0;
    // Every request of the gems, the mark and the links fails, as if the backend were not there.
    bool IsOutOfReach = false;
    // The link of this platform account fails, as if the backend were not there.
    std::string FailingLink;
    // The linked player's token runs out just as its unlink is answered: the backend takes it no
    // more from then on.
    bool IsTokenEndedAtUnlink = false;
    Set<std::string> Refused;
    // How many of the next changes fail before they reach an account, and how many were sent.
    int FailingChanges = 0;
    int Changes = 0;
    std::string LastRead;
    // Every balance is answered this much higher than the account holds, as a lying backend would.
    int HigherBy = 0;
    // Every balance read fails, while the changes still go through.
    bool AreReadsLost = false;
    // The first spend of the linked player's gems once the install begins to leave it is cut
    // short, as a kill leaves it: carried out or not (`IsMoveCarriedOut`), its answer never
    // reaches the device, and from then on nothing else does either.
    bool IsMoveCut = false;
    bool IsMoveCarriedOut = true;
};

enum class Leave { SignOut, Switch, Delete };

struct LeaveCase {
    Leave Way = Leave::SignOut;
    LeaveRead Read = LeaveRead::True;
    // The gems went along at the leave; otherwise the install still holds the link.
    bool IsTaken = true;
};

class LinkedPlayerTest : public OnlineTest {
protected:
    LinkedPlayerTest() {
        Backend.On(SignUpPath, 200,
                   R"({"access_token": "tok-login", "EncodedUserId": 9, "AppVersion": "1.4.0",
                       "IsTestUser": false, "Login": "keeper-9", "Password": "secret-pw"})");
        Backend.On(CoinsPath,
                   [accounts = Store](const auto& r) { return accounts->ServeCoins(r); });
        Backend.On(UserAttributesPath,
                   [accounts = Store](const auto& r) { return accounts->ServeMark(r); });
        Backend.On(UserAttributesBatchPath,
                   [accounts = Store](const auto& r) { return accounts->ServeMarkWrite(r); });
        Backend.On(LinkPath,
                   [accounts = Store](const auto& r) { return accounts->ServeLink(r, false); });
        Backend.On(ForceDeletePath,
                   [accounts = Store](const auto& r) { return accounts->ServeLink(r, true); });
    }
    static void SignIn(const char* platform) {
        Offer(platform);
        Outside<GameServicesStandIn>().SignIn();
    }
    // The platform's account, for the game to sign in to.
    static void Offer(const char* platform) {
        auto& services = Outside<GameServicesStandIn>();
        services.Available = true;
        services.Account = platform;
    }
    // A gem pack bought, or a chest paid for.
    static void Change(int gems) {
        Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
            CurrencyType::Hard, static_cast<float>(gems),
            gems < 0 ? Corvane::Domain::CoinsOperationType::Spend
                     : Corvane::Domain::CoinsOperationType::Earn,
            gems < 0 ? "PetChest" : "Shop;Pack;");
    }
    static bool IsAtRest() {
        return Get::Service<ApiCoinsTransactionsService>()->Storage()->Transactions().All(
            [](const BackendApi::CoinsTransaction& transaction) {
                return BackendApi::IsSettled(transaction.Status);
            });
    }
    static std::string StoredPlatformAccount() {
        return Outside<IPreferences>().GetString("GoogleAppleIdKey");
    }
    // Steps until the device shows that many gems and a little more, and gives the gems of each
    // account.
    std::tuple<int, int, int> Shown(int gems) {
        EXPECT_TRUE(RunUntil([&] { return GameState::Held(CurrencyType::Hard) == gems; }, 30))
            << GameState::Held(CurrencyType::Hard) << " shown, not " << gems;
        RunFor(3);
        return Store->All();
    }

    // Signed in to player-7, the device plays the player that its link hands over and shows its
    // 60 gems, until every change it made is settled.
    void PlayTheLinkedPlayer() {
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(60), std::tuple(180, 60, 25));
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    }
    // The sign-out took the platform account's link off the player; a device that plays the
    // player links it there again.
    void LinkThePlayerAgain() {
        const std::lock_guard lock(Store->Mutex);
        Store->Links.Set(Platform7, SharedToken);
    }
    // Signed in to player-7, whose player another login holds, this device puts 10 gems on that
    // player.
    void PutTenOnThePlayerHeldElsewhere() {
        Store->IsSharedMarked = false;
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(60), std::tuple(180, 60, 25));
        Change(10);
        ASSERT_EQ(Shown(70), std::tuple(180, 70, 25));
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    }
    // As above; then another device names the player's user as given up on its account, and
    // this device, reading the name there, spends 30 and earns 40 on it: its share is 20.
    void PlayOnThePlayerGivenUpElsewhere() {
        PutTenOnThePlayerHeldElsewhere();
        ASSERT_FALSE(HasFatalFailure());
        Quit();
        {
            const std::lock_guard lock(Store->Mutex);
            Store->NamedOnShared = "22";
        }
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(70), std::tuple(180, 70, 25));
        Change(-30);
        Change(40);
        ASSERT_EQ(Shown(80), std::tuple(180, 80, 25));
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    }

    // A linked player that a leave emptied, its gems taken along to the own account, is never
    // handed over again by the link that the leave was to drop.
    void ExpectNoEmptiedPlayerHandedOver() {
        const auto [own, shared, other] = Store->All();
        if (Store->IsLinked(Platform7, SharedToken))
            EXPECT_GT(shared, 0) << "the link still hands over the linked player emptied to leave "
                                    "it, while its gems are on the own account: "
                                 << own;
    }
    using NotingBackend = NotingDiskAnd<Accounts::Book>;
    // Notes from now on each change of a file, and the backend as it stood just before it, on
    // `disk` where one is given.
    void BeginNoting(std::shared_ptr<NotingBackend> disk = nullptr) {
        Utils::FinishPendingWrites();
        _folder.emplace(DataPath(""));
        _noting = disk ? std::move(disk)
                       : std::make_shared<NotingBackend>([store = Store] { return store->Now(); });
        Process::Current().Provide<IFileSystem>(_noting);
    }
    // Ends the noting; gives how many changes were noted.
    size_t EndNoting() {
        Utils::FinishPendingWrites();
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        _steps = _noting->Steps();
        ExpectEveryWriteListed(_steps, DataPath(""));
        _atEnd = Store->Now();
        return _steps.size();
    }
    // A file half written is not read: a kill then finds what the change before it left.
    bool IsKillOfItsOwn(size_t count) const {
        return count == 0 || !_steps[count - 1].Path.ends_with(".writing");
    }
    std::string KillTrace(size_t count) const {
        return Format("killed after {0} of {1} changes of files, the last {2}", count,
                      _steps.size(), count == 0 ? "none" : _steps[count - 1].Path);
    }
    // Ends the game as a kill after the first `count` changes noted would have: the data folder
    // and the backend are put back as that kill left them, and then `meanwhile` runs.
    void Kill(size_t count, const std::function<void()>& meanwhile = {}) {
        Quit([&] {
            _folder->PutBack(_steps, count);
            Store->PutBack(count < _steps.size() ? _noting->After(count) : _atEnd);
            if (meanwhile) meanwhile();
        });
    }

    // The settings' developer button "Delete user".
    void ClearProgress() {
        const Handle<ApiProviderLoginService> providers = Get::Service<ApiProviderLoginService>();
        Await(providers->DeleteAccountAsync(ProviderAccountType::Google));
        Await(providers->DeleteAccountAsync(ProviderAccountType::Facebook));
        Await(Get::Service<BackendApi::ApiService>()->DeleteUserAsync());
    }
    // The clear as a kill ends it once the ledger has forgotten the login and given it up, before
    // the login files let it go: they still name it at the next start.
    void ClearProgressUntilTheLedgerForgetsTheLogin() {
        const Handle<ApiProviderLoginService> providers = Get::Service<ApiProviderLoginService>();
        Await(providers->DeleteAccountAsync(ProviderAccountType::Google));
        Await(providers->DeleteAccountAsync(ProviderAccountType::Facebook));
        const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>();
        Await(ledger->NameOwnLoginOnItself());
        const Gate::Permit hold = Await(ledger->TakeOwnShareAlongFromClearedLogin());
        ledger->ForgetOwnLogin();
    }
    // The account that the install signs up once its login is gone, keeper-10, holds; the own
    // login is refused where the backend lost its accounts.
    void AnswerTheLoginAfterTheOwn(bool isOwnRefused) {
        Backend.On(SignUpPath, 200,
                   R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                       "IsTestUser": false, "Login": "keeper-10", "Password": "fresh-pw"})");
        Backend.On(TokenPath, [isOwnRefused](const FakeBackend::Request& request) {
            if (LoginAskedIn(request) == "keeper-10")
                return FakeBackend::Answer{
                    200,
                    R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                             "IsTestUser": false})"};
            if (isOwnRefused)
                return FakeBackend::Answer{
                    400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
            return FakeBackend::Answer{200, TokenAnswer(OwnToken)};
        });
    }

    const std::shared_ptr<Accounts> Store = std::make_shared<Accounts>();

private:
    std::optional<FolderAtStep> _folder;
    std::shared_ptr<NotingBackend> _noting;
    std::vector<NotingDisk::Step> _steps;
    Accounts::Book _atEnd;
};

class LeavingLinkedPlayerTest : public LinkedPlayerTest,
                                public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingLinkedPlayerTest, TheGemsGoAlongOrTheLinkStays) {
    const LeaveCase leave = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());

    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = true;
        Store->Read = leave.Read;
    }
    switch (leave.Way) {
    case Leave::SignOut: Outside<GameServicesStandIn>().SignOut(); break;
    case Leave::Switch: SignIn(Platform8); break;
    case Leave::Delete:
        Await(Get::Service<ApiProviderLoginService>()->DeleteAccountAsync(
            ProviderAccountType::Google));
        break;
    }
    RunFor(5);
    // While the link stays, the requests still speak for the linked player. Taken along, its
    // gems are earned by the own account once the requests speak for it again: after the
    // sign-out at once, after the switch or the deletion at the next start.
    if (!leave.IsTaken) {
        EXPECT_EQ(Shown(60), std::tuple(180, 60, 25));
    } else {
        const int shown = leave.Way == Leave::SignOut ? 240 : leave.Way == Leave::Switch ? 25 : 0;
        EXPECT_EQ(Shown(shown), std::tuple(leave.Way == Leave::SignOut ? 240 : 180, 0, 25));
    }
    EXPECT_EQ(Store->IsLinked(Platform7, SharedToken), !leave.IsTaken);
    EXPECT_EQ(StoredPlatformAccount(), !leave.IsTaken               ? Platform7
                                       : leave.Way == Leave::Switch ? Platform8
                                                                    : "");

    // At the next start the platform signs in by itself, unless the player signed out: a sign-out
    // that kept the link is finished then, its gems going along. Unlinked or deleted, its account
    // is the own login's now. A switch that kept the link is made again: the link is asked first,
    // which hands the linked player over, so that the switch leaves it with its gems going along,
    // as in the run before; they reach the own account at the start after.
    Quit();
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = false;
    }
    auto& services = Outside<GameServicesStandIn>();
    services.Available = true;
    services.Account = leave.Way == Leave::Switch ? Platform8 : Platform7;
    const bool isSwitch = leave.Way == Leave::Switch;
    LaunchAndLogIn();
    if (isSwitch && !leave.IsTaken) {
        EXPECT_EQ(Shown(25), std::tuple(180, 0, 25));
        EXPECT_EQ(StoredPlatformAccount(), Platform8);
        Quit();
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = Platform8;
        LaunchAndLogIn();
    }
    const bool isTakenAtStart = leave.IsTaken || leave.Way == Leave::SignOut;
    const int shown = isSwitch ? 25 : (isTakenAtStart ? 240 : 60);
    const std::tuple<int, int, int> held =
        isTakenAtStart || isSwitch ? std::tuple(240, 0, 25) : std::tuple(180, 60, 25);
    EXPECT_EQ(Shown(shown), held);
    EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
    RunFor(10);
    EXPECT_EQ(Store->All(), held);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), shown);
    // Reached only by the link, it is emptied or kept linked, never left by it.
    EXPECT_FALSE(Store->IsLeftByLink(SharedToken));
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Out of range");
    Logged.TakeErrors("Not enough");
    Logged.TakeErrors("Relogin failed");
    Logged.TakeErrors("Request error");
}

// Clearing the progress while linked deletes the link, which takes the linked player's gems along
// to the install's own login, and then forgets that login. The next start signs up anew and gives
// the forgotten login up: what it held moves to the new account, once; the 60 gems taken along,
// which the player's other devices put there, at the start after, once the forgotten login shows
// that the backend still keeps its account. The device's share of the emptied player is done with:
// moved as well, it would take the same gems back out.
TEST_F(LinkedPlayerTest, ClearingTheProgressWhileLinkedMovesEveryGemOnce) {
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    const Handle<ApiProviderLoginService> providers = Get::Service<ApiProviderLoginService>();
    Await(providers->DeleteAccountAsync(ProviderAccountType::Google));
    Await(providers->DeleteAccountAsync(ProviderAccountType::Facebook));
    // The deletions are told to the ledger before the game is started again.
    Step();
    Get::Service<BackendApi::ApiService>()->DeleteUser();
    Quit();
    EXPECT_EQ(Store->All(), std::tuple(180, 0, 25));

    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-10", "Password": "fresh-pw"})");
    Backend.On(TokenPath, [](const FakeBackend::Request& request) {
        if (!Contains(request.Body, "Login=keeper-10&"))
            return FakeBackend::Answer{200, TokenAnswer(OwnToken)};
        return FakeBackend::Answer{
            200, R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                     "IsTestUser": false})"};
    });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        const int fresh = start == 0 ? 180 : 240;
        SignIn(Platform7);
        LaunchAndLogIn();
        EXPECT_EQ(Shown(fresh), std::tuple(180, 0, 25));
        EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), fresh);
        Quit();
    }
}

// Two devices of one player put 2 and 30 gems on a linked player that no login reaches any more;
// this one signs out, which takes the 32 along to its own login, 2 of them its own share. The
// backend then loses every account, and the device gives its login up for its refusals: it moves
// its 2, and the other device moves its 30 once its own login is found lost as well. Moved whole,
// the 32 gave the player 30 more than it had. Where the player clears the progress instead, the
// next start signs up anew and moves the 2; the 30 that the device carried for the other one wait
// until the cleared login, asked at the start after, shows that the backend kept its account: the
// other device moves nothing then, its share emptied by the sign-out, and the 30 move. Lost with a
// backend that lost every account after the clear, they stay the other device's to move: moved
// here too, the player would have them twice. Where this device spent 10 of the other's 30
// instead, 20 go along, and after the lost backend this device moves its -10 as a spend, the other
// its 30: counted as 0, its share gave the player back the 10 it spent. After a clear the -10 waits
// with the carried 30 and goes after them: alone, the new account would refuse it. At the first
// start after, the player buys 15 more, which reach the new account, or go with the refused login
// while it is kept aside. Where this device had put 10 on another player before, left by a switch
// while the login was in use, those 10 wait for the cleared login's verdict too, and move with it
// once it is found lost: the -10 moves as a spend then, and no more (a seed of the model test,
// where the -10 was taken out of that move too, so that 10 more moved). Where the sign-out is cut
// short after its move, the balance read after it lost, the link stays, and the backend then loses
// every account: the 45 bought at the next start wait with the player, and this device's share of
// it, below 0 by the 30 that the move carried for the other device, is lost with the login and
// moves at its verdict without them, as the 30 are the other device's to move. Moved as a spend,
// the -30 took them back a second time (a seed of the model test, 153 gems). Where the sign-out's
// move of the 32 is cut before its answer, carried out or not, and the backend then loses every
// account, the move carried nothing for the other device: this device's 2 and the 15 bought wait
// with the player and move at the verdict, and the other device moves its 30. Subtracted whole
// from the share of 2, the move took 30 of the other's gems off this device, and the 15 with
// them.
struct TakenAlongCase {
    const char* Name;
    // This device's change of the linked player's 30 gems before the sign-out.
    int Change = 2;
    bool IsCleared = false;
    bool IsWiped = false;
    // What the new account holds once the login is given up, and once the cleared login has been
    // asked at the starts after.
    int Fresh = 0;
    int Later = 0;
    // This device played the player of the second platform account first, put 10 there and
    // switched to the first one.
    bool IsAnotherLeft = false;
    // The balance read after the sign-out's move is lost: the link stays, the gems taken along
    // still on their way to the own login.
    bool IsLeaveCut = false;
    // Bought at the first start after.
    int Bought = 15;
    // The sign-out's move is cut short, its spend carried out or not, and its answer never heard
    // (see `Accounts::IsMoveCut`).
    bool IsMoveCut = false;
    bool IsMoveCarriedOut = true;
};

class TakenAlongGivenUpTest : public LinkedPlayerTest,
                              public testing::WithParamInterface<TakenAlongCase> {};

TEST_P(TakenAlongGivenUpTest, TheGemsTakenAlongMoveAsThisDevicesOwnOnlyForItsShare) {
    const TakenAlongCase& taken = GetParam();
    const int along = 30 + taken.Change;
    // The other player holds 25 of another device's, and this one's 10 once it played there.
    const int other = taken.IsAnotherLeft ? 25 + 10 : 0;
    Store->Gems = {{OwnToken, 0}, {SharedToken, 30}, {OtherToken, taken.IsAnotherLeft ? 25 : 0}};
    SignIn(taken.IsAnotherLeft ? Platform8 : Platform7);
    LaunchAndLogIn();
    if (taken.IsAnotherLeft) {
        ASSERT_EQ(Shown(25), std::tuple(0, 30, 25));
        Change(10);
        ASSERT_EQ(Shown(35), std::tuple(0, 30, other));
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
        SignIn(Platform7);
    }
    ASSERT_EQ(Shown(30), std::tuple(0, 30, other));
    Change(taken.Change);
    ASSERT_TRUE(RunUntil([&] { return Store->GemsOf(SharedToken) == along && IsAtRest(); }, 20));
    if (taken.IsLeaveCut || taken.IsMoveCut) {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = true;
        if (taken.IsLeaveCut) Store->Read = LeaveRead::FailsAfterTheMove;
        Store->IsMoveCut = taken.IsMoveCut;
        Store->IsMoveCarriedOut = taken.IsMoveCarriedOut;
    }
    Outside<GameServicesStandIn>().SignOut();
    if (taken.IsMoveCut) {
        RunFor(10);
        ASSERT_EQ(Store->All(), std::tuple(0, taken.IsMoveCarriedOut ? 0 : along, other));
        const std::lock_guard lock(Store->Mutex);
        Store->IsOutOfReach = false;
        Store->IsLeaving = false;
    } else if (taken.IsLeaveCut) {
        ASSERT_TRUE(RunUntil([&] { return Store->GemsOf(SharedToken) == 0; }, 30));
        RunFor(5);
        ASSERT_TRUE(Store->IsLinked(Platform7, SharedToken));
    } else {
        ASSERT_TRUE(RunUntil([&] { return Store->GemsOf(OwnToken) == along && IsAtRest(); }, 30));
        RunFor(3);
        ASSERT_EQ(Shown(along), std::tuple(along, 0, other));
    }
    if (taken.IsCleared) Get::Service<BackendApi::ApiService>()->DeleteUser();
    Quit();

    if (taken.IsWiped) Store->Wipe();
    AnswerTheLoginAfterTheOwn(taken.IsWiped);
    // Not signed out, the platform signs in by itself at each start.
    const auto logIn = [this, &taken] {
        if (taken.IsLeaveCut) SignIn(Platform7);
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        return RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20);
    };
    // The 15 bought after a move cut before its answer wait with the player's share for the
    // verdict: until then the device is not at rest.
    const auto expectFresh = [&](int fresh) {
        EXPECT_TRUE(RunUntil(
            [&] { return Store->GemsOf(FreshToken) == fresh && (taken.IsMoveCut || IsAtRest()); },
            30))
            << Store->GemsOf(FreshToken);
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), fresh);
        Quit();
    };
    ASSERT_TRUE(logIn());
    Change(taken.Bought);
    if (!taken.IsCleared) {
        // Refused at this start, while a login stands in; given up at the third later one, a day
        // on.
        RunFor(5);
        Quit();
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey,
                                           "1000");
        ASSERT_TRUE(logIn());
    }
    expectFresh(taken.Fresh);
    // The cleared login is asked from the second start on; lost, at two starts six hours apart.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the give-up", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        ASSERT_TRUE(logIn());
        expectFresh(start == 0 && taken.IsWiped ? taken.Fresh : taken.Later);
    }
    if (taken.IsMoveCut) Logged.TakeErrors("Request error");
    if (taken.IsLeaveCut) {
        // Named for the other device, which moves its share of the player, the 30 among it.
        EXPECT_TRUE(RequestsTo(UserAttributesBatchPath, "POST")
                        .Any([&](const FakeBackend::Request& request) {
                            return Contains(request.Body,
                                            ApiUserAttributesService::GemsGivenUpUsersKey) &&
                                   Contains(request.Body, "22");
                        }));
        Logged.TakeErrors("Request error");
        Logged.TakeErrors("API Error");
    }
    Logged.TakeErrors("Invalid login-password: keeper-9");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(
    GivenUp, TakenAlongGivenUpTest,
    testing::Values(
        TakenAlongCase{"TheBackendLostItsAccounts", 2, false, true, 15 + 2, 15 + 2},
        TakenAlongCase{"TheProgressIsCleared", 2, true, false, 15 + 2, 15 + 32},
        TakenAlongCase{"TheProgressIsClearedThenTheBackendLostItsAccounts", 2, true, true, 15 + 2,
                       15 + 2},
        TakenAlongCase{"ASpendOfTheOthersGemsThenTheBackendLostItsAccounts", -10, false, true,
                       15 - 10, 15 - 10},
        TakenAlongCase{"ASpendOfTheOthersGemsThenTheProgressIsCleared", -10, true, false, 15,
                       15 + 20},
        TakenAlongCase{"ASpendOfTheOthersGemsThenTheProgressIsClearedThenTheBackendLostItsAccounts",
                       -10, true, true, 15, 15 - 10},
        TakenAlongCase{"AnotherPlayerLeftThenASpendOfTheOthersGemsThenTheProgressIsClearedThenThe"
                       "BackendLostItsAccounts",
                       -10, true, true, 15, 15 - 10 + 10, true},
        TakenAlongCase{"ASignOutCutAfterItsMoveThenTheBackendLostItsAccounts", 2, false, true, 2,
                       45 + 2, false, true, 45},
        TakenAlongCase{"AMoveCutBeforeItsAnswerThenTheBackendLostItsAccounts", 2, false, true, 0,
                       15 + 2, false, false, 15, true},
        TakenAlongCase{"AMoveNeverReachedThenTheBackendLostItsAccounts", 2, false, true, 0, 15 + 2,
                       false, false, 15, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Another device of the player took this device's 20 gems along from a linked player that no login
// reaches any more, with the 30 of its own, to an account of its own, where it carries the 20 for
// this device. This device then signs out and finds the player empty. Where the backend kept its
// accounts, the 20 are the other device's to move with its account: this device moves none of
// them, whichever way its login goes (here the player clears the progress). Where the backend then
// loses every account, the other device leaves them to this one, whose share moves whole once its
// login is found lost. Dropped at the sign-out, they were lost (a seed of the model test, where 120
// gems went so).
struct TakenElsewhereCase {
    const char* Name;
    bool IsWiped = false;
    // What the new account holds once this device's login is given up, and once it is found lost.
    int Fresh = 0;
    int Later = 0;
};

class TakenElsewhereTest : public LinkedPlayerTest,
                           public testing::WithParamInterface<TakenElsewhereCase> {};

TEST_P(TakenElsewhereTest, AShareThatAnotherDeviceTookAlongMovesOnlyIfTheBackendLostItsAccounts) {
    const TakenElsewhereCase& taken = GetParam();
    Store->Gems = {{OwnToken, 0}, {SharedToken, 30}, {OtherToken, 0}};
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(30), std::tuple(0, 30, 0));
    Change(20);
    ASSERT_TRUE(RunUntil([&] { return Store->GemsOf(SharedToken) == 50 && IsAtRest(); }, 20));
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems = {{OwnToken, 0}, {SharedToken, 0}, {OtherToken, 50}};
    }
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_EQ(Shown(0), std::tuple(0, 0, 50));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 20));
    if (!taken.IsWiped) Get::Service<BackendApi::ApiService>()->DeleteUser();
    Quit();

    if (taken.IsWiped) Store->Wipe();
    AnswerTheLoginAfterTheOwn(taken.IsWiped);
    const auto logIn = [this] {
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        return RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20);
    };
    const auto expectFresh = [&](int fresh) {
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == fresh && IsAtRest(); }, 30))
            << Store->GemsOf(FreshToken);
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), fresh);
        Quit();
    };
    ASSERT_TRUE(logIn());
    if (taken.IsWiped) {
        // Refused at this start, while a login stands in; given up at the third later one, a day
        // on, and kept in doubt.
        RunFor(5);
        Quit();
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey,
                                           "1000");
        ASSERT_TRUE(logIn());
    }
    expectFresh(taken.Fresh);
    // Still refused at two starts six hours apart, the login is found lost.
    for (int start = 0; start < BackendApi::UserCredentials::DoubtedLoginStarts; ++start) {
        SCOPED_TRACE(Format("start {0} after the give-up", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        ASSERT_TRUE(logIn());
        expectFresh(start == 0 ? taken.Fresh : taken.Later);
    }
    // The other device's account keeps what it took along.
    EXPECT_EQ(Store->GemsOf(OtherToken), taken.IsWiped ? 0 : 50);
    Logged.TakeErrors("Invalid login-password: keeper-9");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Not enough");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(
    GivenUp, TakenElsewhereTest,
    testing::Values(TakenElsewhereCase{"TheBackendKeptItsAccounts", false, 0, 0},
                    TakenElsewhereCase{"TheBackendLostItsAccounts", true, 0, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

class LeaveKillTest : public LinkedPlayerTest, public testing::WithParamInterface<Leave> {
protected:
    // The gems of the accounts that a login or a link still reaches: the own account, the other
    // player's, and the linked player's while the first platform account still hands it over.
    int Reached() {
        const auto [own, shared, other] = Store->All();
        return own + other + (Store->IsLinked(Platform7, SharedToken) ? shared : 0);
    }
    // Ends the noting, and kills the game after each change noted in turn. The platform is signed
    // in at each start, to the account it was left with; or, `isSignedOut`, the player signed out
    // of it, and the game signs in of its own accord only where the kill came before that was
    // written, finishing the sign-out itself otherwise. Once the start after the kill has sent
    // what the leave left to send, the gems reached are what they were.
    void ExpectEachKillToLeaveEveryGemReached(const char* platform, int before,
                                              bool isSignedOut = false) {
        const size_t kills = EndNoting();
        for (size_t count = 0; count <= kills; ++count) {
            if (!IsKillOfItsOwn(count)) continue;
            SCOPED_TRACE(KillTrace(count));
            Kill(count);
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(Format("start {0} after the kill", start + 1));
                if (isSignedOut)
                    Offer(platform);
                else
                    SignIn(platform);
                LaunchAndLogIn();
                // What the kill left unsent may wait for the start after, whose requests speak
                // for its account, as a switch's gems taken along do.
                if (start == 0) {
                    RunFor(5);
                    Quit();
                    continue;
                }
                EXPECT_TRUE(RunUntil(
                    [&] {
                        return IsAtRest() &&
                               GameState::Held(CurrencyType::Hard) == Store->GemsOfLastRead();
                    },
                    30))
                    << GameState::Held(CurrencyType::Hard) << " shown, " << Store->GemsOfLastRead()
                    << " read last";
                RunFor(3);
                Quit();
            }
            EXPECT_EQ(Reached(), before) << Store->GemsOf(OwnToken) << " on the own account";
            ExpectNoEmptiedPlayerHandedOver();
        }
        Logged.TakeErrors("500");
        Logged.TakeErrors("API Error");
        Logged.TakeErrors("Relogin failed");
        Logged.TakeErrors("Request error");
    }
};

// Killed after any change of a file that a sign-out or a switch of the platform account makes (the
// gems taken along, the link dropped, the new one asked), with the backend as it stood then, the
// next starts (after a sign-out, with the player still signed out) leave every gem on an account
// that the install still reaches, once: the linked
// player's gems are never both taken along and left where the link reaches them, nor lost.
TEST_P(LeaveKillTest, EveryGemStaysReachedWhereverAKillEndsTheLeave) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    const int before = Reached();
    BeginNoting();
    if (GetParam() == Leave::Switch)
        SignIn(Platform8);
    else
        Outside<GameServicesStandIn>().SignOut();
    Shown(GetParam() == Leave::Switch ? 25 : 240);
    RunFor(5);
    if (GetParam() == Leave::Switch)
        ExpectEachKillToLeaveEveryGemReached(Platform8, before);
    else
        ExpectEachKillToLeaveEveryGemReached(Platform7, before, /*isSignedOut=*/true);
}

// Full when a sign-out notes that it has begun: every write is refused, as a full disk refuses it,
// until the settings that hold that mark have been; there is room again after them.
class FullAtTheMarkDisk final : public NotingDiskAnd<Accounts::Book> {
public:
    using NotingDiskAnd::NotingDiskAnd;
    void Write(const std::string& path, std::string_view bytes) override {
        if (!_hasRoom) {
            _hasRoom = Contains(path, Host::DataFolder::PreferencesName);
            throw StorageError("Cannot write " + path + ": No space left on device");
        }
        NotingDiskAnd::Write(path, bytes);
    }

private:
    std::atomic<bool> _hasRoom = false;
};

using FullDiskLeaveTest = LeaveKillTest;

// A sign-out that could not keep its mark on a full disk, killed after any change of a file that
// it goes on to make once the disk has room: without the mark the next start cannot finish it, so
// it must not have begun. Every gem stays on an account that the install reaches, once.
TEST_F(FullDiskLeaveTest, ASignOutWhoseMarkTheDiskRefusedLeavesEveryGemReached) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    const int before = Reached();
    BeginNoting(std::make_shared<FullAtTheMarkDisk>([store = Store] { return store->Now(); }));
    Outside<GameServicesStandIn>().SignOut();
    RunFor(8);
    EXPECT_GE(Logged.TakeErrors("No space left on device"), 1);
    ExpectEachKillToLeaveEveryGemReached(Platform7, before);
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeaveKillTest, testing::Values(Leave::SignOut, Leave::Switch),
                         [](const testing::TestParamInfo<Leave>& info) {
                             return info.param == Leave::Switch ? "Switch" : "SignOut";
                         });

// This device spent 30 of the gems that the player's other devices put on the linked player, an
// account of a login that this install gave up while it held the link, and the account holds
// nothing now: a sign-out finds it empty, and brings that spend to the own login as the others' 30
// carried there and this device's 30 spent of them, nothing on net. Killed after any change of a
// file that the sign-out makes, the start that finishes it leaves the own login's share and the
// others' part carried there as the whole sign-out left them, or, killed before the sign-out was
// noted, as they were before. Brought again, the own share dropped
// by another 30 and the others' part doubled: after a backend that lost its accounts, that share
// would move 30 gems too few.
TEST_F(LinkedPlayerTest, ASignOutThatFindsThePlayerEmptyBringsItsSpendOnce) {
    const std::string linked =
        ApiCoinsTransactionsService::LinkedAccountKey(ProviderAccountType::Google, Platform7);
    {
        BackendApi::CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "keeper-9", .Coins = 180});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 180, .Held = 180});
        storage.Balances().Add({.Login = linked, .Coins = 0});
        storage.Shares().Add({.Login = linked,
                              .UserId = 22,
                              .Coins = -30,
                              .WaitsFor = "given-4",
                              .IsKeptWithLink = true,
                              .Held = 0});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", Platform7);
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems = {{OwnToken, 180}, {SharedToken, 0}, {OtherToken, 25}};
    }
    // The own login's share: what this device put there, and what it carried there for the others.
    const auto ownShare = [] {
        const BackendApi::GemShare* share =
            Get::Service<ApiCoinsTransactionsService>()->Storage()->Shares().Find(
                [](const BackendApi::GemShare& kept) {
                    return !kept.IsLeft && kept.Login == "keeper-9";
                });
        return share ? std::pair(share->Coins, share->OthersPart)
                     : std::pair<std::int64_t, std::int64_t>(0, 0);
    };
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(0), std::tuple(180, 0, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    const auto before = ownShare();
    BeginNoting();
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_EQ(Shown(180), std::tuple(180, 0, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    RunFor(5);
    const auto whole = ownShare();
    ASSERT_EQ(whole.second, 30) << "no spend brought to the own login";
    const size_t kills = EndNoting();
    for (size_t count = 0; count <= kills; ++count) {
        if (!IsKillOfItsOwn(count)) continue;
        SCOPED_TRACE(KillTrace(count));
        Kill(count);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0} after the kill", start + 1));
            SignIn(Platform7);
            LaunchAndLogIn();
            EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
            RunFor(3);
            // Killed before the sign-out was noted, it was never made.
            if (start == 1) {
                EXPECT_TRUE(ownShare() == whole || ownShare() == before)
                    << ownShare().first << " this device's, " << ownShare().second
                    << " carried for the others";
                EXPECT_EQ(Store->All(), std::tuple(180, 0, 25));
            }
            Quit();
        }
    }
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// The mark that a sign-out leaves until it is done, damaged (cut, another link's or another
// platform's, of another type), finishes no sign-out at the next start: the link stays, and every
// gem where it was. Only the whole mark of this very link finishes one.
TEST_F(LinkedPlayerTest, ADamagedMarkOfASignOutFinishesNone) {
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    Quit();
    const auto before = Store->All();
    const auto text = [](const char* mark) {
        return [mark] { Outside<IPreferences>().SetString(UserCredentials::LeavingLinkKey, mark); };
    };
    const struct {
        const char* Kind;
        std::function<void()> Mark;
        int Finished;
    } marks[] = {
        {"cut", text("1:player-"), 0},
        {"another link's", text("1:player-8"), 0},
        {"another platform's", text("3:player-7"), 0},
        {"a number", [] { Outside<IPreferences>().SetInt(UserCredentials::LeavingLinkKey, 1); }, 0},
        {"whole", text("1:player-7"), 1},
    };
    for (const auto& mark : marks) {
        SCOPED_TRACE(Format("the mark {0}", mark.Kind));
        mark.Mark();
        Outside<IPreferences>().Save();
        const int finished = Logged.Count("was left unfinished by the run before");
        SignIn(Platform7);
        LaunchAndLogIn();
        EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
        RunFor(3);
        EXPECT_EQ(Logged.Count("was left unfinished by the run before") - finished, mark.Finished);
        if (!mark.Finished) {
            EXPECT_TRUE(Store->IsLinked(Platform7, SharedToken));
            EXPECT_EQ(Store->All(), before);
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), 60);
        }
        Quit();
    }
}

// The device played the linked player that the first platform account's link hands over, and
// spent 30 and earned 29 of its gems out of reach, with the platform account switched meanwhile.
// At the next start in reach the requests speak for the install's own login, which holds no link:
// the switch asks the stored link first, which hands the player over, so that the changes reach it
// once and its gems then go along as at any switch. Left from the own login, the unlink was refused
// as not that login's, the switch never done, and the changes never reached any account.
TEST_F(LinkedPlayerTest, ASwitchAtAStartSendsTheChangesMadeForTheLinkedPlayerBeforeLeavingIt) {
    const std::string linked =
        ApiCoinsTransactionsService::LinkedAccountKey(ProviderAccountType::Google, Platform7);
    {
        BackendApi::CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "keeper-9", .Coins = 180});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 180, .Held = 180});
        storage.Shares().Add({.Login = linked, .UserId = 22, .WaitsFor = "keeper-9", .Held = 60});
        const auto made = [&](int coins) {
            return BackendApi::CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = BackendApi::TransactionStatus::Created,
                .Payload = {.Coins = coins,
                            .Source = coins < 0 ? "PetChest" : "Default;Cheat;",
                            .OperationType = coins < 0 ? Corvane::Domain::CoinsOperationType::Spend
                                                       : Corvane::Domain::CoinsOperationType::Earn,
                            .Login = linked},
            }};
        };
        storage.Transactions().Add(made(-30));
        storage.Transactions().Add(made(29));
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", Platform7);
    SignIn(Platform8);
    LaunchAndLogIn();
    // The 59 left reach the own account at the next start, once the requests speak for it.
    EXPECT_EQ(Shown(25), std::tuple(180, 0, 25));
    EXPECT_EQ(StoredPlatformAccount(), Platform8);
    Quit();
    SignIn(Platform8);
    LaunchAndLogIn();
    EXPECT_EQ(Shown(25), std::tuple(239, 0, 25));
    EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
    RunFor(5);
    EXPECT_EQ(Store->All(), std::tuple(239, 0, 25));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 25);
    Logged.TakeErrors("Relogin failed");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// How a switch to a platform account that no player holds yet goes. Its link is made for the
// player that the requests speak for, the linked player that the old platform account handed over.
enum class FreeSwitch {
    // Another login holds the linked player.
    HeldByAnother,
    // Only the link reaches the linked player: the new link reaches it too, so it keeps its gems
    // at the switch (the device plays it on), and those it has at the sign-out go along to the own
    // login then.
    ReachedOnlyByLink,
    // The new platform account's link fails once the old one is unlinked: no link reaches the
    // linked player from this device any more, and the install logs in as itself, as after a
    // sign-out.
    LinkFails,
};

// The gems shown, and those of the own account, the linked player and the other player.
struct GemsSeen {
    int Shown = 0;
    std::tuple<int, int, int> Held;
};

struct FreeSwitchCase {
    const char* Name = "";
    FreeSwitch Way = FreeSwitch::HeldByAnother;
    // Switched while the game runs; otherwise at the next start.
    bool IsInTheRun = false;
    // The linked player's token runs out between the switch's unlink and its new link, which then
    // goes with the token of the install's own login, renewed, and is made for that login.
    bool IsTokenEndedBetween = false;
    // After the switch, after 60 gems bought and 30 spent, and after the sign-out.
    GemsSeen Switched, Changed, SignedOut;
};

void PrintTo(const FreeSwitchCase& switched, std::ostream* out) { *out << switched.Name; }

class FreePlatformSwitchTest : public LinkedPlayerTest,
                               public testing::WithParamInterface<FreeSwitchCase> {
protected:
    void ExpectSeen(const GemsSeen& seen) { EXPECT_EQ(Shown(seen.Shown), seen.Held); }
};

// The device plays the linked player and switches to a platform account that no player holds yet.
// Half an hour later the token runs out. Renewed with the install's own login, it spoke for that
// login while the device showed and changed the linked player's gems: the spend went to the own
// account, the sign-out's unlink was refused as not that login's, and the linked player's gems
// stayed shown. The token is renewed through the new link, which hands the same player over, so
// every change reaches the account whose gems were shown, the sign-out leaves the player, and the
// device then shows its own account's gems; the gems of every account hold after a restart. A
// player that only the old link reached kept its gems at the switch, since the new link reaches
// it: moved to the own login, they had left the player that the device plays on. Should the token
// run out between the unlink and the new link, that link is the own login's: the device then
// plays its own account, as after a sign-out, with the gems of a player left out of every reach.
TEST_P(FreePlatformSwitchTest, TheGemsShownAndChangedStayTheAccountInUsesWhenTheTokenRunsOut) {
    const FreeSwitchCase& switched = GetParam();
    Store->IsSharedMarked = switched.Way == FreeSwitch::ReachedOnlyByLink;
    if (switched.Way == FreeSwitch::LinkFails) Store->FailingLink = Platform9;
    Store->IsTokenEndedAtUnlink = switched.IsTokenEndedBetween;
    // Whom the new link is made for.
    const char* const linkedTo = switched.IsTokenEndedBetween ? OwnToken : SharedToken;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    if (!switched.IsInTheRun) Quit();
    SignIn(Platform9);
    if (!switched.IsInTheRun) LaunchAndLogIn();
    ExpectSeen(switched.Switched);
    EXPECT_EQ(Store->IsLinked(Platform9, linkedTo), switched.Way != FreeSwitch::LinkFails);

    Change(60);
    Play("away 1800");
    Change(-30);
    ExpectSeen(switched.Changed);

    Outside<GameServicesStandIn>().SignOut();
    RunFor(5);
    ExpectSeen(switched.SignedOut);
    EXPECT_FALSE(Store->IsLinked(Platform9, linkedTo));
    EXPECT_EQ(StoredPlatformAccount(), "");

    Quit();
    Outside<GameServicesStandIn>().Available = false;
    LaunchAndLogIn();
    ExpectSeen(switched.SignedOut);
    EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
    RunFor(5);
    EXPECT_EQ(Store->All(), switched.SignedOut.Held);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), switched.SignedOut.Shown);
    Logged.TakeErrors("Relogin failed");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(Switches, FreePlatformSwitchTest,
                         testing::Values(FreeSwitchCase{"HeldByAnother",
                                                        FreeSwitch::HeldByAnother,
                                                        false,
                                                        false,
                                                        {60, {180, 60, 25}},
                                                        {90, {180, 90, 25}},
                                                        {180, {180, 90, 25}}},
                                         FreeSwitchCase{"HeldByAnotherInTheRun",
                                                        FreeSwitch::HeldByAnother,
                                                        true,
                                                        false,
                                                        {60, {180, 60, 25}},
                                                        {90, {180, 90, 25}},
                                                        {180, {180, 90, 25}}},
                                         FreeSwitchCase{"ReachedOnlyByLink",
                                                        FreeSwitch::ReachedOnlyByLink,
                                                        false,
                                                        false,
                                                        {60, {180, 60, 25}},
                                                        {90, {180, 90, 25}},
                                                        {270, {270, 0, 25}}},
                                         FreeSwitchCase{"LinkFails",
                                                        FreeSwitch::LinkFails,
                                                        false,
                                                        false,
                                                        {180, {180, 60, 25}},
                                                        {210, {210, 60, 25}},
                                                        {210, {210, 60, 25}}},
                                         FreeSwitchCase{"HeldByAnotherTokenEndsBetween",
                                                        FreeSwitch::HeldByAnother,
                                                        false,
                                                        true,
                                                        {180, {180, 60, 25}},
                                                        {210, {210, 60, 25}},
                                                        {210, {210, 60, 25}}},
                                         FreeSwitchCase{"ReachedOnlyByLinkTokenEndsBetween",
                                                        FreeSwitch::ReachedOnlyByLink,
                                                        false,
                                                        true,
                                                        {240, {240, 0, 25}},
                                                        {270, {270, 0, 25}},
                                                        {270, {270, 0, 25}}}),
                         [](const testing::TestParamInfo<FreeSwitchCase>& info) {
                             return info.param.Name;
                         });

enum class LeaveOfFollowed {
    SignOut,
    Clear,
    // At a later start, whose link of that platform account fails: the requests speak for the
    // install's own login, and the mark cannot be taken back.
    ClearWhileTheLinkFails,
};

class SwitchMarkTest : public LinkedPlayerTest,
                       public testing::WithParamInterface<LeaveOfFollowed> {};

// The device plays the linked player, whose own login still reaches it from another install, and
// switches to a free platform account, whose link hands the same player over: the account is
// marked as played through a switch's link, which that install never learns of, so that it leaves
// the gems there when it gives the login up (see `StandInPlayedThroughSwitchTest`). Signing out
// later, or clearing the progress, which deletes the link, the device takes the mark back: nobody
// plays the account through that link any more, and the install of its login moves the gems as
// before. Left standing, they would stay where no device plays. A clear at a start whose link
// failed cannot take it back, and leaves the link, which still hands the player over. Leaving the
// old link while a login still reaches the account, the device marks it as left by its link: the
// install of that login may have declined that link, and clearing its progress would leave the
// other devices' part there for it (see `DeclinedLinkClearTest`).
TEST_P(SwitchMarkTest, AFreeSwitchMarksThePlayerItFollowsUntilTheDeviceLeavesIt) {
    Store->IsSharedMarked = false;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    EXPECT_FALSE(Store->IsPlayedThroughSwitch(SharedToken));
    SignIn(Platform9);
    EXPECT_TRUE(RunUntil([this] { return Store->IsPlayedThroughSwitch(SharedToken); }, 20));
    EXPECT_TRUE(Store->IsLinked(Platform9, SharedToken));
    // Left by the old link while its own login still reaches it, the account is marked so.
    EXPECT_TRUE(Store->IsLeftByLink(SharedToken));
    const bool isKept = GetParam() == LeaveOfFollowed::ClearWhileTheLinkFails;
    switch (GetParam()) {
    case LeaveOfFollowed::SignOut:
        Outside<GameServicesStandIn>().SignOut();
        EXPECT_EQ(Shown(180), std::tuple(180, 60, 25));
        break;
    case LeaveOfFollowed::Clear: ClearProgress(); break;
    case LeaveOfFollowed::ClearWhileTheLinkFails:
        Quit();
        {
            const std::lock_guard lock(Store->Mutex);
            Store->FailingLink = Platform9;
        }
        SignIn(Platform9);
        LaunchAndLogIn();
        RunFor(5);
        ClearProgress();
        break;
    }
    // The mark stands while, and only while, the switch's link hands the player over.
    const auto isSettled = [&] {
        return Store->IsPlayedThroughSwitch(SharedToken) == isKept &&
               Store->IsLinked(Platform9, SharedToken) == isKept;
    };
    EXPECT_TRUE(RunUntil(isSettled, 20));
    RunFor(3);
    EXPECT_EQ(Store->IsPlayedThroughSwitch(SharedToken), isKept);
    EXPECT_EQ(Store->IsLinked(Platform9, SharedToken), isKept);
    EXPECT_EQ(Store->All(), std::tuple(180, 60, 25));
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(Followed, SwitchMarkTest,
                         testing::Values(LeaveOfFollowed::SignOut, LeaveOfFollowed::Clear,
                                         LeaveOfFollowed::ClearWhileTheLinkFails),
                         [](const testing::TestParamInfo<LeaveOfFollowed>& info) {
                             switch (info.param) {
                             case LeaveOfFollowed::SignOut: return "SignOut";
                             case LeaveOfFollowed::Clear: return "Clear";
                             default: return "ClearWhileTheLinkFails";
                             }
                         });

// Killed after any change of a file that a free switch and a spend after it make, the backend left
// as it stood then, the device starts again on the new platform account and spends: wherever the
// new link hands the followed player over, its account carries the mark of a switch's link before
// any gem of this device reaches it there. The install of the player's own login never learns of
// that link and may give the login up at any time, reading the mark first; unmarked, it would move
// the gems there while this device still spends them.
TEST_F(LinkedPlayerTest, AFreeSwitchKilledAnywhereMarksThePlayerBeforeAGemReachesIt) {
    Store->IsSharedMarked = false;
    Store->SwitchLink = Platform9;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    BeginNoting();
    SignIn(Platform9);
    ASSERT_TRUE(RunUntil([this] { return Store->IsPlayedThroughSwitch(SharedToken); }, 20));
    Change(-20);
    EXPECT_EQ(Shown(40), std::tuple(180, 40, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    const size_t kills = EndNoting();
    for (size_t count = 0; count <= kills; ++count) {
        if (!IsKillOfItsOwn(count)) continue;
        SCOPED_TRACE(KillTrace(count));
        Kill(count, [this] {
            const std::lock_guard lock(Store->Mutex);
            Store->ChangesUnmarked = 0;
        });
        SignIn(Platform9);
        LaunchAndLogIn();
        Change(-5);
        // Not awaited to the end: made at the start for the old link, which a kill right after
        // the switch's answers left in the files, the spend waits for that link.
        (void)RunUntil([] { return IsAtRest(); }, 20);
        RunFor(3);
        EXPECT_EQ(Store->ChangesUnmarked, 0);
        if (Store->IsLinked(Platform9, SharedToken))
            EXPECT_TRUE(Store->IsPlayedThroughSwitch(SharedToken));
        Quit();
    }
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// The install's own login is refused, and the login that stands in for it links the free platform
// account (Platform9), buys 90 gems, and then switches to another free one (Platform6) in the run
// or at the next start: the backend links that one to the stand-in too. When the refused login
// holds again, the stand-in is given up while the new link still reaches it and hands it over:
// its 90 stay there, where the device plays them on, and the login that came back keeps its own
// 30. Moved to it as gems that no login reaches, they were held twice.
class StandInSwitchTest : public LinkedPlayerTest, public testing::WithParamInterface<bool> {};

TEST_P(StandInSwitchTest, TheGemsOfAStandInStayWhereTheNewLinkOfAFreeSwitchReachesThem) {
    const bool isInTheRun = GetParam();
    {
        BackendApi::CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = RefusedLogin, .Coins = 30});
        storage.Shown() = RefusedLogin;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", RefusedLogin);
    Outside<IProtectedStorage>().Write("PasswordKey", "first-pw");
    const auto refuses = std::make_shared<std::atomic<bool>>(true);
    // The stand-in signed up is user 9 with the own token; the refused login is user 12.
    Backend.On(TokenPath, [refuses](const FakeBackend::Request& r) {
        if (LoginAskedIn(r) != RefusedLogin) return FakeBackend::Answer{200, TokenAnswer(OwnToken)};
        if (*refuses)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{
            200, Format(R"({{"access_token": "{0}", "EncodedUserId": 12, "AppVersion": "1.4.0",
                            "IsTestUser": false}})",
                        RefusedToken)};
    });
    Store->Gems = {{OwnToken, 0}, {RefusedToken, 30}};
    const auto gems = [this] {
        return std::pair(Store->GemsOf(RefusedToken), Store->GemsOf(OwnToken));
    };
    SignIn(Platform9);
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform9, OwnToken); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    Change(90);
    ASSERT_TRUE(RunUntil([&] { return gems() == std::pair(30, 90) && IsAtRest(); }, 20));
    if (!isInTheRun) Quit();
    SignIn(Platform6);
    if (!isInTheRun) Launch();
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform6, OwnToken); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    EXPECT_FALSE(Store->IsLinked(Platform9, OwnToken));
    RunFor(3);
    Quit();

    *refuses = false;
    for (int start = 0; start < 2; ++start) {
        SignIn(Platform6);
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
        EXPECT_EQ(Shown(90), std::tuple(90, 0, 0)) << "start " << start;
        EXPECT_EQ(gems(), std::pair(30, 90)) << "start " << start;
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
        EXPECT_TRUE(Store->IsLinked(Platform6, OwnToken));
        Quit();
    }
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Switches, StandInSwitchTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "InTheRun" : "AtAStart");
});

// The device plays the linked player and switches to a free platform account, whose link hands
// the same player over; every balance read fails from the switch on, so the run ends before one
// is read through the new link. At the next start the backend has lost every account: the own
// login is refused, and the login that stands in for it links that platform account anew. A spend
// made then is made from the gems shown, the followed player's: it stays with that player's share,
// which moves once the refused login is found lost. Sent to the login that stands in, which never
// held those gems, it was refused there with its chest kept.
TEST_F(LinkedPlayerTest, ASpendAfterAWipeFromTheGemsOfAFollowedPlayerStaysThatPlayers) {
    Store->IsSharedMarked = false;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    {
        const std::lock_guard lock(Store->Mutex);
        Store->AreReadsLost = true;
    }
    SignIn(Platform9);
    ASSERT_TRUE(RunUntil([this] { return Store->IsPlayedThroughSwitch(SharedToken); }, 20));
    Quit();

    Store->Wipe();
    AnswerTheLoginAfterTheOwn(true);
    SignIn(Platform9);
    Launch();
    const auto ledger = [] { return Get::Service<ApiCoinsTransactionsService>()->Storage(); };
    const auto followed = [&] {
        return ledger()->Shares().Find(
            [](const BackendApi::GemShare& share) { return share.UserId == 22 && share.IsLeft; });
    };
    ASSERT_TRUE(RunUntil([&] { return Store->IsLinked(Platform9, "tok-fresh") && followed(); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    Change(-30);
    EXPECT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 30; }, 10));
    RunFor(5);
    const auto isSpendSent = [](const FakeBackend::Request& request) {
        return Accounts::TokenOf(request) == "tok-fresh" &&
               Json::Parse(request.Body).At("Amount").AsInteger() == -30;
    };
    EXPECT_FALSE(RequestsTo(CoinsPath, "POST").Any(isSpendSent));
    // Folded into that player's share, or still waiting under its key.
    std::int64_t spent = followed()->PendingSpent;
    for (const BackendApi::CoinsTransaction& transaction : ledger()->Transactions())
        if (transaction.Payload.Login == followed()->Login) spent += transaction.Payload.Coins;
    EXPECT_EQ(spent, -30);
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("Invalid login-password");
    Logged.TakeErrors("InvalidCredentials");
}

// The device plays the linked player and switches to a platform account that no player holds yet,
// whose link hands the same player over. Then it takes a cloud copy that another device of the
// player wrote after buying 40 gems there, and the copy brings that earn's record, made under the
// old platform account: the backend holds the earn, and this device cannot send it there any more.
// At the next start the device leaves the player of the old platform account, and what it never
// sent to it moves with its share: the copy's earn is not among that, being the other device's.
// Moved under an id of this device's, it was paid twice.
TEST_F(LinkedPlayerTest, ACopysEarnForTheOldPlatformAccountIsNotMovedWhenItsPlayerIsLeft) {
    const std::string earn = "7c1e2d3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
    Store->IsSharedMarked = false;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());
    SignIn(Platform9);
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform9, SharedToken); }, 20));
    RunFor(3);
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems.Set(SharedToken, 100);
        Store->Applied.Add(earn);
    }
    GameState::Progress().GemEarns = {{.Id = earn,
                                       .Gems = 40,
                                       .Source = "Shop;Pack;",
                                       .Account = ApiCoinsTransactionsService::LinkedAccountKey(
                                           ProviderAccountType::Google, Platform7),
                                       .UserId = Accounts::UserOf(SharedToken)}};
    Get::Service<CurrencySystem>()->HandEarnsOverOnceWritten();
    RunFor(5);
    Quit();
    for (int start = 0; start < 2; ++start) {
        SignIn(Platform9);
        LaunchAndLogIn();
        ASSERT_TRUE(
            RunUntil([] { return Get::Service<ApiCoinsTransactionsService>()->IsAtRest(); }, 30));
        EXPECT_EQ(Shown(100), std::tuple(180, 100, 25)) << "start " << start;
        Quit();
    }
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// How the install stands towards the linked player when the progress is cleared.
enum class Holding {
    // The requests speak for it, through the platform account's link.
    HandedOver,
    // The player signed out of the platform before, which unlinked it; this device still keeps
    // its share of it.
    SignedOut,
};

struct ClearCase {
    Holding Way = Holding::HandedOver;
    // The clear cannot reach the backend; it forgets the login all the same.
    bool IsOutOfReach = false;
    // Another login holds the linked player; otherwise only the link reaches it.
    bool IsHeldByAnother = true;
    // A change of 5 gems made just before the clear has not reached the backend.
    bool HasUnsent = false;
    // Both copies of the list of forgotten logins are damaged before the next start.
    bool IsForgottenListLost = false;
    // The game is killed after any change of a file that the clear makes, the backend left as it
    // stood then.
    bool IsKilled = false;
    // The login's file is put back before the next start as it stood before the clear (a backup
    // restored): it names the forgotten login with its password again, and lacks its doubt.
    bool IsLoginFilePutBack = false;
};

class ClearedProgressTest : public LinkedPlayerTest, public testing::WithParamInterface<ClearCase> {
protected:
    // Both copies of the list of the logins forgotten on purpose: damaged, their sums no longer
    // match.
    List<std::string> ForgottenLoginsFiles() const {
        const std::string name =
            std::string(BackendApi::UserCredentials::ForgottenLoginsKey) + ".value";
        List<std::string> paths;
        for (const char* folder : {Host::DataFolder::ApartName, Host::DataFolder::ApartCopyName})
            paths.Add(DataPath(Files::Combine(Files::Combine(".harthold", folder), name)));
        return paths;
    }
    static void Earn(int gems) {
        Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
            CurrencyType::Hard, static_cast<float>(gems), Corvane::Domain::CoinsOperationType::Earn,
            "Shop;Pack;");
    }
    // The gems of the accounts that some login or link still reaches: the one signed up after the
    // clear, the linked player and the other player. The forgotten login's account keeps its gems,
    // out of every device's reach.
    int Reached() {
        const auto [own, shared, other] = Store->All();
        return Store->GemsOf(FreshToken) + shared + other;
    }
    // Steps until the ledger has nothing left to send and the device shows the balance of the
    // account that it last read.
    void Settle() {
        EXPECT_TRUE(RunUntil(
            [&] {
                return IsAtRest() && GameState::Held(CurrencyType::Hard) == Store->GemsOfLastRead();
            },
            60))
            << GameState::Held(CurrencyType::Hard) << " shown, " << Store->GemsOfLastRead()
            << " read last";
        RunFor(5);
    }
};

// Clearing the progress forgets the install's login, and deletes the platform account's link unless
// the backend cannot be reached. At the next start the install signs up anew, and what the
// forgotten login held as far as the device knows moves there, once. This device's share of the
// linked player, which the player's other login or its link still reaches, stays where it is: the
// gems are there. So the accounts reached hold the same gems after the clear as before, after the
// next start and after another; and until a login holds again, nothing goes with the token of the
// login forgotten. But the other device's 60 gems that the deletion took along from a player
// reached only by the link wait on the forgotten login's account at the next start: they move at
// the start after, once the forgotten login, asked then, shows that the backend still keeps it.
// So too where the login's file, put back from before the clear, names the forgotten login again
// without its doubt: never asked, it left those 60 where no device counts them.
TEST_P(ClearedProgressTest, TheGemsOfTheForgottenLoginMoveOnceAndNoOthers) {
    const ClearCase clear = GetParam();
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    // As a sign-up keeps it: the login's file names the login that the password is of.
    if (clear.IsLoginFilePutBack)
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::PasswordLoginKey,
                                           "keeper-9");
    Store->IsSharedMarked = !clear.IsHeldByAnother;
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(60), std::tuple(180, 60, 25));
    // This device's share of the linked player.
    Earn(10);
    ASSERT_EQ(Shown(70), std::tuple(180, 70, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    if (clear.Way == Holding::SignedOut) {
        Outside<GameServicesStandIn>().SignOut();
        ASSERT_EQ(Shown(clear.IsHeldByAnother ? 180 : 250),
                  clear.IsHeldByAnother ? std::tuple(180, 70, 25) : std::tuple(250, 0, 25));
    }
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsOutOfReach = clear.IsOutOfReach;
        Store->FailingChanges = clear.HasUnsent ? 1 : 0;
    }
    // Not gone by the clear: it failed once, and the backend is out of reach or the ledger has
    // not tried again yet.
    const int unsent = clear.HasUnsent ? 5 : 0;
    if (clear.HasUnsent) {
        const int sent = Store->Changes;
        Earn(unsent);
        ASSERT_TRUE(RunUntil([&] { return Store->Changes > sent; }, 10));
        RunFor(1);
    }
    const int before = Reached() + std::get<0>(Store->All()) + unsent;
    const std::string loginFile =
        DataPath(Files::Combine(".harthold", Host::DataFolder::SecretsName));
    const std::optional<std::string> loginBeforeTheClear = Host::Disk().Read(loginFile);
    ASSERT_TRUE(loginBeforeTheClear.has_value());
    if (clear.IsKilled) BeginNoting();
    ClearProgress();
    Step();
    // The same run goes on: a pass of the ledger sends nothing with the token it still has.
    const int changes = Store->Changes;
    const std::tuple<int, int, int> cleared = Store->All();
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    RunFor(5);
    EXPECT_EQ(Store->Changes, changes) << "sent after the login was forgotten";
    EXPECT_EQ(Store->All(), cleared);
    const size_t kills = clear.IsKilled ? EndNoting() : 0;
    const List<std::string> forgottenLogins = ForgottenLoginsFiles();

    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-10", "Password": "fresh-pw"})");
    Backend.On(TokenPath, [](const FakeBackend::Request& request) {
        if (!Contains(request.Body, "Login=keeper-10&"))
            return FakeBackend::Answer{200, TokenAnswer(OwnToken)};
        return FakeBackend::Answer{
            200, R"({"access_token": "tok-fresh", "EncodedUserId": 10, "AppVersion": "1.4.0",
                     "IsTestUser": false})"};
    });
    // Not killed, the clear ends whole.
    for (size_t count = 0; count <= kills; ++count) {
        if (clear.IsKilled && !IsKillOfItsOwn(count)) continue;
        SCOPED_TRACE(clear.IsKilled ? KillTrace(count) : "the clear ended whole");
        const auto damage = [&] {
            // With its copy, as a backup puts both back.
            if (clear.IsLoginFilePutBack)
                for (const std::string& copy : {loginFile, loginFile + ".copy"})
                    Host::Disk().Write(copy, *loginBeforeTheClear);
            if (!clear.IsForgottenListLost) return;
            for (const std::string& path : forgottenLogins) {
                ASSERT_TRUE(std::filesystem::exists(path)) << path;
                Host::Disk().Write(path, "damaged");
            }
        };
        if (clear.IsKilled)
            Kill(count, damage);
        else
            Quit(damage);
        // What the forgotten login holds now is reached by no login; the rest is.
        const int forgotten = std::get<0>(Store->All());
        {
            const std::lock_guard lock(Store->Mutex);
            Store->IsOutOfReach = false;
            Store->IsLeaving = false;
        }
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0} after the clear", start + 1));
            SignIn(Platform7);
            LaunchAndLogIn();
            Settle();
            // Killed before the login was forgotten, the install may still hold it; and what the
            // kill left unsent may wait for the start after, whose requests speak for its account.
            const bool isKept = Outside<IPreferences>().GetString("LoginKey") == "keeper-9";
            if (clear.IsKilled && start == 0) {
                Quit();
                continue;
            }
            const int waiting = start == 0 && clear.Way == Holding::HandedOver &&
                                        !clear.IsHeldByAnother && !clear.IsOutOfReach
                                    ? 60
                                    : 0;
            EXPECT_EQ(Reached() + (isKept ? std::get<0>(Store->All()) : 0) + waiting, before)
                << "the new account holds " << Store->GemsOf(FreshToken) << ", the login "
                << (isKept ? "kept" : "forgotten");
            if (!isKept) EXPECT_EQ(std::get<0>(Store->All()), forgotten);
            Quit();
        }
        ExpectNoEmptiedPlayerHandedOver();
    }
    if (clear.IsForgottenListLost) EXPECT_EQ(Logged.TakeErrors("both its copies are damaged"), 1);
    Logged.TakeErrors("500");
    Logged.TakeErrors("503");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// Cleared, the install's own login is named on its own account, while the requests still speak
// for it: another device that plays that account through a link reads it there.
TEST_F(LinkedPlayerTest, AClearNamesTheForgottenLoginOnItsOwnAccount) {
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    LaunchAndLogIn();
    ASSERT_EQ(Shown(180), std::tuple(180, 60, 25));
    ClearProgress();
    const std::string key =
        Get::Service<ApiUserAttributesService>()->GemsGivenUpUsersKeyOfInstall();
    const List<FakeBackend::Request> named =
        RequestsTo(UserAttributesBatchPath, "POST").Where([&](const FakeBackend::Request& request) {
            return Contains(request.Body, key);
        });
    ASSERT_EQ(named.Count(), 1) << "the forgotten login is not named on its account";
    EXPECT_EQ(named[0].Headers.GetOr("Authorization", ""), "Bearer tok-login");
    const Json body = Json::Parse(named[0].Body);
    EXPECT_EQ(body.At("Attributes").Items()[0].At("Value").AsString(), "9");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// Where a kill ends a clear of the progress after it named the login on its own account.
enum class ClearEndedAt {
    // Just after the name.
    TheName,
    // Once the ledger's file had forgotten the login, before the login files gave it up.
    TheLedgersForget,
};

class ClearEndedTest : public LinkedPlayerTest, public testing::WithParamInterface<ClearEndedAt> {};

// A clear that a kill ends after it named the login on its own account, and before the login was
// given up: the install plays that login still at its next start. The name is taken back there,
// or another device that plays the account through a link would move its whole share off an
// account whose gems this device still shows and spends (a written sequence of the model test,
// killed once the ledger had forgotten the login: 242 gems).
TEST_P(ClearEndedTest, AClearEndedBeforeTheLoginWentTakesItsNameBack) {
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    LaunchAndLogIn();
    ASSERT_EQ(Shown(180), std::tuple(180, 60, 25));
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    Await(ledger->NameOwnLoginOnItself());
    const std::string key =
        Get::Service<ApiUserAttributesService>()->GemsGivenUpUsersKeyOfInstall();
    const auto namesWritten = [&] {
        return RequestsTo(UserAttributesBatchPath, "POST")
            .Where([&](const FakeBackend::Request& request) { return Contains(request.Body, key); })
            .Select([](const FakeBackend::Request& request) {
                return Json::Parse(request.Body).At("Attributes").Items()[0].At("Value").AsString();
            });
    };
    ASSERT_EQ(namesWritten(), List<std::string>{"9"});
    if (GetParam() == ClearEndedAt::TheLedgersForget) {
        // The kill keeps the ledger's file and loses the login files' last write.
        IPreferences& preferences = Outside<IPreferences>();
        const std::string givenUp = preferences.GetString(UserCredentials::GivenUpLoginsKey, "");
        ledger->ForgetOwnLogin();
        Utils::FinishPendingWrites();
        preferences.SetString(UserCredentials::GivenUpLoginsKey, givenUp);
        preferences.Save();
    }
    Quit();
    LaunchAndLogIn();
    ASSERT_EQ(Shown(180), std::tuple(180, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    EXPECT_EQ(namesWritten(), (List<std::string>{"9", ""}))
        << "the login still played stays named given up on its own account";
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(Cleared, ClearEndedTest,
                         testing::Values(ClearEndedAt::TheName, ClearEndedAt::TheLedgersForget),
                         [](const auto& info) {
                             return info.param == ClearEndedAt::TheName ? "JustAfterTheName"
                                                                        : "OnceTheLedgerForgotIt";
                         });

// How the platform account's link stands when the player clears the progress, the install's own
// login holding gems that another device of the player put there through that link.
enum class LinkAtTheClear {
    // The clear deletes it, after it answered for the login in this run.
    Deleted,
    // The player signed out of the platform earlier in the run: the link is gone already.
    SignedOutBefore,
    // Deleted, and the backend loses every account before the next start: the other device moves
    // its own share once its own login is found lost.
    DeletedAndWiped,
    // Between the runs the other device, handed the account over, switched it to another platform
    // account, and this run's link failed: this device cannot know that the account is linked
    // still, and the other device plays its gems there.
    SwitchedElsewhereUnseen,
    // Deleted while another login of the install is kept in doubt: the forgotten login waits in
    // line for its turn, which comes once that login has told.
    DeletedWhileAnotherIsInDoubt,
};

struct NoLinkCase {
    LinkAtTheClear Link = LinkAtTheClear::Deleted;
    // This device's change of the own login's gems: 10 bought, or 10 of the other device's 30
    // spent.
    int Change = 10;
    // The balance read last before the clear is answered this much higher than the account holds.
    int Lie = 0;
    // The other device's part: 30 put there, or, below 0, that many spent there of the 40 that this
    // device put there first.
    int Others = 30;
    // The game is killed within the clear once the ledger has forgotten the login, before the
    // install let it go, and the next start finds no backend.
    bool IsKilledBeforeTheLoginGoes = false;
};

class NoLinkLeftTest : public LinkedPlayerTest, public testing::WithParamInterface<NoLinkCase> {};

// Another device put 30 gems on the own login through the link, this one 10. Cleared with no link
// left on it, no device reaches that account again, nor reads the name that the clear leaves there:
// the 10 move at the next start, and the 30 once the forgotten login, asked at the start after,
// shows that the backend still keeps the account; the user is named for no device, which would move
// the 30 again. Lost with the backend, the 30 stay the other device's to move. Where a link may
// still hand the account to the other device, only the 10 move. Another login in doubt at the
// clear, which holds at the next start, the forgotten one waits in line and is asked in its turn.
// Where this device spent 10 of the 30 instead, its -10 waits with them and goes after them: moved
// alone to the new account, which holds nothing yet, it would be refused, and the player would keep
// the 10 spent. Where the balances read before the clear lied 100 higher, the other device's
// part is what the account holds at the verdict beyond this device's share, still 30. Where the
// other device spent 30 of this device's 40 there instead, the account holds 20, less than this
// device's 50: the lie is proved by a spend of all of it there, which the account refuses, and
// raises nothing, so that 20 move at the next start and no more at the verdict (a seed of the
// model test once moved the 50, +30, and took the 30 back only at the verdict). Killed within the
// clear once the ledger had given the login up, before the login files let it go, the game finds
// at its next start, out of reach, those files still naming a login that it never takes again:
// the 30 wait for the verdict as after a whole clear, rather than being taken for gems on the
// account in use (a seed of the model test, 60 gems).
TEST_P(NoLinkLeftTest, AClearedLoginThatNoLinkReachesMovesWholeOnceTheBackendIsKnownToKeepIt) {
    const LinkAtTheClear link = GetParam().Link;
    const int change = GetParam().Change;
    const int lie = GetParam().Lie;
    const int others = GetParam().Others;
    const int mine = others < 0 ? 40 : 0;
    const bool isReached = link == LinkAtTheClear::SwitchedElsewhereUnseen;
    const bool isWiped = link == LinkAtTheClear::DeletedAndWiped;
    Store->Gems = {{OwnToken, 0}, {SharedToken, 60}, {OtherToken, 25}};
    Store->Links.Clear();
    SignIn(Platform7);
    LaunchAndLogIn();
    const std::string key =
        Get::Service<ApiUserAttributesService>()->GemsGivenUpUsersKeyOfInstall();
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform7, OwnToken); }, 10));
    if (mine > 0) {
        Change(mine);
        ASSERT_EQ(Shown(mine), std::tuple(mine, 60, 25));
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    }
    const int held = mine + others;
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems.Set(OwnToken, held);
    }
    // The other device's 30 shown first: this one may spend from them.
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    ASSERT_EQ(Shown(held), std::tuple(held, 60, 25));
    Change(change);
    ASSERT_EQ(Shown(held + change), std::tuple(held + change, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    if (isReached) {
        Quit();
        {
            const std::lock_guard lock(Store->Mutex);
            Store->Links.Remove(Platform7);
            Store->Links.Set(Platform6, OwnToken);
            Store->FailingLink = Platform7;
        }
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(40), std::tuple(40, 60, 25));
    }
    if (link == LinkAtTheClear::SignedOutBefore) {
        Outside<GameServicesStandIn>().SignOut();
        ASSERT_TRUE(RunUntil([this] { return !Store->IsLinked(Platform7, OwnToken); }, 10));
        RunFor(1);
    }
    if (link == LinkAtTheClear::DeletedWhileAnotherIsInDoubt) {
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginKey, "old-3");
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedPasswordKey,
                                           "old-pw");
    }
    if (lie != 0) {
        Store->HigherBy = lie;
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_EQ(Shown(held + change + lie), std::tuple(held + change, 60, 25));
    }
    if (GetParam().IsKilledBeforeTheLoginGoes) {
        ClearProgressUntilTheLedgerForgetsTheLogin();
        Store->HigherBy = 0;
        Quit();
        // The login files still name the forgotten login, which is never taken again, and the
        // start finds no backend to sign up with.
        Backend.On(SignUpPath, 503, "down");
        Backend.On(TokenPath, 503, "down");
        Store->IsOutOfReach = true;
        Launch();
        RunFor(5);
        // The periodic pass of the ledger.
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        Quit();
        Store->IsOutOfReach = false;
    } else {
        ClearProgress();
        Store->HigherBy = 0;
        Quit();
    }
    if (isWiped) Store->Wipe();

    AnswerTheLoginAfterTheOwn(isWiped);
    // The forgotten login is asked from the second start on; lost, at two starts six hours apart.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        LaunchAndLogIn();
        const int moves = start == 0 || isReached || isWiped
                              ? std::max(std::min(mine, held) + change, 0)
                              : held + change;
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == moves && IsAtRest(); }, 30));
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), moves);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), moves);
        Quit();
    }
    const bool isNamed =
        RequestsTo(UserAttributesBatchPath, "POST").Any([&](const FakeBackend::Request& request) {
            return Contains(request.Body, key) &&
                   request.Headers.GetOr("Authorization", "") == "Bearer tok-fresh";
        });
    EXPECT_EQ(isNamed, isReached) << "the user of the forgotten login named for other devices";
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(Cleared, NoLinkLeftTest,
                         testing::Values(NoLinkCase{LinkAtTheClear::Deleted},
                                         NoLinkCase{LinkAtTheClear::SignedOutBefore},
                                         NoLinkCase{LinkAtTheClear::DeletedAndWiped},
                                         NoLinkCase{LinkAtTheClear::SwitchedElsewhereUnseen},
                                         NoLinkCase{LinkAtTheClear::DeletedWhileAnotherIsInDoubt},
                                         NoLinkCase{LinkAtTheClear::Deleted, -10},
                                         NoLinkCase{LinkAtTheClear::Deleted, 10, 100},
                                         NoLinkCase{LinkAtTheClear::Deleted, -10, 100},
                                         NoLinkCase{LinkAtTheClear::Deleted, 10, 100, -30},
                                         NoLinkCase{.IsKilledBeforeTheLoginGoes = true}),
                         [](const auto& info) {
                             const std::string spent =
                                 std::string(info.param.Change < 0 ? "AfterASpend" : "") +
                                 (info.param.Lie > 0 ? "AfterAHigherBalance" : "") +
                                 (info.param.Others < 0 ? "OfGemsSpentElsewhere" : "") +
                                 (info.param.IsKilledBeforeTheLoginGoes ? "KilledBeforeTheLoginWent"
                                                                        : "");
                             switch (info.param.Link) {
                             case LinkAtTheClear::Deleted: return "DeletedByTheClear" + spent;
                             case LinkAtTheClear::SignedOutBefore: return "SignedOutBefore" + spent;
                             case LinkAtTheClear::DeletedAndWiped: return "DeletedAndWiped" + spent;
                             case LinkAtTheClear::DeletedWhileAnotherIsInDoubt:
                                 return "DeletedWhileAnotherIsInDoubt" + spent;
                             default: return "SwitchedElsewhereUnseen" + spent;
                             }
                         });

// This device put 40 gems on its own login, which the platform account's link reaches, and the
// other device, handed that account over, spent 30 of them between two runs. In the next run no
// balance is answered before the player clears the progress, so the device last knew of 40 there.
// The clear deletes the link: no device reaches the account again, and the other device's share
// below 0 never moves. So the clear reads the balance before the login goes, and only the 10 still
// there move. Moved on the older read, the 40 gave the player those 30 twice.
TEST_F(LinkedPlayerTest, AClearInARunThatReadNoBalanceMovesOnlyWhatTheAccountHolds) {
    Store->Gems = {{OwnToken, 0}, {SharedToken, 60}, {OtherToken, 25}};
    Store->Links.Clear();
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform7, OwnToken); }, 10));
    Change(40);
    ASSERT_EQ(Shown(40), std::tuple(40, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    Quit();
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems.Set(OwnToken, 10);
        Store->AreReadsLost = true;
    }
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return Store->IsLinked(Platform7, OwnToken); }, 10));
    RunFor(5);
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), 40);
    {
        const std::lock_guard lock(Store->Mutex);
        Store->AreReadsLost = false;
    }
    ClearProgress();
    Quit();

    AnswerTheLoginAfterTheOwn(false);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        LaunchAndLogIn();
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == 10 && IsAtRest(); }, 30))
            << Store->GemsOf(FreshToken) << " moved, not 10";
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), 10);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 10);
        Quit();
    }
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// How the player stands after this device left the linked player and cleared the progress.
struct LeftThenClearedCase {
    // Left by a sign-out, or by a switch to the platform account of another player.
    Leave Way = Leave::SignOut;
    // The backend loses every account before the next start.
    bool IsWiped = false;
};

class LeftThenClearedTest : public LinkedPlayerTest,
                            public testing::WithParamInterface<LeftThenClearedCase> {};

// This device put 10 gems on the linked player, which another login holds, and then left it while
// its own login keeper-9 was in use: its share waits with keeper-9, lost with it if the backend
// loses every account. The player clears the progress, which forgets keeper-9, and the next start
// signs up anew and moves keeper-9's 180. Where the backend lost every account before that start,
// the player went with them: keeper-9, asked from the start after on, is refused at two starts six
// hours apart, and the 10 move, once. Where the backend kept them, keeper-9 holds, and nothing more
// moves: the player still has the 10. Handed on to wait with the new account, which tells nothing
// of a backend that lost its accounts before it was made, the 10 never moved after a wipe (a seed
// of the model test, 60 gems).
TEST_P(LeftThenClearedTest, AShareLeftWithAClearedLoginMovesOnlyIfThatLoginIsLost) {
    const LeftThenClearedCase left = GetParam();
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    PutTenOnThePlayerHeldElsewhere();
    ASSERT_FALSE(HasFatalFailure());
    if (left.Way == Leave::SignOut) {
        Outside<GameServicesStandIn>().SignOut();
        ASSERT_EQ(Shown(180), std::tuple(180, 70, 25));
    } else {
        SignIn(Platform8);
        ASSERT_EQ(Shown(25), std::tuple(180, 70, 25));
    }
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    ClearProgress();
    Quit();
    if (left.IsWiped) Store->Wipe();

    AnswerTheLoginAfterTheOwn(left.IsWiped);
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        LaunchAndLogIn();
        const int moves = 180 + (left.IsWiped && start == 2 ? 10 : 0);
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == moves && IsAtRest(); }, 30));
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), moves);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), moves);
        Quit();
    }
    if (!left.IsWiped) EXPECT_EQ(Store->GemsOf(SharedToken), 70);
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(Cleared, LeftThenClearedTest,
                         testing::Values(LeftThenClearedCase{Leave::SignOut, true},
                                         LeftThenClearedCase{Leave::SignOut, false},
                                         LeftThenClearedCase{Leave::Switch, true},
                                         LeftThenClearedCase{Leave::Switch, false}),
                         [](const auto& info) {
                             return std::string(info.param.Way == Leave::SignOut ? "SignedOut"
                                                                                 : "Switched") +
                                    (info.param.IsWiped ? "ThenWiped" : "BackendKept");
                         });

class DeclinedThenClearedTest : public LinkedPlayerTest,
                                public testing::WithParamInterface<bool> {};

// The own login keeper-9 holds the platform account's link, and another device of the player puts
// 100 gems on its account through that link; this device spends 30 of them, its share 30 below 0.
// The link is moved to another player, who is handed over, and the player declines it, keeping
// keeper-9, and then clears the progress: the declined link is taken to reach keeper-9's account,
// whose gems stay there. The next login, keeper-10, buys 60. Where the backend lost every account
// before that start, keeper-9 is refused at two starts six hours apart: the other device moves its
// whole 100, and the 30 this device spent of them move as a spend, once. Dropped at the clear, they
// never moved (a seed of the model test, 41 gems). Where the backend kept them, keeper-9 holds,
// and nothing moves: its 70 are the other device's.
TEST_P(DeclinedThenClearedTest, AShareBelowNothingLeftWithTheDeclinedLinkMovesIfTheLoginIsLost) {
    const bool isWiped = GetParam();
    Store->Gems.Set(OwnToken, 0);
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    SignIn(Platform6);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(0), std::tuple(0, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    Quit();
    {
        const std::lock_guard lock(Store->Mutex);
        Store->Gems.Set(OwnToken, 100);
    }
    SignIn(Platform6);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(100), std::tuple(100, 60, 25));
    Change(-30);
    ASSERT_EQ(Shown(70), std::tuple(70, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    Quit();

    {
        const std::lock_guard lock(Store->Mutex);
        Store->Links.Set(Platform6, OtherToken);
    }
    SignIn(Platform6);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(25), std::tuple(70, 60, 25));
    ServiceEventBus::Publish(BackendApi::Events::EventProviderLinkDeclined{
        .ProviderAccountType = ProviderAccountType::Google});
    ASSERT_EQ(Shown(70), std::tuple(70, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    ClearProgress();
    Quit();
    if (isWiped) Store->Wipe();

    AnswerTheLoginAfterTheOwn(isWiped);
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        LaunchAndLogIn();
        if (start == 0) {
            EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
            Change(60);
        }
        const int held = 60 - (isWiped && start == 2 ? 30 : 0);
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == held && IsAtRest(); }, 30));
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), held);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), held);
        Quit();
    }
    if (!isWiped) EXPECT_EQ(Store->GemsOf(OwnToken), 70);
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(Cleared, DeclinedThenClearedTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "ThenWiped" : "BackendKept"; });

// How the protected storage is found at the start after the linked player was left.
enum class SecretsDamage { Garbled, Huge, OfAnotherInstall };

class LostSecretsAfterLeaveTest : public LinkedPlayerTest,
                                  public testing::WithParamInterface<SecretsDamage> {
protected:
    // A protected storage that opens with another install's key alone, as one copied from another
    // folder of the player's.
    static std::string AnotherInstallsSecrets() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("another-" + Random::NewGuid());
        std::filesystem::create_directories(folder);
        std::string sealed;
        {
            Host::ProtectedFile other((folder / "secrets.bin").string(),
                                      (folder / "secrets.key").string());
            other.Write(BackendApi::UserCredentials::PasswordKey, "another-pw");
            sealed = Host::Disk().Read((folder / "secrets.bin").string()).value_or("");
        }
        std::filesystem::remove_all(folder);
        return sealed;
    }
    // This device put 10 gems on the linked player, which another login holds. Another device of
    // the player signed out of that platform account since, and linked it to the other player:
    // at this device's next start the link hands that one over, and the share left waits with the
    // own login keeper-9. Then the protected storage is damaged, with its copy, and keeper-10 is
    // signed up at the next start.
    // Not `isLeftFirst`, the storage is damaged while the link still hands the player over.
    void LeaveThenDamageTheSecrets(bool isLeftFirst = true) {
        Outside<IPreferences>().SetString("LoginKey", "keeper-9");
        Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
        PutTenOnThePlayerHeldElsewhere();
        ASSERT_FALSE(HasFatalFailure());
        if (isLeftFirst) {
            Quit();
            HandTheOtherPlayerOver();
            SignIn(Platform7);
            LaunchAndLogIn();
            ASSERT_EQ(Shown(25), std::tuple(180, 70, 25));
            ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
        }
        const std::string secrets = DataPath(".harthold/secrets.bin");
        const std::string another =
            GetParam() == SecretsDamage::OfAnotherInstall ? AnotherInstallsSecrets() : "";
        // The file and its copy alike: one alone costs nothing.
        Quit([&] {
            for (const std::string& copy : {secrets, secrets + ".copy"}) {
                switch (GetParam()) {
                case SecretsDamage::Garbled: Host::Disk().Write(copy, "\x01 garbage"); break;
                case SecretsDamage::Huge:
                    std::filesystem::resize_file(copy, std::uintmax_t{100} << 20);
                    break;
                case SecretsDamage::OfAnotherInstall: Host::Disk().Write(copy, another); break;
                }
            }
        });
        AnswerTheLoginAfterTheOwn(false);
    }
    // The platform account is linked to the other player from now on.
    void HandTheOtherPlayerOver() {
        const std::lock_guard lock(Store->Mutex);
        Store->Links.Set(Platform7, OtherToken);
    }
    // Signed in to the platform still, the install plays the player that its link hands over.
    void Start() {
        SignIn(Platform7);
        LaunchAndLogIn();
    }
    // Once the start has settled, keeper-9's 180 are on keeper-10, once, and the linked player
    // still holds this device's 10, which nothing moved. The device shows the player played.
    void ExpectOnlyTheOwnGemsMoved(int shown = 25) {
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == 180 && IsAtRest(); }, 30))
            << Store->GemsOf(FreshToken) << " on keeper-10";
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), 180);
        EXPECT_EQ(Store->All(), std::tuple(180, 70, 25));
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), shown);
    }
    void TakeExpectedErrors() {
        Logged.TakeErrors("500");
        Logged.TakeErrors("API Error");
        Logged.TakeErrors("Request error");
        Logged.TakeErrors("InvalidCredentials");
        Logged.TakeErrors("Invalid login-password");
    }
};

// The backend never refused keeper-9: its password went with the protected storage, and it is
// given up for that. The linked player is still there, played by the other login that holds it,
// and this device's 10 on it stay there: moved with keeper-9, as for a login that the backend
// lost with the player, they were held twice (two seeds of the model test, 121 and 60 gems). The
// same at the start after.
TEST_P(LostSecretsAfterLeaveTest, AShareLeftWithTheLoginStaysWithThePlayer) {
    LeaveThenDamageTheSecrets();
    ASSERT_FALSE(HasFatalFailure());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the damage", start + 1));
        Start();
        ExpectOnlyTheOwnGemsMoved();
        Quit();
    }
    TakeExpectedErrors();
}

// Damaged while the link still hands the player over, the storage takes keeper-9's password, and
// the player is read through keeper-10 from then on: once another device links the platform
// account to another player, the share is left with keeper-10, which the backend keeps, and stays
// with the player.
TEST_P(LostSecretsAfterLeaveTest, AShareOfAPlayerStillHandedOverStaysOnceItIsLeftLater) {
    LeaveThenDamageTheSecrets(false);
    ASSERT_FALSE(HasFatalFailure());
    Start();
    ExpectOnlyTheOwnGemsMoved(70);
    Quit();
    HandTheOtherPlayerOver();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the leave", start + 1));
        Start();
        ExpectOnlyTheOwnGemsMoved();
        Quit();
    }
    TakeExpectedErrors();
}

using LostSecretsKillTest = LostSecretsAfterLeaveTest;

// Killed after any change of a file that the start with the damaged storage makes (keeper-9 given
// up, keeper-10 signed up and kept, the 180 moved), with the backend as it stood then, the next
// start finds a sound storage again, keeper-10's: it still takes keeper-9 for a login that the
// backend kept, and the 10 stay with the player.
TEST_P(LostSecretsKillTest, AKillAnywhereInTheStartThatLostTheSecretsMovesNoShare) {
    LeaveThenDamageTheSecrets();
    ASSERT_FALSE(HasFatalFailure());
    BeginNoting();
    Start();
    ExpectOnlyTheOwnGemsMoved();
    const size_t kills = EndNoting();
    for (size_t count = 0; count <= kills; ++count) {
        if (!IsKillOfItsOwn(count)) continue;
        SCOPED_TRACE(KillTrace(count));
        Kill(count);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0} after the kill", start + 1));
            Start();
            ExpectOnlyTheOwnGemsMoved();
            Quit();
        }
    }
    TakeExpectedErrors();
}

INSTANTIATE_TEST_SUITE_P(GivenUp, LostSecretsAfterLeaveTest,
                         testing::Values(SecretsDamage::Garbled, SecretsDamage::Huge,
                                         SecretsDamage::OfAnotherInstall),
                         [](const testing::TestParamInfo<SecretsDamage>& info) {
                             switch (info.param) {
                             case SecretsDamage::Garbled: return "Garbled";
                             case SecretsDamage::Huge: return "GrownTo100MB";
                             case SecretsDamage::OfAnotherInstall: return "OfAnotherInstall";
                             }
                             return "";
                         });
// Whichever damage the storage took, that start sets it aside: the starts after the kill find
// the same.
INSTANTIATE_TEST_SUITE_P(GivenUp, LostSecretsKillTest, testing::Values(SecretsDamage::Garbled),
                         [](const auto&) { return std::string("Garbled"); });

class SignedOutLeftTest : public LinkedPlayerTest, public testing::WithParamInterface<bool> {};

// This device put 10 gems on the linked player, which another login holds, and then signed out of
// the platform account while its own login keeper-9 was in use, and stays signed out: its share
// waits with keeper-9, lost with it if the backend loses every account. Where the backend kept
// them, keeper-9 holds at later starts and nothing moves: the player still has the 10. Where it
// lost them, keeper-9 is refused, a new login stands in, and keeper-9 is given up for its
// refusals with its 180; asked at the starts after, it is refused at two starts six hours apart,
// and the 10 move, once. Taken as a player that the link would hand over again at the next
// sign-in, which never came, the 10 never moved (seeds of the model test, 60 gems lost, and 19
// minted where this device had spent more of that player's gems than it put there).
TEST_P(SignedOutLeftTest, AShareLeftByASignOutMovesOnceTheLoginOfItsTimeIsFoundLost) {
    const bool isWiped = GetParam();
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    PutTenOnThePlayerHeldElsewhere();
    ASSERT_FALSE(HasFatalFailure());
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_EQ(Shown(180), std::tuple(180, 70, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    Quit();
    if (isWiped) Store->Wipe();

    AnswerTheLoginAfterTheOwn(isWiped);
    const auto start = [this](int gemsOnTheNewLogin) {
        Offer(Platform7);
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(
            RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                     BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
        EXPECT_FALSE(Outside<GameServicesStandIn>().IsSignedIn());
        const auto moved = [&] { return Store->GemsOf(FreshToken) == gemsOnTheNewLogin; };
        EXPECT_TRUE(RunUntil([&] { return moved() && IsAtRest(); }, 30))
            << Store->GemsOf(FreshToken);
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), gemsOnTheNewLogin);
        Quit();
    };
    // Lost with the backend, keeper-9 is refused at the first start, while keeper-10 stands in,
    // and given up at the third later one, a day on.
    start(0);
    if (isWiped) {
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey,
                                           "1000");
    }
    start(isWiped ? 180 : 0);
    for (int later = 0; later < BackendApi::UserCredentials::DoubtedLoginStarts; ++later) {
        SCOPED_TRACE(Format("start {0} after the give-up", later + 1));
        if (later == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        start(isWiped ? (later == 0 ? 180 : 190) : 0);
    }
    if (!isWiped) EXPECT_EQ(Store->All(), std::tuple(180, 70, 25));
    Logged.TakeErrors("Invalid login-password: keeper-9");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(GivenUp, SignedOutLeftTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ThenWiped" : "BackendKept");
});

// Cleared out of reach while it shows a linked player's gems, which stay with that player, the
// device shows from then on what moves to the next login to hold: its own login's 20. Showing the
// player's 60, it would let the player spend gems that the next login never has, and the backend
// would refuse those spends with their items kept. The same at the next start, still out of reach.
TEST_F(LinkedPlayerTest, AClearShowsWhatMovesToTheNextLoginNotTheLinkedPlayersGems) {
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Store->Gems.Set(OwnToken, 20);
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(60), std::tuple(20, 60, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsOutOfReach = true;
    }
    ClearProgress();
    RunFor(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 20);
    Quit();
    SignIn(Platform7);
    Launch();
    RunFor(10);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 20);
    EXPECT_EQ(Store->All(), std::tuple(20, 60, 25));
    Logged.TakeErrors("503");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

// How this device stands towards the linked player once another device, whose own login that
// player was, cleared its progress and named it on the player's own account.
enum class AfterTheName {
    // It starts with another platform account, whose link hands over another player.
    SwitchesAtAStart,
    // The link of its platform account hands over another player at its next start (the other
    // device linked that platform account to its new login).
    HandedAnotherAtAStart,
    // The link of its platform account was deleted with the other device's progress: at its next
    // start the platform account is linked to this install's own login.
    LinkedAnewAtAStart,
    // It signs out of the platform and starts without it: it may sign in again and find the player
    // there, so nothing moves yet.
    SignsOut,
    // It signs out, starts without the platform, and signs in again at the next start, after a
    // device that plays the player linked the platform account to it again: the link hands the
    // player back, with this device's share still there.
    SignsOutThenInAgain,
    // It signs out, starts without the platform, and signs in again: the sign-out took the link
    // off the player, and the platform account is linked to this install's own login.
    SignsOutThenLinkedAnew,
    // It signs out, starts without the platform, and signs in to another platform account, whose
    // link hands over another player.
    SignsOutThenSwitches,
    // It goes on playing there.
    StaysThere,
};

struct GivenUpCase {
    AfterTheName Then = AfterTheName::SwitchesAtAStart;
    // The other device named the player; otherwise nobody gave it up.
    bool IsNamed = true;
};

class GivenUpOnItselfTest : public LinkedPlayerTest,
                            public testing::WithParamInterface<GivenUpCase> {};

// This device put 10 gems on the linked player, and after the other device gave that player up it
// went on playing there: a spend of 30 and an earn of 40 (the other device, which moved only its
// own share, cannot know of them). Once this device has left the player for good, however its link
// stops handing it over, its own share of 20 moves to the account that it plays on, once; the
// given-up account keeps the rest, reached by nobody. A device that stays, or a player that nobody
// gave up, moves nothing. A sign-out takes the last way to the player off it: the share goes along
// to the own account then, spent off the player first, so that the 20 leave it. Signed in again
// afterwards, the link that a device of the player made there anew hands the player back without
// them, and another platform account, or a link made for the own account, moves nothing more. The
// same after a restart.
TEST_P(GivenUpOnItselfTest, ADeviceThatPlayedThereMovesItsOwnShareOnceItLeaves) {
    const GivenUpCase given = GetParam();
    PutTenOnThePlayerHeldElsewhere();
    ASSERT_FALSE(HasFatalFailure());
    Quit();

    if (given.IsNamed) {
        const std::lock_guard lock(Store->Mutex);
        Store->NamedOnShared = "22";
    }
    SignIn(Platform7);
    LaunchAndLogIn();
    ASSERT_EQ(Shown(70), std::tuple(180, 70, 25));
    Change(-30);
    Change(40);
    ASSERT_EQ(Shown(80), std::tuple(180, 80, 25));
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    const int share = given.IsNamed ? 20 : 0;
    std::tuple<int, int, int> expected{180, 80, 25};
    int shown = 80;
    const char* platform = Platform7;
    Quit();
    switch (given.Then) {
    case AfterTheName::SwitchesAtAStart:
        platform = Platform8;
        expected = {180, 80, 25 + share};
        shown = 25 + share;
        break;
    case AfterTheName::HandedAnotherAtAStart: {
        const std::lock_guard lock(Store->Mutex);
        Store->Links.Set(Platform7, OtherToken);
        expected = {180, 80, 25 + share};
        shown = 25 + share;
        break;
    }
    case AfterTheName::LinkedAnewAtAStart: {
        const std::lock_guard lock(Store->Mutex);
        Store->Links.Remove(Platform7);
        expected = {180 + share, 80, 25};
        shown = 180 + share;
        break;
    }
    case AfterTheName::SignsOut:
    case AfterTheName::SignsOutThenInAgain:
    case AfterTheName::SignsOutThenLinkedAnew:
    case AfterTheName::SignsOutThenSwitches:
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(80), expected);
        Outside<GameServicesStandIn>().SignOut();
        expected = {180 + share, 80 - share, 25};
        ASSERT_EQ(Shown(180 + share), expected);
        Quit();
        platform = nullptr;
        shown = 180 + share;
        if (given.Then == AfterTheName::SignsOut) break;
        LaunchAndLogIn();
        ASSERT_EQ(Shown(180 + share), expected);
        Quit();
        if (given.Then == AfterTheName::SignsOutThenInAgain) {
            LinkThePlayerAgain();
            platform = Platform7;
            shown = 80 - share;
        } else if (given.Then == AfterTheName::SignsOutThenLinkedAnew) {
            platform = Platform7;
        } else {
            platform = Platform8;
            shown = 25;
        }
        break;
    case AfterTheName::StaysThere: break;
    }
    if (platform) SignIn(platform);
    LaunchAndLogIn();
    EXPECT_EQ(Shown(shown), expected);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after", start + 1));
        Quit();
        if (platform) SignIn(platform);
        LaunchAndLogIn();
        EXPECT_EQ(Shown(shown), expected);
    }
}

std::string GivenUpName(const testing::TestParamInfo<GivenUpCase>& info) {
    static const char* const Ways[] = {
        "SwitchesAtAStart",    "HandedAnotherAtAStart",  "LinkedAnewAtAStart",   "SignsOut",
        "SignsOutThenInAgain", "SignsOutThenLinkedAnew", "SignsOutThenSwitches", "StaysThere"};
    return std::string(Ways[static_cast<int>(info.param.Then)]) +
           (info.param.IsNamed ? "" : "NobodyGaveItUp");
}

INSTANTIATE_TEST_SUITE_P(Clears, GivenUpOnItselfTest,
                         testing::Values(GivenUpCase{AfterTheName::SwitchesAtAStart},
                                         GivenUpCase{AfterTheName::HandedAnotherAtAStart},
                                         GivenUpCase{AfterTheName::LinkedAnewAtAStart},
                                         GivenUpCase{AfterTheName::SignsOut},
                                         GivenUpCase{AfterTheName::SignsOutThenInAgain},
                                         GivenUpCase{AfterTheName::SignsOutThenLinkedAnew},
                                         GivenUpCase{AfterTheName::SignsOutThenSwitches},
                                         GivenUpCase{AfterTheName::StaysThere},
                                         GivenUpCase{AfterTheName::SwitchesAtAStart, false},
                                         GivenUpCase{AfterTheName::LinkedAnewAtAStart, false}),
                         GivenUpName);

// As `GivenUpOnItselfTest`'s case that signs out: this device's share of the player that another
// device gave up is 20, and the sign-out takes it along to the own account. A balance read of the
// move that fails, or that a hostile backend answers out of range or as 0, is asked again: the
// share still goes, once. Where no read holds, the sign-out keeps the link, which still reaches
// the share, and a later one takes it along. A move cut short, as a kill after its spend was sent
// leaves it, its answer never heard, and the backend then lost every account while the own login is
// refused: whether the spend was carried out or not, the 20 are still this device's and move with
// its share, once, to the account that it plays on after. Taken out of the share for the spend,
// with the earn that balances it waiting for an answer that never comes, they were lost.
struct NamedSignOutCase {
    const char* Name;
    LeaveRead Read = LeaveRead::True;
    bool IsMoveCut = false;
    bool IsMoveCarriedOut = true;
    // What the new account holds once the own login is given up, and once it is found lost.
    int Fresh = 0;
    int Later = 0;
};

class NamedSignOutTest : public LinkedPlayerTest,
                         public testing::WithParamInterface<NamedSignOutCase> {};

TEST_P(NamedSignOutTest, TheShareGoesAlongOnceWhateverCutsItsMove) {
    const NamedSignOutCase& named = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayOnThePlayerGivenUpElsewhere());
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = true;
        Store->Read = named.Read;
        Store->IsMoveCut = named.IsMoveCut;
        Store->IsMoveCarriedOut = named.IsMoveCarriedOut;
    }
    Outside<GameServicesStandIn>().SignOut();
    if (named.Read == LeaveRead::FailsWhileLeaving) {
        // Never read, the share cannot go: the link stays, and still reaches it. Signed in again
        // once the reads hold, the next sign-out takes it along.
        RunFor(10);
        EXPECT_EQ(Store->All(), std::tuple(180, 80, 25));
        EXPECT_TRUE(Store->IsLinked(Platform7, SharedToken));
        Quit();
        {
            const std::lock_guard lock(Store->Mutex);
            Store->Read = LeaveRead::True;
        }
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
        Outside<GameServicesStandIn>().SignOut();
    }
    if (!named.IsMoveCut) {
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(OwnToken) == 200 && IsAtRest(); }, 30))
            << Store->GemsOf(OwnToken);
        RunFor(3);
        Quit();
        LaunchAndLogIn();
        RunFor(5);
        EXPECT_EQ(Store->All(), std::tuple(200, 60, 25));
        Logged.TakeErrors("500");
        Logged.TakeErrors("API Error");
        Logged.TakeErrors("Request error");
        Logged.TakeErrors("out of range");
        return;
    }
    RunFor(10);
    EXPECT_EQ(Store->All(), std::tuple(180, named.IsMoveCarriedOut ? 60 : 80, 25));
    Quit();
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsOutOfReach = false;
        Store->IsLeaving = false;
    }
    Store->Wipe();
    AnswerTheLoginAfterTheOwn(true);
    const auto logIn = [this] {
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        return RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20);
    };
    // Until the move is settled with the share, it waits to be sent: the device is not at rest.
    const auto expectFresh = [&](int fresh) {
        EXPECT_TRUE(RunUntil([&] { return Store->GemsOf(FreshToken) == fresh; }, 30))
            << Store->GemsOf(FreshToken);
        RunFor(5);
        EXPECT_EQ(Store->GemsOf(FreshToken), fresh);
        Quit();
    };
    // Refused at this start, while a login stands in; given up at the third later one, a day on,
    // and kept in doubt; still refused at two starts six hours apart, it is found lost.
    ASSERT_TRUE(logIn());
    RunFor(5);
    Quit();
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey, "1000");
    ASSERT_TRUE(logIn());
    expectFresh(named.Fresh);
    for (int start = 0; start < BackendApi::UserCredentials::DoubtedLoginStarts; ++start) {
        SCOPED_TRACE(Format("start {0} after the give-up", start + 1));
        if (start == 1)
            Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::DoubtedLoginSinceKey,
                                               "1000");
        ASSERT_TRUE(logIn());
        expectFresh(start == 0 ? named.Fresh : named.Later);
    }
    Logged.TakeErrors("Invalid login-password: keeper-9");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("503");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("Relogin failed");
}

INSTANTIATE_TEST_SUITE_P(
    Clears, NamedSignOutTest,
    testing::Values(NamedSignOutCase{"TheMovesFirstReadFails", LeaveRead::Fails},
                    NamedSignOutCase{"TheMovesFirstReadIsBelowZero", LeaveRead::NegativeOnce},
                    NamedSignOutCase{"TheMovesFirstReadIsZero", LeaveRead::ZeroOnce},
                    NamedSignOutCase{"EveryReadOfTheMoveFails", LeaveRead::FailsWhileLeaving},
                    NamedSignOutCase{"TheMoveCarriedOutUnansweredThenTheBackendLostItsAccounts",
                                     LeaveRead::True, true, true, 0, 20},
                    NamedSignOutCase{"TheMoveNeverReachedThenTheBackendLostItsAccounts",
                                     LeaveRead::True, true, false, 0, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

// Which run of the sign-out after the name the kills end.
enum class SignOutRun { TheSignOut, TheSignInAgain };

class SignOutAfterTheNameKillTest : public LinkedPlayerTest,
                                    public testing::WithParamInterface<SignOutRun> {
protected:
    // The starts after a kill. A kill in the start signed in again finds the share moved at the
    // sign-out before it. A kill after the sign-out's mark was written leaves the player
    // signed out, and the start finishes the sign-out: this device's share of 20 goes along to
    // the own account, spent off the player first; signed in again once the player is linked
    // again, the link hands it back without them, and another platform account moves nothing
    // more. A kill before the mark leaves the player signed in, and the game signs in of its own
    // accord as it did before: the link still hands the player over, and the 20 move once the
    // device signs in to another platform account; or, taken off it already, the link is made for
    // this install's own login, which the 20 went to with the sign-out.
    void ExpectTheShareToMoveOnceWhenLeftForGood() {
        const bool isSignedOut = BackendApi::UserCredentials::IsSignedOutOfPlatform();
        const bool isLinkedAnew = !isSignedOut && !Store->IsLinked(Platform7, SharedToken);
        const bool isTakenAlong =
            GetParam() == SignOutRun::TheSignInAgain || isSignedOut || isLinkedAnew;
        const std::tuple<int, int, int> held =
            isTakenAlong ? std::tuple(200, 60, 25) : std::tuple(180, 80, 25);
        if (GetParam() == SignOutRun::TheSignOut) {
            Offer(Platform7);
            LaunchAndLogIn();
            EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
            RunFor(3);
            EXPECT_EQ(Store->All(), held);
            Quit();
        }
        if (isSignedOut) LinkThePlayerAgain();
        SignIn(Platform7);
        LaunchAndLogIn();
        EXPECT_EQ(Shown(isLinkedAnew ? 200 : isTakenAlong ? 60 : 80), held);
        Quit();
        SignIn(Platform8);
        LaunchAndLogIn();
        EXPECT_EQ(Shown(isTakenAlong ? 25 : 45),
                  isTakenAlong ? std::tuple(200, 60, 25) : std::tuple(180, 80, 45));
        Quit();
    }
};

// As `GivenUpOnItselfTest`'s case that signs out and in again (this device's share of the player
// given up elsewhere is 20), killed after any change of a file that the sign-out makes, or that
// the start signed in again makes, with the backend as it stood then: the share moves once, at the
// sign-out or its finish at the next start, and the player handed back later moves none again.
TEST_P(SignOutAfterTheNameKillTest, AKillAnywhereMovesTheShareOnlyOnceThePlayerIsLeftForGood) {
    ASSERT_NO_FATAL_FAILURE(PlayOnThePlayerGivenUpElsewhere());
    const std::tuple<int, int, int> held{200, 60, 25};
    const bool isSignOutKilled = GetParam() == SignOutRun::TheSignOut;
    if (isSignOutKilled) BeginNoting();
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_EQ(Shown(200), held);
    ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    if (!isSignOutKilled) {
        Quit();
        Offer(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(200), held);
        Quit();
        LinkThePlayerAgain();
        BeginNoting();
        SignIn(Platform7);
        LaunchAndLogIn();
        ASSERT_EQ(Shown(60), held);
        ASSERT_TRUE(RunUntil([] { return IsAtRest(); }, 10));
    }
    RunFor(3);
    const size_t kills = EndNoting();
    for (size_t count = 0; count <= kills; ++count) {
        if (!IsKillOfItsOwn(count)) continue;
        SCOPED_TRACE(KillTrace(count));
        Kill(count);
        ExpectTheShareToMoveOnceWhenLeftForGood();
    }
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(Clears, SignOutAfterTheNameKillTest,
                         testing::Values(SignOutRun::TheSignOut, SignOutRun::TheSignInAgain),
                         [](const testing::TestParamInfo<SignOutRun>& info) {
                             return info.param == SignOutRun::TheSignOut ? "TheSignOut"
                                                                         : "TheSignInAgain";
                         });

std::string ClearName(const testing::TestParamInfo<ClearCase>& info) {
    const ClearCase& clear = info.param;
    return std::string(clear.Way == Holding::HandedOver ? "HandedOver" : "SignedOut") +
           (clear.IsOutOfReach ? "OutOfReach" : "InReach") +
           (clear.IsHeldByAnother ? "HeldByAnother" : "OnlyByTheLink") +
           (clear.HasUnsent ? "Unsent" : "") + (clear.IsForgottenListLost ? "ListLost" : "") +
           (clear.IsKilled ? "Killed" : "") + (clear.IsLoginFilePutBack ? "LoginFilePutBack" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Clears, ClearedProgressTest,
    testing::Values(ClearCase{Holding::HandedOver, false, true, false},
                    ClearCase{Holding::HandedOver, false, true, true},
                    ClearCase{Holding::HandedOver, false, false, false},
                    ClearCase{Holding::HandedOver, false, false, true},
                    ClearCase{Holding::HandedOver, true, true, false},
                    ClearCase{Holding::HandedOver, true, false, false},
                    ClearCase{Holding::SignedOut, false, true, false},
                    ClearCase{Holding::SignedOut, true, true, true},
                    ClearCase{Holding::SignedOut, false, true, false, true},
                    ClearCase{Holding::HandedOver, false, false, true, true},
                    ClearCase{Holding::HandedOver, false, false, true, false, true},
                    ClearCase{Holding::SignedOut, false, true, false, false, true},
                    ClearCase{Holding::HandedOver, false, false, false, false, false, true}),
    ClearName);

std::string NameOf(const testing::TestParamInfo<LeaveCase>& info) {
    static const char* const Ways[] = {"SignOut", "Switch", "Delete"};
    static const char* const Reads[] = {"ReadTrue",         "ReadFails",     "ReadUnreadable",
                                        "ReadWithoutCount", "ReadLowerOnce", "ReadHigherOnce",
                                        "MarkUnread"};
    return std::string(Ways[static_cast<int>(info.param.Way)]) +
           Reads[static_cast<int>(info.param.Read)];
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeavingLinkedPlayerTest,
                         testing::Values(LeaveCase{Leave::SignOut, LeaveRead::True},
                                         LeaveCase{Leave::SignOut, LeaveRead::Fails, false},
                                         LeaveCase{Leave::SignOut, LeaveRead::Unreadable, false},
                                         LeaveCase{Leave::SignOut, LeaveRead::WithoutCount, false},
                                         LeaveCase{Leave::SignOut, LeaveRead::MarkUnread, false},
                                         LeaveCase{Leave::SignOut, LeaveRead::LowerOnce},
                                         LeaveCase{Leave::SignOut, LeaveRead::HigherOnce},
                                         LeaveCase{Leave::Switch, LeaveRead::True},
                                         LeaveCase{Leave::Switch, LeaveRead::Fails, false},
                                         LeaveCase{Leave::Switch, LeaveRead::LowerOnce},
                                         LeaveCase{Leave::Delete, LeaveRead::True},
                                         LeaveCase{Leave::Delete, LeaveRead::Unreadable, false},
                                         LeaveCase{Leave::Delete, LeaveRead::HigherOnce}),
                         NameOf);

// The player keeps this device's progress over the linked player's: the install goes back to its
// own login and never asks that link again, while the backend keeps it. A linked player that no
// login reaches any more would then be out of this device's reach for good: its gems go along to
// the own account first, as at a sign-out. One that a login still reaches keeps its gems, and so
// does one whose balance could not be read, which the link still reaches from the player's other
// devices.
struct DeclineCase {
    const char* Name;
    bool IsMarked;
    LeaveRead Read;
    std::tuple<int, int, int> Held;
};

class DeclinedLinkTest : public LinkedPlayerTest,
                         public testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclinedLinkTest, TheGemsOfAPlayerReachedOnlyByTheLinkGoAlong) {
    const DeclineCase decline = GetParam();
    Store->IsSharedMarked = decline.IsMarked;
    ASSERT_NO_FATAL_FAILURE(PlayTheLinkedPlayer());

    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = true;
        Store->Read = decline.Read;
    }
    ServiceEventBus::Publish(BackendApi::Events::EventProviderLinkDeclined{
        .ProviderAccountType = ProviderAccountType::Google});
    const int own = std::get<0>(decline.Held);
    EXPECT_EQ(Shown(own), decline.Held);
    EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
    EXPECT_EQ(StoredPlatformAccount(), "");
    EXPECT_TRUE(Store->IsLinked(Platform7, SharedToken));

    // The platform signs in by itself at the next start; the declined link is not asked.
    Quit();
    {
        const std::lock_guard lock(Store->Mutex);
        Store->IsLeaving = false;
    }
    SignIn(Platform7);
    LaunchAndLogIn();
    EXPECT_EQ(Shown(own), decline.Held);
    EXPECT_TRUE(RunUntil([] { return IsAtRest(); }, 30));
    RunFor(10);
    EXPECT_EQ(Store->All(), decline.Held);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), own);
    Logged.TakeErrors("500");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, DeclinedLinkTest,
    testing::Values(DeclineCase{"ReachedOnlyByTheLink", true, LeaveRead::True, {240, 0, 25}},
                    DeclineCase{
                        "ReachedOnlyByTheLinkReadLow", true, LeaveRead::LowerOnce, {240, 0, 25}},
                    DeclineCase{"ReachedByALogin", false, LeaveRead::True, {180, 60, 25}},
                    DeclineCase{"ReadFails", true, LeaveRead::Fails, {180, 60, 25}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace LeavingLinkedPlayer
} // namespace
} // namespace Testing
