#include "app/game.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "merge/merge_test_support.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/api_progress_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/model/cloud_save_events.h"
#include "online/online_events.h"
#include "online/online_test.h"
#include "online/replaced_saves.h"
#include "online/settings/backend_api_settings.h"
#include "quests/model/tutorial_events.h"
#include "screens/model/screen_events.h"
#include "screens/windows/notices/cloud_decision_window.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/save_file.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"

#include <chrono>
#include <filesystem>
#include <limits>

#include <sys/stat.h>

namespace Testing {
namespace {

using BackendApi::ApiProgressService;
using BackendApi::ReplacedSaves;
using BackendApi::Events::EventUserAuthorized;

constexpr const char* InstallationDataPath = "/w/api/v1/installationData";
constexpr const char* OldVersionRefusal =
    R"({"Errors": [{"PropertyName": "Progress", "Error": 50}]})";

const WindowSample CloudSaveFound(PopupType::ConfirmWindow, "CloudSaveFound", [] {
    return ApiProgressService::CloudSaveFoundArgs(true, [] {});
});
const WindowSample NewAccount(PopupType::ConfirmWindow, "CloudSaveNewAccount",
                              [] { return ApiProgressService::CloudSaveFoundArgs(false, [] {}); });
const WindowSample CheaterProgressDeleted(PopupType::ConfirmWindow, "CheaterProgressDeleted", [] {
    return ApiProgressService::CheaterProgressDeletedArgs([] {});
});
const WindowSample CloudSaveNewVersion(PopupType::ConfirmWindow, "CloudSaveNewVersion",
                                       [] { return ApiProgressService::NewVersionFoundArgs(); });

struct Sent {
    Json Model;
    Json Progress;
};

class CloudProgressTest : public OnlineTest {
protected:
    // A copy of the progress in play under another user's name, as a replaced save.
    static Shared<PlayerProgressData> SaveOf(const std::string& name) {
        auto save = Make<PlayerProgressData>(GameState::Progress());
        save->UserID = name;
        return save;
    }
    // The progress kept in a folder of replaced saves.
    static Shared<PlayerProgressData> KeptProgress(const std::string& folder) {
        const std::string name = folder.substr(DataPathOf().size());
        return SaveFile<PlayerProgressData>(Files::Combine(name, "progress")).Load();
    }
    static std::string DataPathOf() {
        return Files::Combine(Outside<Application>().DataFolder, "");
    }
    // The files of a folder that a save is made of: none hidden, no folder, nothing half written.
    static List<std::string> SaveFiles(const std::string& folder) {
        return Outside<IFileSystem>().NamesIn(folder).Where([&](const std::string& name) {
            return !name.starts_with('.') && !name.ends_with(".writing") &&
                   !std::filesystem::is_directory(Files::Combine(folder, name));
        });
    }

    CloudProgressTest() {
        Outside<IPreferences>().SetInt("IsBackendFullyEnabledKey", 1);
        AnswerProgress(204, "", 204, "");
        Backend.On(InstallationDataPath, 200, "{}");
    }

    void AnswerProgress(int getStatus, std::string getBody, int postStatus, std::string postBody) {
        Backend.On(ProgressPath, [=](const FakeBackend::Request& request) {
            return request.Method == "GET" ? FakeBackend::Answer{getStatus, getBody}
                                           : FakeBackend::Answer{postStatus, postBody};
        });
    }
    void AnswerSends(int status, std::string body) { AnswerProgress(404, "", status, body); }

    static constexpr const char* LinkPath = "/id/api/v1/provideraccounts";

    // Plays this device's own account, which holds 180 gems; a provider link from now on hands
    // over a player of its own, whose copy holds 60.
    void StartOnOwnAccount() {
        StartAndLogIn();
        ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 180; }, 5));
        AnswerProgress(200, CloudCopy("owner-3", 60, "Location0", 42), 204, "");
    }
    static void SignInToThePlatform() {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        platform.SignIn();
    }

    // The local save with some values changed, as the backend would answer with it.
    static std::string CloudCopy(const std::string& owner, float hardCurrency,
                                 const std::string& activeLocation, int lastCloudSync,
                                 bool forceUpdate = false, const std::string& popupToken = "") {
        Json progress = Json::Parse(ToJsonText(GameState::Progress()));
        progress.Set("OwnerPlayerID", owner);
        progress.Set("HardCurrency", hardCurrency);
        progress.Set("ActiveLocation", activeLocation);
        progress.Set("UserID", "cloud-user");
        Json statistic = Json::Parse(ToJsonText(GameState::Statistic()));
        statistic.Set("LastCloudUnixTime", lastCloudSync);
        Json answer = Json::MakeObject();
        answer.Set("GeneralStatistic", statistic.ToString());
        answer.Set("PlayerProgress", progress.ToString());
        answer.Set("ForceUpdate", forceUpdate);
        answer.Set("PopupToken", popupToken.empty() ? Json() : Json(popupToken));
        return answer.ToString();
    }

    List<Sent> Sends() const {
        List<Sent> sent;
        for (const FakeBackend::Request& request : Backend.RequestsTo(ProgressPath)) {
            if (request.Method != "POST") continue;
            Json model = Json::Parse(request.Body);
            Json progress = Json::Parse(model.At("PlayerProgress").AsString());
            sent.Add({std::move(model), std::move(progress)});
        }
        return sent;
    }
    int SendCount() const { return Sends().Count(); }
    std::string LastSource() const { return Sends().Last().Model.At("Source").AsString(); }

    static Handle<ApiProgressService> Cloud() { return Get::Service<ApiProgressService>(); }
    static bool IsShown(PopupType type) { return GameState::IsShown(type); }
    std::string ConfirmText() { return Play("until-window ConfirmWindow \n tree"); }

    // The merge board bound to the event, and a payment on it as its energy purchase makes one.
    static Handle<MergeStorageService> BindTheBoard() {
        Get::Service<MergeService>()->InitMergeService(Merge::SmallEconomy(), nullptr);
        return Get::Service<MergeStorageService>();
    }
    static void PayOnTheBoard(int gems) {
        ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(
            CurrencyType::Hard, static_cast<float>(gems), "Test", {}));
        Get::Service<MergeStorageService>()->Model()->Energy += 100;
        Get::Service<MergeStorageService>()->SaveAfterPayment(gems);
    }
    // A forced copy of the save as it stands, its gems as they are and its device as given.
    static std::string ForcedCopyOfThisSave(const std::string& deviceId) {
        Json answer = Json::Parse(CloudCopy("keeper-9", 0, "Location0", 1'700'000'000, true));
        Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
        progress.Set("HardCurrency", GameState::Progress().HardCurrency);
        progress.Set("DeviceID", deviceId);
        answer.Set("PlayerProgress", progress.ToString());
        return answer.ToString();
    }

    // The backend answers the next upload with the forced copy that it was given, and then takes
    // the upload of the copy once it is in.
    void TakeTheForcedCopy() {
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return GameState::Progress().UserID == "cloud-user"; }, 10));
        AnswerSends(204, "");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 20));
    }

    void StartAndLogIn() {
        LaunchAndLogIn();
        if (!RunUntil(HasGameLoaded)) throw StateError("The game did not finish loading");
        RunFor(1);
    }
};

TEST_F(CloudProgressTest, ANewInstallKeepsOffTheCloudForItsFirstDay) {
    Outside<IPreferences>().DeleteKey("IsBackendFullyEnabledKey");
    StartAndLogIn();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ServiceEventBus::Publish(BackendApi::Events::EventForceProgressSave{.Source = "Test;"});
    RunFor(BackendApi::BackendApiSettings::SyncProgressTimeout + 70);
    EXPECT_EQ(Backend.CountOf(ProgressPath), 0);
    EXPECT_EQ(RequestsTo(UserAttributesPath, "POST").Count(), 0);
    EXPECT_FALSE(Cloud()->IsAuthorized());
}

TEST_F(CloudProgressTest, ASignUpSendsTheSaveAndTheSaveKeyWhichNoLogShows) {
    StartAndLogIn();
    ASSERT_EQ(SendCount(), 1);
    const Sent first = Sends().First();
    EXPECT_EQ(first.Model.At("Source").AsString(), "EventUserAuthorized;True;False;");
    EXPECT_FALSE(first.Model.At("NeedBackup").AsBool());
    EXPECT_FALSE(first.Model.At("ForceUpdate").AsBool());
    EXPECT_FALSE(first.Model.At("IsBackground").AsBool());
    EXPECT_EQ(first.Progress.At("UserID").AsString(), GameState::Progress().UserID);
    EXPECT_EQ(first.Progress.At("DeviceID").AsString(), GameState::Statistic().DeviceID);
    EXPECT_EQ(first.Model.At("Timestamp").AsInteger(), first.Progress.At("UnixTime").AsInteger());
    EXPECT_EQ(GameState::Statistic().LastCloudSyncUnixTime,
              first.Progress.At("UnixTime").AsInteger());
    EXPECT_GE(Logged.Count("Progress is up to date"), 1);

    const std::string key = SerializationFactory::EncryptionKey();
    ASSERT_EQ(RequestsTo(UserAttributesPath, "POST").Count(), 1);
    const Json attribute = Json::Parse(RequestsTo(UserAttributesPath, "POST")[0].Body);
    EXPECT_EQ(attribute.At("AttributeName").AsString(), "UserProgressEncryptionKey");
    EXPECT_EQ(attribute.At("Value").AsString(), key);

    // A refused request is logged with everything but the key.
    Backend.On(UserAttributesPath, 500, "{}");
    Await(Cloud()->SendProgressEncryptionKeyAsync());
    EXPECT_EQ(RequestsTo(UserAttributesPath, "POST").Count(), 2);
    EXPECT_EQ(Logged.TakeErrors("userAttributes"), 1);
    EXPECT_EQ(Logged.Count(key), 0);
}

TEST_F(CloudProgressTest, TriggersTagTheirUploadsAndTheRoutineWaitsFiveMinutes) {
    StartAndLogIn();
    ASSERT_EQ(SendCount(), 1);
    RunFor(BackendApi::BackendApiSettings::SyncProgressTimeout - 20);
    EXPECT_EQ(SendCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 2; }, 80));
    EXPECT_EQ(LastSource(), "LoadProgressRoutine;");

    struct Case {
        std::function<void()> trigger;
        std::string source;
        bool needBackup;
        bool isBackground;
    };
    const List<Case> cases{
        {[] { Get::Service<ProgressStorageService>()->SaveProgress(true, true, "Quest;"); },
         "EventForceProgressSave;Quest;UpdateSaving;", false, false},
        {[] { ServiceEventBus::Publish(EventIapItemPurchased{}); }, "EventIapItemPurchased;", true,
         false},
        {[] { ViewEventBus::Publish(EventNewStarBonusClaimed{}); }, "EventNewStarBonusClaimed;",
         true, false},
        {[] { ServiceEventBus::Publish(EventTutorialModuleCompleted{}); },
         "EventTutorialModuleCompleted;", false, false},
        {[] { Cloud()->OnApplicationPause(true); }, ApiProgressService::PauseSource, false, true},
    };
    for (const Case& item : cases) {
        const int before = SendCount();
        item.trigger();
        ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5)) << item.source;
        const Sent sent = Sends().Last();
        EXPECT_EQ(sent.Model.At("Source").AsString(), item.source);
        EXPECT_EQ(sent.Model.At("NeedBackup").AsBool(), item.needBackup) << item.source;
        EXPECT_EQ(sent.Model.At("IsBackground").AsBool(), item.isBackground) << item.source;
    }

    // A video on the screen keeps a pause from synchronising.
    Cloud()->SaveDisabled = true;
    // The pause wrote the save at once, with the cloud request that the tutorial left pending.
    RunFor(2);
    EXPECT_EQ(LastSource(), "EventForceProgressSave;EventTutorialModuleCompleted;instantly;");
    const int before = SendCount();
    Cloud()->OnApplicationPause(true);
    RunFor(2);
    EXPECT_EQ(SendCount(), before);
}

// An upload that could not be sent, or that the backend refused, synchronised nothing: the next
// one names the last synchronisation that took place.
TEST_F(CloudProgressTest, AFailedUploadLeavesTheLastSynchronisationTimeAsItWas) {
    StartAndLogIn();
    RunFor(3);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 2; }, 5));
    const int synchronised = GameState::Statistic().LastCloudSyncUnixTime;
    EXPECT_EQ(synchronised, Sends()[1].Model.At("Timestamp").AsInteger());
    EXPECT_GT(synchronised, 0);

    RunFor(3);
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Step();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    RunFor(2);
    EXPECT_EQ(SendCount(), 2);
    EXPECT_EQ(GameState::Statistic().LastCloudSyncUnixTime, synchronised);

    Outside<Application>().Reachability = NetworkReachability::ViaLocalNetwork;
    Step();
    AnswerSends(500, "down");
    RunFor(3);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 3; }, 5));
    RunFor(1);
    EXPECT_EQ(Sends()[2].Model.At("LastUpdateTimestamp").AsInteger(), synchronised);
    EXPECT_EQ(GameState::Statistic().LastCloudSyncUnixTime, synchronised);
    Logged.TakeErrors("");

    AnswerSends(204, "");
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 4; }, 5));
    EXPECT_EQ(Sends()[3].Model.At("LastUpdateTimestamp").AsInteger(), synchronised);
    EXPECT_GT(GameState::Statistic().LastCloudSyncUnixTime, synchronised);
}

TEST_F(CloudProgressTest, APlayerInTheFirstTutorialSynchronisesOnlyWhenSomethingAsks) {
    HasPassedTutorial = false;
    LaunchAndLogIn();
    RunFor(BackendApi::BackendApiSettings::SyncProgressTimeout + 70);
    EXPECT_EQ(SendCount(), 0);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 1; }, 5));
}

TEST_F(CloudProgressTest, TheChoiceShowsTheDevicesProgressAsOfNowAndTheCopyAsItsLastSecond) {
    StartAndLogIn();
    auto cloudCopy = Make<PlayerProgressData>(GameState::Progress());
    cloudCopy->UnixTime = 1'700'000'000;
    // No whole second of play has stamped the device's save yet.
    GameState::Progress().UnixTime = 0;
    Cloud()->ShowChooseSave(Make<GeneralStatistic>(), cloudCopy, "Test;");
    Step();
    ASSERT_TRUE(IsShown(PopupType::ChooseSaveWindow));
    const std::string now = CloudDecisionWindow::TimeText(DateTimeUtils::GetCurrentTime());
    // The short date and clock time of the device's culture, here the American one.
    EXPECT_THAT(now, testing::StartsWith("3/3/25 12:"));
    EXPECT_EQ(CloudDecisionWindow::TimeText(1'700'000'000), "11/14/23 10:13\u00A0PM");
    Play("wait 1 \n expect-text 11/14/23 10:13 \n expect-text " + now);
}

TEST_F(CloudProgressTest, AnUnseenCopyAsksThePlayerAndHoldsLaterExchangesMeanwhile) {
    StartAndLogIn();
    const float localGems = GameState::Progress().HardCurrency;
    AnswerSends(200, CloudCopy("owner-7", 999, "Location0", 1'700'000'000));
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    EXPECT_TRUE(Cloud()->IsProgressSyncing());

    AnswerSends(204, "");
    ServiceEventBus::Publish(EventIapItemPurchased{});
    RunFor(3);
    EXPECT_EQ(SendCount(), 2);

    Play("tap ChooseSaveWindow/UseLocal \n wait 1");
    ASSERT_TRUE(RunUntil([&] { return SendCount() == 4; }, 5));
    const List<Sent> sent = Sends();
    EXPECT_EQ(sent[2].Model.At("Source").AsString(),
              "EventIapItemPurchased;send;not_empty_response;select_progress_popup;"
              "selected_local;");
    EXPECT_TRUE(sent[2].Model.At("ForceUpdate").AsBool());
    EXPECT_EQ(sent[2].Progress.At("OwnerPlayerID").AsString(), "keeper-9");
    EXPECT_EQ(sent[3].Model.At("Source").AsString(), "EventIapItemPurchased;");
    EXPECT_FALSE(Cloud()->IsProgressSyncing());
    EXPECT_EQ(GameState::Progress().HardCurrency, localGems);
}

// The player's answer comes after a provider link moved the backend to another user: the copy
// decided on, or the inn kept, is not forced over that user's copy, which the fetch that waited
// for the decision then brings.
TEST_F(CloudProgressTest, ADecisionMadeAcrossAChangeOfUserUploadsNothingOverTheNewUser) {
    StartAndLogIn();
    for (const char* button : {"UseLocal", "UseCloud"}) {
        SCOPED_TRACE(button);
        AnswerProgress(200, CloudCopy("owner-u1", 777, "Location0", 1'800'000'000), 200,
                       CloudCopy("owner-7", 999, "Location0", 1'700'000'000));
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
        ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
        RunFor(1);
        AnswerProgress(200, CloudCopy("owner-u1", 777, "Location0", 1'800'000'000), 204, "");
        const int before = SendCount();
        Play(std::string("wait 1 \n tap ChooseSaveWindow/") + button);
        EXPECT_THAT(ConfirmText(), testing::HasSubstr("We found the progress"));
        EXPECT_EQ(SendCount(), before);

        Play("tap ConfirmWindow/Yes");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        EXPECT_EQ(GameState::Progress().OwnerPlayerID, "owner-u1");
        ASSERT_EQ(SendCount(), before + 1);
        EXPECT_THAT(LastSource(), testing::EndsWith("has_progress;selected_cloud;"));
        RunFor(1);
    }
}

TEST_F(CloudProgressTest, ACopyMetDuringTheBootWaitsForTheLocation) {
    AnswerSends(200, R"({"GeneralStatistic": "{}", "ForceUpdate": false,
                         "PlayerProgress": "{\"ActiveLocation\": \"Location0\"}"})");
    Launch();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 20));
    EXPECT_TRUE(Get::Service<LocationLoadService>()->IsLocationLoaded());

    // The answer that the window never offers still ends the decision, and changes nothing.
    const int before = SendCount();
    Await(Cloud()->ProcessDecisionResultAsync(CloudDecisionResult::DisableCloudSave,
                                              Make<GeneralStatistic>(), Make<PlayerProgressData>(),
                                              ""));
    EXPECT_FALSE(Cloud()->IsProgressSyncing());
    RunFor(1);
    EXPECT_EQ(SendCount(), before);
}

TEST_F(CloudProgressTest, AForcedCopyReplacesTheGameAndIsThenKnownButNotAnotherCopyOfItsOwner) {
    // The copy's gems are not the backend's: its count holds, read again once the copy is in.
    Coins->Balance = 30;
    StartAndLogIn();
    const auto loaded = Record<EventProgressLoaded>();
    AnswerSends(200, CloudCopy("owner-7", 999, "NoSuchPlace", 1'700'000'000, true));
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::LoadingScreenWindow); }, 5));
    AnswerSends(204, "");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 20));
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_FALSE(IsShown(PopupType::LoadingScreenWindow));
    EXPECT_EQ(loaded->Count(), 1);
    EXPECT_TRUE(RunUntil([] { return GameState::Progress().HardCurrency == 30; }, 5));
    EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
    // The copy's location does not exist, so the game starts in the first one.
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
    EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location0");
    EXPECT_TRUE(HasGameLoaded());
    EXPECT_EQ(LastSource(), "EventIapItemPurchased;send;not_empty_response;selected_cloud;");
    EXPECT_EQ(Sends().Last().Progress.At("UserID").AsString(), "cloud-user");
    Logged.TakeErrors("NoSuchPlace");

    // The same copy again: this device has taken it already and keeps its own.
    AnswerSends(200, CloudCopy("owner-7", 5, "Location0", 1'700'000'000));
    int before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 2; }, 5));
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_THAT(LastSource(), testing::EndsWith("send;not_empty_response;selected_local;"));
    EXPECT_EQ(GameState::Progress().HardCurrency, 30);

    // A copy of another owner with the time stamp last seen: nobody has written since, so this
    // device keeps its own.
    AnswerSends(200, CloudCopy("owner-8", 5, "Location0", 1'700'000'000));
    before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 2; }, 5));
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_THAT(LastSource(), testing::EndsWith("send;not_empty_response;selected_local;"));

    // A copy of the same owner with another time stamp is one that another device sharing the
    // player has sent since: the player chooses, and nothing is written over meanwhile.
    AnswerSends(200, CloudCopy("owner-7", 5, "Location0", 1));
    before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    RunFor(2);
    EXPECT_EQ(SendCount(), before + 1);
    EXPECT_EQ(GameState::Progress().HardCurrency, 30);
}

// The merge board's payments that a copy waits to see stored wait for the board of the device
// that sent it: paid back here, the gems would be doubled across the two devices.
TEST_F(CloudProgressTest, ACopyDoesNotPayBackMergePaymentsWaitingForAnotherDevicesBoard) {
    Coins->Balance = 30;
    StartAndLogIn();
    Map<std::string, std::string>& keys = GameState::Progress().UserKeyValueProperty;
    keys.Set("MergePaymentsSettled", "2");
    keys.Set("MergePaymentsUnstored", "2:40");
    const std::string copy = CloudCopy("owner-7", 30, "Location0", 1'700'000'000, true);
    keys.Remove("MergePaymentsUnstored");
    AnswerSends(200, copy);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().UserID == "cloud-user"; }, 10));
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 20));
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("MergePaymentsSettled"), "2");
    EXPECT_FALSE(GameState::Progress().UserKeyValueProperty.Contains("MergePaymentsUnstored"));

    AnswerSends(204, "");
    Restart();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_EQ(Logged.Count("they are paid back"), 0);
    EXPECT_EQ(GameState::Progress().HardCurrency, 30);
}

// A copy that this device sent while its board had not stored a payment waits for this board: when
// the game ends before the board is written, the next start pays the payment back.
TEST_F(CloudProgressTest, ThisDevicesOwnCopyPaysBackAPaymentItsBoardNeverStored) {
    Coins->Balance = 100;
    StartAndLogIn();
    BindTheBoard()->ToggleSaving(false);
    PayOnTheBoard(5);
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().HardCurrency == 95; }, 5));
    const std::string unstored =
        GameState::Progress().UserKeyValueProperty.GetOr("MergePaymentsUnstored");
    ASSERT_FALSE(unstored.empty());
    AnswerSends(200, ForcedCopyOfThisSave(GameState::Statistic().DeviceID));
    ASSERT_NO_FATAL_FAILURE(TakeTheForcedCopy());
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("MergePaymentsUnstored"), unstored);

    // The board is never written: the game ends first.
    Restart();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_EQ(Logged.Count("they are paid back"), 1);
    EXPECT_TRUE(RunUntil([] { return GameState::Progress().HardCurrency == 100; }, 5));
    Restart();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_EQ(Logged.Count("they are paid back"), 1);
    EXPECT_EQ(GameState::Progress().HardCurrency, 100);
}

// The board's records of payments are numbered as the save played until then numbered them: a copy
// that numbered fewer payments neither pays for them again nor gives their numbers to its own.
TEST_F(CloudProgressTest, ACopyNeitherChargesNorRenumbersTheBoardsRecordsOfTheReplacedSave) {
    Coins->Balance = 100;
    StartAndLogIn();
    BindTheBoard();
    PayOnTheBoard(5);
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().HardCurrency == 95; }, 5));
    // The copy numbered none of them, and comes while the board still holds the last record.
    Map<std::string, std::string>& keys = GameState::Progress().UserKeyValueProperty;
    keys.Remove("MergePaymentsSettled");
    const std::string copy = ForcedCopyOfThisSave("another-device");
    keys.Set("MergePaymentsSettled", "1");
    AnswerSends(200, copy);
    PayOnTheBoard(5);
    ASSERT_EQ(keys.GetOr("MergePaymentsSettled"), "2");
    // The board's next write, which would let the record go, has not come yet.
    Get::Service<MergeStorageService>()->ToggleSaving(false);
    ASSERT_NO_FATAL_FAILURE(TakeTheForcedCopy());
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("MergePaymentsSettled"), "2");
    Get::Service<MergeStorageService>()->ToggleSaving(true);
    PayOnTheBoard(5);
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("MergePaymentsSettled"), "3");
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().HardCurrency == 85; }, 5));

    Restart();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(1);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 0);
    EXPECT_EQ(GameState::Progress().HardCurrency, 85);
}

// A disk with no room for the save, as a nearly full one.
struct NoRoomForTheSave : Host::Disk {
    explicit NoRoomForTheSave(std::string save) : Save(std::move(save)) {}
    void Write(const std::string& path, std::string_view bytes) override {
        if (path.starts_with(Save)) throw StorageError("Cannot write " + path + ": No space left");
        Disk::Write(path, bytes);
    }
    std::string Save;
};

// A gem purchase whose write failed on a full disk is held back until a write holds it. A copy
// sent meanwhile holds its goods and its record: taken, it keeps the record, so the purchase is
// charged once the disk has room, and once only, instead of the goods staying free.
TEST_F(CloudProgressTest, ACopyThatCarriesAPurchaseHeldBackByAFullDiskChargesIt) {
    Coins->Balance = 100;
    StartAndLogIn();
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 100; }, 5));
    Process::Current().Provide<IFileSystem>(
        std::make_shared<NoRoomForTheSave>(DataPath("progress.bin")));
    ASSERT_TRUE(Get::Service<CurrencySystem>()->TryBuyWithGems(
        15, "Test", {}, [] { GameState::Progress().UserKeyValueProperty.Set("Bought", "chest"); }));
    RunFor(1);
    ASSERT_EQ(GameState::Progress().GemPurchases.Count(), 1);
    AnswerSends(200, ForcedCopyOfThisSave(GameState::Statistic().DeviceID));
    ASSERT_NO_FATAL_FAILURE(TakeTheForcedCopy());
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("Bought"), "chest");
    EXPECT_EQ(Coins->Balance, 100);

    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    EXPECT_TRUE(RunUntil([&] { return Coins->Balance == 85; }, 15)) << Coins->Balance;
    Restart();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(3);
    EXPECT_EQ(Coins->Balance, 85);
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr("Bought"), "chest");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 85);
    Logged.TakeErrors("");
}

// A disk that cannot make the folder of a replaced save.
struct NoFolderForReplacedSaves : Host::Disk {
    void CreateFolder(const std::string& path) override {
        if (Contains(path, ReplacedSaves::FolderName)) throw FileError("Permission denied");
        Disk::CreateFolder(path);
    }
};

// The save played now is replaced only once it is kept aside: without a folder for it, the copy
// waits, and the copy is not taken for one already decided on, so the device's save does not go
// up over it.
TEST_F(CloudProgressTest, ASaveThatCannotBeKeptAsideIsNotReplaced) {
    StartAndLogIn();
    const std::string userId = GameState::Progress().UserID.value_or("");
    Process::Current().Provide<IFileSystem>(std::make_shared<NoFolderForReplacedSaves>());
    const std::string copy = CloudCopy("keeper-9", 999, "Location0", 1'700'000'000);
    AnswerSends(200, CloudCopy("keeper-9", 999, "Location0", 1'700'000'000, true));
    int before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 10));
    RunFor(1);
    EXPECT_EQ(Logged.TakeErrors("cannot be kept aside"), 1);
    EXPECT_EQ(GameState::Progress().UserID, userId);
    EXPECT_EQ(SendCount(), before + 1);
    EXPECT_TRUE(HasGameLoaded());
    EXPECT_TRUE(ReplacedSaves::Folders().IsEmpty());

    // Met again unforced, the copy is the player's to choose, and once chosen it is kept aside.
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    AnswerSends(200, copy);
    before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    EXPECT_EQ(SendCount(), before + 1);
    AnswerSends(204, "");
    Play("until-window ChooseSaveWindow \n tap ChooseSaveWindow/UseCloud");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
    Utils::FinishPendingWrites();
    ASSERT_EQ(ReplacedSaves::Folders().Count(), 1);
    EXPECT_EQ(KeptProgress(ReplacedSaves::Folders()[0])->UserID, userId);
}

TEST_F(CloudProgressTest, AChangeOfUserFetchesThatUsersCopy) {
    Coins->Balance = 321;
    StartAndLogIn();
    const auto changed = [] {
        ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
    };
    const std::string fetchTag = "EventUserAuthorized;True;True;force_update_from_cloud;";

    // Nothing in the cloud: the local copy becomes the user's first, sent as the one that wins
    // and owned by the login when it named no owner.
    GameState::Progress().OwnerPlayerID.reset();
    AnswerProgress(404, "", 204, "");
    int before = SendCount();
    changed();
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    EXPECT_GE(Logged.TakeErrors("404"), 1);
    EXPECT_EQ(LastSource(), fetchTag + "selected_local;");
    EXPECT_TRUE(Sends().Last().Model.At("ForceUpdate").AsBool());
    EXPECT_EQ(Sends().Last().Progress.At("OwnerPlayerID").AsString(), "keeper-9");
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    ASSERT_TRUE(RunUntil([] { return !Cloud()->IsProgressSyncing(); }, 5));

    // A user without progress takes this inn's place only when the player says so.
    const std::string oldUser = GameState::Progress().UserID.value_or("");
    AnswerProgress(204, "", 204, "");
    changed();
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("empty or cannot be read"));
    before = SendCount();
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_NE(GameState::Progress().UserID, oldUser);
    EXPECT_THAT(LastSource(), testing::EndsWith("first_upload;selected_cloud;"));

    // A user with progress gets it.
    AnswerProgress(200, CloudCopy("owner-3", 321, "Location0", 42), 204, "");
    changed();
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("We found the progress"));
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_EQ(GameState::Progress().HardCurrency, 321);
    EXPECT_THAT(LastSource(), testing::EndsWith("has_progress;selected_cloud;"));

    // The copy that this device sent last is the inn that it holds: nothing to tell or to load.
    RunFor(2);
    before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    const int synchronised = GameState::Statistic().LastCloudSyncUnixTime;
    ASSERT_GT(synchronised, 0);
    const auto loaded = Record<EventProgressLoaded>();
    AnswerProgress(200, CloudCopy("owner-3", 321, "Location0", synchronised), 204, "");
    before = SendCount();
    changed();
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    EXPECT_THAT(LastSource(), testing::EndsWith("has_progress;selected_local;"));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    EXPECT_TRUE(loaded->IsEmpty());
}

// A device with no inn of its own, shown a copy that it cannot read, does not take the account for
// one without progress: its new inn would go over the player's.
TEST_F(CloudProgressTest, ACopyThatCannotBeReadIsNotReplacedByANewInn) {
    StartAndLogIn();
    GameState::Progress().CompletedTutorModules.Clear();
    const std::string userId = GameState::Progress().UserID.value_or("");
    const auto changed = [] {
        ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
    };
    AnswerProgress(200, R"({"GeneralStatistic": "{}", "PlayerProgress": "{\"Locations\": [garb"})",
                   204, "");
    const int before = SendCount();
    changed();
    RunFor(5);
    EXPECT_EQ(SendCount(), before);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    EXPECT_FALSE(Cloud()->IsProgressSyncing());
    EXPECT_EQ(GameState::Progress().UserID, userId);
    EXPECT_EQ(Logged.TakeErrors("cannot be read"), 1);

    // Read at the next exchange, the player's inn is found.
    AnswerProgress(200, CloudCopy("owner-3", 321, "Location0", 42), 204, "");
    changed();
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("We found the progress"));
}

// Whichever copy the player keeps, the gems shown are the backend's: another device of the player
// may have spent or bought since this one read its count.
TEST_F(CloudProgressTest, AfterEveryDecisionTheGemsAreReadAgain) {
    Coins->Balance = 120;
    StartAndLogIn();
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 120; }, 5));
    int stamp = 1'700'000'000;
    for (const char* button : {"UseLocal", "UseCloud"}) {
        SCOPED_TRACE(button);
        int balance = 0;
        {
            const std::lock_guard lock(Coins->Mutex);
            Coins->Balance -= 30;
            balance = Coins->Balance;
        }
        AnswerSends(200, CloudCopy("owner-5", 999, "Location0", stamp += 600));
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
        AnswerSends(204, "");
        Play(std::string("wait 1 \n tap ChooseSaveWindow/") + button + " \n wait 1");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        EXPECT_TRUE(RunUntil(
            [&] { return GameState::Held(CurrencyType::Hard) == static_cast<float>(balance); }, 5))
            << GameState::Held(CurrencyType::Hard) << " gems, the backend " << balance;
    }
}

// A sale's own upload meets a copy that another device sent, and the player takes the copy: the
// store delivers the sale no more, so the copy holds what it gave (its gems are the backend's to
// count), also after a start, and the gems shown are the backend's.
class SaleBeforeACopyTest
    : public CloudProgressTest,
      public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(SaleBeforeACopyTest, TheCopyTakenHoldsWhatTheSaleGave) {
    const auto [product, member] = GetParam();
    Settings.StoreTestMode = true;
    StartAndLogIn();
    const auto goods = [member] {
        return Json::Parse(ToJsonText(GameState::Progress())).At(member).ToString();
    };
    const std::string before = goods();
    AnswerSends(200, CloudCopy("owner-7", 999, "Location0", 1'700'000'000));
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = product});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 10));
    const std::string bought = goods();
    ASSERT_NE(bought, before) << "nothing was given";
    AnswerSends(204, "");
    Play("wait 1 \n tap ChooseSaveWindow/UseCloud \n wait 1");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    ASSERT_EQ(GameState::Progress().UserID, "cloud-user");
    for (const bool isRestarted : {false, true}) {
        SCOPED_TRACE(isRestarted ? "after a start" : "the copy taken");
        if (isRestarted) Restart();
        EXPECT_EQ(goods(), bought);
        EXPECT_TRUE(RunUntil(
            [&] {
                return GameState::Held(CurrencyType::Hard) == static_cast<float>(Coins->Balance);
            },
            5))
            << GameState::Held(CurrencyType::Hard) << " gems, the backend " << Coins->Balance;
        EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(EachSale, SaleBeforeACopyTest,
                         testing::Values(std::pair("triple_card_gold", "TripleRewardsModels"),
                                         std::pair("starter_bundle", "InventoryItems"),
                                         std::pair("all_harthold_pass", "GPD"),
                                         std::pair("gems_pouch", "HardCurrency")),
                         [](const auto& info) { return std::string(info.param.first); });

// A provider link that hands over a player of its own, while this device's own account holds
// gems, asks which to keep, with both figures. Keeping this device's leaves the linked player's
// copy alone, takes the install back to its own login and does not link that account again until
// the player signs in from the settings (nor at the next start, signed in to the platform account
// again: `DeclinedLinkOverDamagedSettingsTest`, its settings untouched); keeping the linked
// player's takes its copy.
class LinkOverOwnProgressTest : public CloudProgressTest,
                                public testing::WithParamInterface<bool> {};

TEST_P(LinkOverOwnProgressTest, TheLinkAsksWhichToKeep) {
    const bool keepsThisDevice = GetParam();
    Coins->Balance = 180;
    Backend.On(LinkPath, 200, TokenAnswer("tok-shared"));
    ASSERT_NO_FATAL_FAILURE(StartOnOwnAccount());
    const std::string inn = GameState::Progress().UserID.value_or("");
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    const std::string shown = Play("wait 1 \n tree");
    EXPECT_THAT(shown, testing::HasSubstr("already has progress of its own"));
    EXPECT_THAT(shown, testing::HasSubstr("180"));
    EXPECT_THAT(shown, testing::HasSubstr("60"));
    const int logins = Backend.CountOf(TokenPath);
    if (keepsThisDevice) {
        // Back on its own account, whose copy is this inn.
        AnswerProgress(404, "", 204, "");
        const int sends = SendCount();
        Play("tap ChooseSaveWindow/UseLocal \n wait 1");
        ASSERT_TRUE(RunUntil([&] { return SendCount() == sends + 1; }, 5));
        ASSERT_TRUE(RunUntil([] { return !Cloud()->IsProgressSyncing(); }, 5));
        EXPECT_EQ(Backend.CountOf(TokenPath), logins + 1);
        EXPECT_EQ(GameState::Progress().UserID, inn);
        EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "");
        EXPECT_EQ(Outside<IPreferences>().GetString("DeclinedProviderLinkKey"), "1:player-7");
        Logged.TakeErrors("404");
    } else {
        AnswerSends(204, "");
        Play("tap ChooseSaveWindow/UseCloud");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
        EXPECT_EQ(Backend.CountOf(TokenPath), logins);
        EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");
    }
}

INSTANTIATE_TEST_SUITE_P(CloudProgressTest, LinkOverOwnProgressTest, testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "KeepsThisDevice" : "KeepsTheLinkedPlayer";
                         });

// The player kept this device's progress over the linked player's, and the settings file is then
// damaged, or not: the choice is still this device's, and the link is not asked again at the next
// start, though the device is still signed in to that platform account. Every other way of damage
// is the damage table's (`EveryKeptFileDamaged`).
struct SettingsDamage {
    const char* Name;
    std::string (*Spoil)(const std::string& bytes);
};

class DeclinedLinkOverDamagedSettingsTest : public CloudProgressTest,
                                            public testing::WithParamInterface<SettingsDamage> {};

TEST_P(DeclinedLinkOverDamagedSettingsTest, StaysDeclined) {
    Coins->Balance = 180;
    Backend.On(LinkPath, 200, TokenAnswer("tok-shared"));
    ASSERT_NO_FATAL_FAILURE(StartOnOwnAccount());
    const std::string inn = GameState::Progress().UserID.value_or("");
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    AnswerProgress(404, "", 204, "");
    Play("wait 1 \n tap ChooseSaveWindow/UseLocal \n wait 1");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 5));
    ASSERT_EQ(Outside<IPreferences>().GetString("DeclinedProviderLinkKey"), "1:player-7");
    Outside<IPreferences>().Save();
    Logged.TakeErrors("404");

    const int links = Backend.CountOf(LinkPath);
    const std::string settings = DataPath(".harthold/preferences.json");
    Quit([&] {
        Host::Disk().Write(settings, GetParam().Spoil(Host::Disk().Read(settings).value_or("")));
    });
    StartAndLogIn();
    // The device is still signed in to the platform account.
    SignInToThePlatform();
    RunFor(3);
    EXPECT_EQ(Backend.CountOf(LinkPath), links);
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_EQ(GameState::Progress().UserID, inn);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 180);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    CloudProgressTest, DeclinedLinkOverDamagedSettingsTest,
    testing::Values(
        SettingsDamage{"Untouched", [](const std::string& bytes) { return bytes; }},
        SettingsDamage{"Garbled",
                       [](const std::string& bytes) { return FileDamage::Garbled(bytes); }},
        SettingsDamage{"Emptied", [](const std::string&) { return std::string(); }},
        SettingsDamage{"Halved",
                       [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The gems of the install's own account and of the player that a provider link hands over, told
// apart by the token that each request carries.
struct TwoAccountsCoins {
    FakeBackend::Answer Serve(const FakeBackend::Request& request) {
        const std::lock_guard lock(Mutex);
        const bool isLinked = request.Headers.GetOr("Authorization", "") == "Bearer tok-shared";
        if (IsOutOfReach) return {500, ""};
        int& balance = isLinked ? Linked : Own;
        if (request.Method == "POST")
            balance += static_cast<int>(Json::Parse(request.Body).At("Amount").AsInteger());
        return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", balance)};
    }
    std::pair<int, int> Both() {
        const std::lock_guard lock(Mutex);
        return {Own, Linked};
    }

    std::mutex Mutex;
    int Own = 180;
    int Linked = 60;
    std::atomic<bool> IsOutOfReach = false;
};

class LinkedGemsTest : public CloudProgressTest {
protected:
    LinkedGemsTest() {
        Backend.On(CoinsPath,
                   [accounts = Accounts](const auto& request) { return accounts->Serve(request); });
        Backend.On(LinkPath, 200, TokenAnswer("tok-shared"));
    }
    static void Change(float amount, Corvane::Domain::CoinsOperationType operation) {
        Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(CurrencyType::Hard, amount,
                                                                operation, "Shop;Pack;");
    }
    static const BackendApi::CoinsTransactionStorage& Ledger() {
        return *Get::Service<BackendApi::ApiCoinsTransactionsService>()->Storage();
    }
    static std::optional<int> KeptBalanceOf(const std::string& login) {
        for (const BackendApi::LoginBalance& kept : Ledger().Balances())
            if (kept.Login == login) return kept.Coins;
        return std::nullopt;
    }

    const std::shared_ptr<TwoAccountsCoins> Accounts = std::make_shared<TwoAccountsCoins>();
};

// The balance that the ledger keeps for the install's own login is that login's, also while a
// linked player's gems are shown: it is what that login would leave behind if it were given up.
TEST_F(LinkedGemsTest, TheOwnLoginKeepsItsOwnBalanceWhileALinkedPlayersIsShown) {
    StartOnOwnAccount();
    ASSERT_EQ(KeptBalanceOf("keeper-9"), 180);
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    AnswerSends(204, "");
    Play("wait 1 \n tap ChooseSaveWindow/UseCloud");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 5));
    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([&] { return Accounts->Both().second == 50; }, 5));
    EXPECT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 50; }, 5));
    EXPECT_EQ(KeptBalanceOf("keeper-9"), 180);
    EXPECT_EQ(Accounts->Both(), std::pair(180, 50));
}

// The client takes another user's token with the answer that hands it over, a frame before the
// game hears of the change; a change of the gems made in that frame belongs to the account that
// the game was on when it was made, and goes nowhere else. Once the player keeps this device's
// progress, the device shows its own account's gems at once, and what is made from them while
// the install logs in as itself again is that account's: made for the linked player, it would
// wait for a player that the device no longer speaks for.
TEST_F(LinkedGemsTest, AChangeMadeWhileTheUserChangesStaysWithTheAccountItWasMadeFrom) {
    StartOnOwnAccount();
    const auto authorized = Record<EventUserAuthorized>();
    SignInToThePlatform();
    // The link has answered, and the game has not yet heard whom it speaks for.
    ASSERT_TRUE(RunUntil(
        [] { return Outside<IPreferences>().GetString("GoogleAppleIdKey") == "player-7"; }, 5));
    ASSERT_TRUE(authorized->IsEmpty());
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 5));
    EXPECT_EQ(Accounts->Both(), std::pair(180, 60));

    // This device's progress is kept: the install logs in as itself, and each frame until the game
    // hears of it earns a gem.
    AnswerProgress(404, "", 204, "");
    const int before = authorized->Count();
    Play("wait 1 \n tap ChooseSaveWindow/UseLocal");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 150);
    int earned = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (authorized->Count() > before) return true;
            Change(1, Corvane::Domain::CoinsOperationType::Earn);
            ++earned;
            return false;
        },
        5));
    ASSERT_GT(earned, 0);
    const int own = 150 + earned;
    ASSERT_TRUE(RunUntil([&] { return Accounts->Both().first == own; }, 5));
    RunFor(2);
    EXPECT_EQ(Accounts->Both(), std::pair(own, 60));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), own);
    EXPECT_EQ(KeptBalanceOf("keeper-9"), own);
    // Nothing waits for the linked player.
    const std::string linked = BackendApi::ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    EXPECT_FALSE(Ledger().Transactions().Any(
        [&](const BackendApi::CoinsTransaction& t) { return t.Payload.Login == linked; }));
    Logged.TakeErrors("404");
}

// A spend of the linked player's gems made while its question is open, that the backend could
// not take before the player kept this device's progress, still reaches that player: the install
// leaves it only once it has. Until then it shows its own account's gems.
TEST_F(LinkedGemsTest, AChangeForTheLinkedPlayerReachesItBeforeTheDeviceLeavesIt) {
    StartOnOwnAccount();
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 5));
    Accounts->IsOutOfReach = true;
    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    RunFor(1);
    AnswerProgress(404, "", 204, "");
    const int sends = SendCount();
    Play("wait 1 \n tap ChooseSaveWindow/UseLocal");
    // Meanwhile the requests still speak for the linked player: this inn is not sent as its copy.
    ServiceEventBus::Publish(EventIapItemPurchased{});
    RunFor(12);
    EXPECT_EQ(SendCount(), sends);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 180);
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");
    Accounts->IsOutOfReach = false;
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("GoogleAppleIdKey").empty(); }, 15));
    RunFor(3);
    EXPECT_EQ(Accounts->Both(), std::pair(180, 50));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 180);
    EXPECT_TRUE(Ledger().Transactions().IsEmpty()) << ToJsonText(Ledger().Transactions());
    Logged.TakeErrors("500");
    Logged.TakeErrors("404");
}

// Signing out of the platform account while a gem change for its player has not reached it: the
// device leaves that player only once the change has, and then shows its own account's gems.
TEST_F(LinkedGemsTest, ASignOutWaitsForTheLinkedPlayersChangeToReachIt) {
    Backend.On(LinkPath, [](const FakeBackend::Request& request) {
        return FakeBackend::Answer{
            200, TokenAnswer(request.Method == "DELETE" ? "tok-own" : "tok-shared")};
    });
    StartOnOwnAccount();
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    AnswerSends(204, "");
    Play("wait 1 \n tap ChooseSaveWindow/UseCloud");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 5));
    Accounts->IsOutOfReach = true;
    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    RunFor(1);
    Outside<GameServicesStandIn>().SignOut();
    RunFor(12);
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");
    Accounts->IsOutOfReach = false;
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("GoogleAppleIdKey").empty(); }, 15));
    RunFor(3);
    EXPECT_EQ(Accounts->Both(), std::pair(180, 50));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 180);
    Logged.TakeErrors("500");
    Logged.TakeErrors("404");
}

// Signing out of the platform account unlinks the player that it hands over. One that no login
// reaches any more (the install that made it gave its login up, as the mark on it says) is then
// out of every device's reach: its gems come along to the own account, spent there first, and
// once. One that a login still reaches keeps them for that login's device.
class SignOutOfLinkedPlayerTest : public LinkedGemsTest,
                                  public testing::WithParamInterface<bool> {};

TEST_P(SignOutOfLinkedPlayerTest, ThePlayerThatNoLoginReachesGivesItsGemsAlong) {
    const bool isReachedOnlyByLink = GetParam();
    Backend.On(LinkPath, [](const FakeBackend::Request& request) {
        return FakeBackend::Answer{
            200, TokenAnswer(request.Method == "DELETE" ? "tok-own" : "tok-shared")};
    });
    Backend.On(UserAttributesPath, [isReachedOnlyByLink](const FakeBackend::Request& request) {
        const bool isLinked = request.Headers.GetOr("Authorization", "") == "Bearer tok-shared";
        return FakeBackend::Answer{
            200, isLinked && isReachedOnlyByLink
                     ? R"({"Attributes": [{"Key": "GemsReachedOnlyByLink", "Value": "1"}]})"
                     : R"({"Attributes": []})"};
    });
    StartOnOwnAccount();
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    AnswerSends(204, "");
    Play("wait 1 \n tap ChooseSaveWindow/UseCloud");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 5));
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("GoogleAppleIdKey").empty(); }, 15));
    const int held = isReachedOnlyByLink ? 240 : 180;
    ASSERT_TRUE(RunUntil([&] { return GameState::Held(CurrencyType::Hard) == held; }, 10));
    RunFor(3);
    EXPECT_EQ(Accounts->Both(), isReachedOnlyByLink ? std::pair(240, 0) : std::pair(180, 60));
    EXPECT_TRUE(Ledger().Transactions().All([](const BackendApi::CoinsTransaction& transaction) {
        return BackendApi::IsSettled(transaction.Status);
    })) << ToJsonText(Ledger().Transactions());
    Quit();
    StartAndLogIn();
    RunFor(5);
    EXPECT_EQ(Accounts->Both(), isReachedOnlyByLink ? std::pair(240, 0) : std::pair(180, 60));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), held);
    Logged.TakeErrors("404");
}

INSTANTIATE_TEST_SUITE_P(LinkedGemsTest, SignOutOfLinkedPlayerTest, testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "ReachedOnlyByLink" : "ReachedByALogin";
                         });

// A copy holds the record of an earn that the device which made it may not have sent yet: the
// earn is the copy's account's, where the backend knows its id. A link that hands over another
// player while the copy is decided on does not take it there, and nothing of the copy's account
// is sent for that player.
TEST_F(LinkedGemsTest, ACopysEarnTakenWhileALinkHandsOverAnotherPlayerStaysWithTheCopysAccount) {
    StartOnOwnAccount();
    const std::string earn = "5a1d2c3e-0b4f-4e6a-9c7d-1e2f3a4b5c6d";
    Json answer = Json::Parse(CloudCopy("keeper-9", 200, "Location0", 1'700'000'000));
    Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
    progress.Set("GemEarns",
                 Json::Parse(R"([{"Id": ")" + earn + R"(", "Gems": 20, "Source": "Test"}])"));
    answer.Set("PlayerProgress", progress.ToString());
    AnswerSends(200, answer.ToString());
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));

    // The link hands the linked player over while the question is open, and its gems are read.
    AnswerProgress(200, CloudCopy("owner-3", 60, "Location0", 42), 204, "");
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 60; }, 10));
    Play("wait 1 \n tap ChooseSaveWindow/UseCloud");
    ASSERT_TRUE(RunUntil([&] { return GameState::Progress().GemEarns.IsEmpty(); }, 20));
    RunFor(5);
    EXPECT_EQ(Accounts->Both().second, 60);
    for (const BackendApi::CoinsTransaction& transaction : Ledger().Transactions())
        if (transaction.Id == earn) EXPECT_EQ(transaction.Payload.Login, "keeper-9");
    Logged.TakeErrors("404");
}

// The backend's count of the linked player cannot be read when the link answers: the question
// waits for it rather than showing a figure that the player would choose by wrongly.
TEST_F(LinkedGemsTest, TheQuestionWaitsForTheLinkedPlayersGems) {
    StartOnOwnAccount();
    AnswerProgress(200, CloudCopy("owner-3", 45, "Location0", 42), 204, "");
    Accounts->IsOutOfReach = true;
    SignInToThePlatform();
    RunFor(8);
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    Accounts->IsOutOfReach = false;
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 10));
    const std::string shown = Play("wait 1 \n tree");
    EXPECT_THAT(shown, testing::HasSubstr(" 60\""));
    EXPECT_THAT(shown, testing::HasSubstr(" 180\""));
    EXPECT_THAT(shown, testing::Not(testing::HasSubstr(" 45\"")));
    Logged.TakeErrors("500");
}

// The player that the link hands over may have gems and no inn in the cloud, or an inn and no
// gems: either way the device's own gems would be left behind unseen, so the player is asked,
// with each account's gems as the backend counts them. Keeping the linked player's takes its gems
// (and its inn, or a fresh one); keeping this device's takes the own account's.
struct LinkedPlayerCase {
    const char* Name;
    int ProgressStatus;
    bool HasCopy;
    int LinkedGems;
    bool KeepsLinked;
    const char* Description;
};

class LinkedPlayerWithoutAnInnTest : public LinkedGemsTest,
                                     public testing::WithParamInterface<LinkedPlayerCase> {};

TEST_P(LinkedPlayerWithoutAnInnTest, TheLinkAsksWhichToKeepWithBothAccountsGems) {
    const LinkedPlayerCase& c = GetParam();
    Accounts->Linked = c.LinkedGems;
    StartOnOwnAccount();
    const std::string inn = GameState::Progress().UserID.value_or("");
    // A copy's own figure may lag behind the backend's count.
    AnswerProgress(c.ProgressStatus, c.HasCopy ? CloudCopy("owner-3", 45, "Location0", 42) : "",
                   204, "");
    SignInToThePlatform();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    const std::string shown = Play("wait 1 \n tree");
    const auto line = [&](const std::string& side) {
        for (const std::string& text : Split(shown, '\n'))
            if (text.find("ChooseSaveWindow/Panel/Content/" + side + "/Progress") !=
                std::string::npos)
                return text;
        return std::string();
    };
    EXPECT_THAT(line("Local"), testing::HasSubstr("180\""));
    EXPECT_THAT(line("Cloud"), testing::HasSubstr(Format(" {0}\"", c.LinkedGems)));
    EXPECT_THAT(shown, testing::HasSubstr(c.Description));
    if (c.KeepsLinked) {
        Play("tap ChooseSaveWindow/UseCloud");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        EXPECT_NE(GameState::Progress().UserID, inn);
        EXPECT_TRUE(RunUntil(
            [&] { return GameState::Held(CurrencyType::Hard) == static_cast<float>(c.LinkedGems); },
            5));
    } else {
        AnswerProgress(404, "", 204, "");
        Play("tap ChooseSaveWindow/UseLocal");
        ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 180; }, 10));
        EXPECT_EQ(GameState::Progress().UserID, inn);
    }
    RunFor(2);
    EXPECT_EQ(Accounts->Both(), std::pair(180, c.LinkedGems));
    Logged.TakeErrors("404");
}

INSTANTIATE_TEST_SUITE_P(
    LinkedGemsTest, LinkedPlayerWithoutAnInnTest,
    testing::Values(
        LinkedPlayerCase{"GemsAndNoCopy", 404, false, 60, true, "no inn in the cloud yet"},
        LinkedPlayerCase{"GemsAndNoCopyKeptOwn", 404, false, 60, false, "no inn in the cloud yet"},
        LinkedPlayerCase{"GemsAndAnEmptyAnswer", 204, false, 60, true, "no inn in the cloud yet"},
        LinkedPlayerCase{"ACopyAndNoGems", 200, true, 0, true, "already has progress of its own"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A login that the backend had lost comes back, or an upload never landed: the copy fetched for
// the user is an older one of the inn in play, which has gone on since. Only the player may take
// that play away; a copy of another inn, or a newer one of this, is still told and taken.
TEST_F(CloudProgressTest, AChangeOfUserOffersAnOlderCopyOfThisInnInsteadOfForcingIt) {
    StartAndLogIn();
    const auto changed = [] {
        ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
    };
    struct Case {
        const char* Name;
        bool IsThisInn;
        int SecondsAfterLastSync;
        bool IsAsked;
    };
    const Case cases[] = {
        {"older copy of this inn", true, -600, true},
        {"older copy of another inn", false, -600, false},
        {"newer copy of this inn", true, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerSends(204, "");
        int before = SendCount();
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
        const int synchronised = GameState::Statistic().LastCloudSyncUnixTime;
        ASSERT_GT(synchronised, 600);
        const std::string inn = GameState::Progress().UserID.value_or("");
        const float gems = GameState::Progress().HardCurrency;
        const int replaced = ReplacedSaves::Folders().Count();

        Json answer =
            Json::Parse(CloudCopy(GameState::Progress().OwnerPlayerID.value_or(""), gems + 50,
                                  "Location0", synchronised + c.SecondsAfterLastSync));
        Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
        progress.Set("UserID", c.IsThisInn ? inn : "another-inn");
        answer.Set("PlayerProgress", progress.ToString());
        AnswerProgress(200, answer.ToString(), 204, "");
        changed();
        if (c.IsAsked) {
            ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::ChooseSaveWindow); }, 5));
            EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
            before = SendCount();
            Play("wait 1 \n tap ChooseSaveWindow/UseLocal \n wait 1");
            ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
            EXPECT_THAT(LastSource(),
                        testing::EndsWith("has_progress;select_progress_popup;selected_local;"));
            EXPECT_EQ(GameState::Progress().HardCurrency, gems);
        } else {
            EXPECT_THAT(ConfirmText(), testing::HasSubstr("We found the progress"));
            Play("tap ConfirmWindow/Yes");
            ASSERT_TRUE(
                RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        }
        ASSERT_TRUE(RunUntil([] { return !Cloud()->IsProgressSyncing(); }, 5));
        RunFor(1);
        Utils::FinishPendingWrites();
        EXPECT_EQ(ReplacedSaves::Folders().Count(), replaced + (c.IsAsked ? 0 : 1));
    }
}

// A login refused for a while holds again, and the copy fetched for it is one that this device
// sent itself before the inn went on here, under the account that stood in: everything it holds
// the inn in play holds too, and whatever was bought since would be lost with the player's
// choice. The inn is kept without a question, and sent as the one that wins.
// Also when the device's clock was set back before its last upload, so that the inn in play
// carries an older stamp than the copy it went on from; and when the settings were damaged before
// the copy came, at the next start: the stamps of the copies sent are kept apart from them. So too
// when the copy comes as the answer to an upload, with no fetch before it: the login that stood in
// took the uploads meanwhile, and the one that holds again refuses an upload whose clock was set
// back behind the copy that it holds.
struct EarlierOwnCopy {
    const char* Name;
    bool IsClockSetBack = false;
    bool IsSettingsDamaged = false;
    bool IsAnswerToAnUpload = false;
};

class EarlierOwnCopyTest : public CloudProgressTest,
                           public testing::WithParamInterface<EarlierOwnCopy> {};

TEST_P(EarlierOwnCopyTest, AnEarlierCopyThatThisDeviceSentOfTheInnInPlayIsNotOffered) {
    const bool isClockSetBack = GetParam().IsClockSetBack;
    StartAndLogIn();
    AnswerSends(204, "");
    int before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    const int sentEarlier = GameState::Statistic().LastCloudSyncUnixTime;
    if (isClockSetBack) SetUtcNow(DateTime::UtcNow() - TimeSpan::FromHours(40));
    RunFor(2);
    before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    if (isClockSetBack)
        ASSERT_LT(GameState::Statistic().LastCloudSyncUnixTime, sentEarlier);
    else
        ASSERT_GT(GameState::Statistic().LastCloudSyncUnixTime, sentEarlier);

    Json answer =
        Json::Parse(CloudCopy(GameState::Progress().OwnerPlayerID.value_or(""),
                              GameState::Progress().HardCurrency + 50, "Location0", sentEarlier));
    Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
    progress.Set("UserID", GameState::Progress().UserID.value_or(""));
    answer.Set("PlayerProgress", progress.ToString());
    const float gems = GameState::Progress().HardCurrency;
    const int replaced = ReplacedSaves::Folders().Count();
    if (GetParam().IsSettingsDamaged) {
        Utils::FinishPendingWrites();
        Outside<IPreferences>().Save();
        const std::string settings = DataPath(".harthold/preferences.json");
        Quit([&] {
            Host::Disk().Write(settings,
                               FileDamage::Garbled(Host::Disk().Read(settings).value_or("")));
        });
        // Past the inn's first day, after which the cloud copy is taken part in again without
        // the settings that said so.
        Pass(TimeSpan::FromHours(isClockSetBack ? 66 : 25));
        StartAndLogIn();
        Logged.TakeErrors("");
    }
    const auto loaded = Record<EventProgressLoaded>();
    if (GetParam().IsAnswerToAnUpload) {
        // The first upload is answered with the copy; the one that the decision sends is taken.
        const auto isAnswered = std::make_shared<bool>(false);
        Backend.On(ProgressPath,
                   [isAnswered, copy = answer.ToString()](const FakeBackend::Request& request) {
                       if (request.Method == "GET") return FakeBackend::Answer{404, ""};
                       if (std::exchange(*isAnswered, true)) return FakeBackend::Answer{204, ""};
                       return FakeBackend::Answer{200, copy};
                   });
        before = SendCount();
        ServiceEventBus::Publish(EventIapItemPurchased{});
        const bool isKept = RunUntil([&] { return SendCount() == before + 2; }, 5);
        ASSERT_FALSE(IsShown(PopupType::ChooseSaveWindow));
        ASSERT_TRUE(isKept);
        EXPECT_THAT(LastSource(), testing::EndsWith("not_empty_response;selected_local;"));
    } else {
        AnswerProgress(200, answer.ToString(), 204, "");
        before = SendCount();
        ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
        ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
        EXPECT_THAT(LastSource(), testing::EndsWith("has_progress;selected_local;"));
    }
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    ASSERT_TRUE(RunUntil([] { return !Cloud()->IsProgressSyncing(); }, 5));
    EXPECT_TRUE(loaded->IsEmpty());
    EXPECT_EQ(GameState::Progress().HardCurrency, gems);
    Utils::FinishPendingWrites();
    EXPECT_EQ(ReplacedSaves::Folders().Count(), replaced);
}

INSTANTIATE_TEST_SUITE_P(
    CloudProgressTest, EarlierOwnCopyTest,
    testing::Values(EarlierOwnCopy{"ClockRight"}, EarlierOwnCopy{"ClockSetBack", true},
                    EarlierOwnCopy{"ClockRightSettingsDamaged", false, true},
                    EarlierOwnCopy{"ClockSetBackSettingsDamaged", true, true},
                    EarlierOwnCopy{"AnswerToAnUpload", false, false, true},
                    EarlierOwnCopy{"AnswerToAnUploadClockSetBack", true, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CloudProgressTest, ACheatersWipedCopyStartsANewSaveAfterTheWindow) {
    StartAndLogIn();
    const std::string oldUser = GameState::Progress().UserID.value_or("");
    AnswerSends(200, CloudCopy("owner-7", 0, "", 5, false, "CheaterProgressDeleted"));
    ServiceEventBus::Publish(EventIapItemPurchased{});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("broke the rules"));
    AnswerSends(204, "");
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_NE(GameState::Progress().UserID, oldUser);
    EXPECT_NE(GameState::Progress().UserID, "cloud-user");
    EXPECT_THAT(LastSource(), testing::EndsWith("send;not_empty_response;selected_cloud;"));
}

// The notices that lead to the cloud copy tell, they do not ask: the back key takes the copy as
// the button does, and a notice that another confirmation pushed aside comes back after it.
TEST_F(CloudProgressTest, ACloudNoticeEndsInItsDecisionWhateverClosesIt) {
    Coins->Balance = 321;
    StartAndLogIn();
    AnswerProgress(200, CloudCopy("owner-3", 321, "Location0", 42), 204, "");
    ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("We found the progress"));
    Play("back");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_EQ(GameState::Progress().HardCurrency, 321);
    EXPECT_THAT(LastSource(), testing::EndsWith("has_progress;selected_cloud;"));

    const std::string oldUser = GameState::Progress().UserID.value_or("");
    AnswerSends(200, CloudCopy("owner-7", 0, "", 5, false, "CheaterProgressDeleted"));
    ServiceEventBus::Publish(EventIapItemPurchased{});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("broke the rules"));
    AnswerSends(204, "");
    bool otherConfirmed = false;
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Description = "Another question",
                          .YesButtonText = "Yes",
                          .ConfirmAction = {this, [&] { otherConfirmed = true; }}});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("Another question"));
    Play("tap ConfirmWindow/Yes");
    EXPECT_TRUE(otherConfirmed);
    RunFor(2);
    EXPECT_TRUE(Cloud()->IsProgressSyncing());
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("broke the rules"));
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_NE(GameState::Progress().UserID, oldUser);
    EXPECT_THAT(LastSource(), testing::EndsWith("send;not_empty_response;selected_cloud;"));
}

// A backend that forces a copy with no inn in it (lost, garbled or emptied) does not get to wipe
// the device's: the player is asked, and the back key keeps the inn, which goes up as the winner.
TEST_F(CloudProgressTest, AForcedCopyWithNoInnReplacesTheDevicesOnlyWhenThePlayerSaysSo) {
    StartAndLogIn();
    Json noLocations = Json::Parse(CloudCopy("owner-7", 999, "Location0", 5, true));
    Json emptied = Json::Parse(noLocations.At("PlayerProgress").AsString());
    emptied.Set("Locations", Json::MakeObject());
    noLocations.Set("PlayerProgress", emptied.ToString());
    const List<std::string> answers{
        R"({"GeneralStatistic": null, "PlayerProgress": null, "ForceUpdate": true})",
        R"({"GeneralStatistic": "{}", "PlayerProgress": "{}", "ForceUpdate": true})",
        R"({"GeneralStatistic": "{}", "PlayerProgress": "{\"Locations\": [garbled", "ForceUpdate": true})",
        noLocations.ToString(),
    };
    const std::string userId = GameState::Progress().UserID.value_or("");
    const float gems = GameState::Progress().HardCurrency;
    const float coins = GameState::Progress().Locations.At("Location0")->SoftCurrency;
    for (const std::string& answer : answers) {
        AnswerSends(200, answer);
        ServiceEventBus::Publish(EventIapItemPurchased{});
        EXPECT_THAT(ConfirmText(), testing::HasSubstr("empty or cannot be read")) << answer;
        AnswerSends(204, "");
        const int before = SendCount();
        Play("back");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing(); }, 5)) << answer;
        ASSERT_EQ(SendCount(), before + 1) << answer;
        const Sent kept = Sends().Last();
        EXPECT_THAT(kept.Model.At("Source").AsString(), testing::EndsWith("selected_local;"));
        EXPECT_TRUE(kept.Model.At("ForceUpdate").AsBool());
        EXPECT_EQ(kept.Progress.At("UserID").AsString(), userId);
        EXPECT_EQ(GameState::Progress().UserID, userId);
        EXPECT_EQ(GameState::Progress().HardCurrency, gems);
        EXPECT_EQ(GameState::Progress().Locations.At("Location0")->SoftCurrency, coins);
        EXPECT_FALSE(GameState::Progress().CompletedTutorModules.IsEmpty());
        Logged.TakeErrors("");
    }

    // Starting afresh is the player's choice, and the inn given up is kept aside.
    AnswerSends(200, answers[1]);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("Start afresh"));
    AnswerSends(204, "");
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    EXPECT_NE(GameState::Progress().UserID, userId);
    Utils::FinishPendingWrites();
    ASSERT_EQ(ReplacedSaves::Folders().Count(), 1);
    const auto replaced = KeptProgress(ReplacedSaves::Folders()[0]);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->UserID, userId);
    EXPECT_EQ(replaced->HardCurrency, gems);
}

// A copy that replaces the save keeps it aside whole, with every file that the progress is made of;
// a second copy, forced or taken, keeps the first one's save too, so the inn that the player had
// before either is still there.
TEST_F(CloudProgressTest, EachReplacedSaveIsKeptWholeAndALaterOneKeepsTheEarlier) {
    StartAndLogIn();
    // A change of the gems that the backend has not settled, as the ledger keeps it.
    {
        const std::lock_guard lock(Coins->Mutex);
        for (int i = 0; i < 20; ++i) Coins->ChangeAnswers.GetOrAdd(25).Add({500, "down"});
    }
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, 25, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    Utils::FinishPendingWrites();
    const std::string userId = GameState::Progress().UserID.value_or("");
    const List<std::string> files = SaveFiles(DataPath(""));
    for (const char* name : {"progress.bin", "generalStatistic.bin", "coins_transactions.dat"})
        EXPECT_TRUE(files.Contains(name)) << name;

    const auto replace = [&](int stamp) {
        AnswerSends(200, CloudCopy("owner-7", 999, "Location0", stamp, true));
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::LoadingScreenWindow); }, 5));
        AnswerSends(204, "");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        Utils::FinishPendingWrites();
    };
    replace(1'700'000'000);
    EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
    replace(1'700'000'600);
    const List<std::string> kept = ReplacedSaves::Folders();
    ASSERT_EQ(kept.Count(), 2);
    EXPECT_EQ(SaveFiles(kept[0]), files);
    EXPECT_EQ(KeptProgress(kept[0])->UserID, userId);
    const std::optional<std::string> ledger =
        Files::Read(Files::Combine(kept[0], "coins_transactions.dat"));
    ASSERT_TRUE(ledger);
    EXPECT_THAT(SerializationFactory::Encoder()->Decrypt(*ledger),
                testing::HasSubstr(R"("Coins": 25,)"));
    EXPECT_EQ(KeptProgress(kept[1])->UserID, "cloud-user");
    RunFor(2);
    Logged.TakeErrors("");
}

// A kill while the save played now is kept aside, after any change of a file, leaves no kept save
// or a whole one: never a folder among the kept ones that holds only part of the save.
TEST_F(CloudProgressTest, AKillWhileTheSaveIsKeptAsideLeavesNoPartOfIt) {
    StartAndLogIn();
    // A folder made for a save is not among the kept ones until it is filled; the next one made
    // takes the place of one left unfilled.
    const std::string root = DataPath(ReplacedSaves::FolderName);
    Files::Write(Files::Combine(ReplacedSaves::MakeFolder(), "progress.bin"), "part of a save");
    EXPECT_TRUE(ReplacedSaves::Folders().IsEmpty());
    ReplacedSaves::MakeFolder();
    EXPECT_EQ(Outside<IFileSystem>().NamesIn(root).Count(), 1);
    std::filesystem::remove_all(root);
    Utils::FinishPendingWrites();
    const List<std::string> files = SaveFiles(DataPath(""));
    const FolderAtStep folder(DataPath(""));
    const auto disk = std::make_shared<NotingDisk>();
    Process::Current().Provide<IFileSystem>(disk);
    AnswerSends(200, CloudCopy("owner-7", 999, "Location0", 1'700'000'000, true));
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::LoadingScreenWindow); }, 5));
    AnswerSends(204, "");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    Utils::FinishPendingWrites();
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    const std::vector<NotingDisk::Step> steps = disk->Steps();
    ASSERT_EQ(ReplacedSaves::Folders().Count(), 1);

    int whole = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        folder.PutBack(steps, count);
        const List<std::string> kept = ReplacedSaves::Folders();
        for (const std::string& one : kept) {
            // The put-back leaves the folders that the steps made, but not their files.
            if (SaveFiles(one).IsEmpty()) continue;
            EXPECT_EQ(SaveFiles(one), files) << "after " << count << " of " << steps.size();
        }
        whole += kept.Count();
    }
    EXPECT_GT(whole, 0);
    RunFor(2);
    Logged.TakeErrors("");
}

// Something that is no folder where the replaced saves are kept (a file, a pipe, a link to a
// device) is set aside as any damaged file is, so that a copy the player takes still replaces the
// save rather than failing at every exchange for good.
TEST_F(CloudProgressTest, AFileInThePlaceOfTheReplacedSavesFolderIsSetAside) {
    StartAndLogIn();
    const std::string userId = GameState::Progress().UserID.value_or("");
    const std::string folder = DataPath(ReplacedSaves::FolderName);
    const struct {
        const char* Name;
        std::function<void()> Spoil;
    } cases[] = {
        {"a file", [&] { Host::Disk().Write(folder, "not a folder"); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(folder.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", folder); }},
    };
    int stamp = 1'700'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(folder + ".unreadable");
        c.Spoil();
        const std::string replaced = GameState::Progress().UserID.value_or("");
        AnswerSends(200, CloudCopy("owner-7", 999, "Location0", stamp += 600, true));
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::LoadingScreenWindow); }, 5));
        AnswerSends(204, "");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        Utils::FinishPendingWrites();
        EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
        EXPECT_EQ(Logged.TakeErrors("cannot be kept aside"), 0);
        EXPECT_EQ(Logged.TakeErrors("is no folder"), 1);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::symlink_status(folder + ".unreadable")));
        const List<std::string> kept = ReplacedSaves::Folders();
        ASSERT_EQ(kept.Count(), 1);
        EXPECT_EQ(KeptProgress(kept[0])->UserID, replaced);
    }
    EXPECT_FALSE(userId.empty());
    RunFor(2);
    Logged.TakeErrors("");
}

// Past a few, the oldest kept save goes, but not the one that has come further than the save that
// replaced them all.
TEST_F(CloudProgressTest, TheOldestReplacedSavesGoButNotTheFurthest) {
    Launch();
    const auto progress = [](const std::string& name, int prestige) {
        auto save = Make<PlayerProgressData>(GameState::Progress());
        save->UserID = name;
        save->PrestigeLevel = prestige;
        return save;
    };
    const auto kept = [] {
        return ReplacedSaves::Folders().Select(
            [](const std::string& folder) { return KeptProgress(folder)->UserID.value_or(""); });
    };
    // The player's inn, then fresh games, each replaced by a copy with a little more.
    ReplacedSaves::Keep(progress("inn", 5), *progress("", 1));
    for (int i = 1; i <= ReplacedSaves::MostKept + 1; ++i)
        ReplacedSaves::Keep(progress(ToText(i), 0), *progress("", 1));
    EXPECT_EQ(kept(), (List<std::string>{"inn", "2", "3", "4", "5", "6"}));

    // Once the save played now has come further, the oldest goes as any other.
    ReplacedSaves::Keep(progress("7", 0), *progress("", 9));
    EXPECT_EQ(kept(), (List<std::string>{"3", "4", "5", "6", "7"}));
}

// A kept save damaged in its folder (its progress garbled, emptied, or a file, a pipe or a link to
// /dev/zero in the folder's place) stops no later replacement: the save replaced is kept whole, and
// the damaged one counts for none, going first once past the limit.
TEST_F(CloudProgressTest, AKeptSaveDamagedStopsNoLaterReplacement) {
    Launch();
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Spoil;
        // A progress that cannot be read is told of in the log.
        int FailedLoads = 0;
    } cases[] = {
        {"its progress garbled",
         [](const std::string& folder) {
             Host::Disk().Write(Files::Combine(folder, "progress.bin"), "\x5A garbage");
         },
         1},
        {"its progress emptied",
         [](const std::string& folder) {
             Host::Disk().Write(Files::Combine(folder, "progress.bin"), "");
         },
         1},
        {"a file in its place",
         [](const std::string& folder) {
             std::filesystem::remove_all(folder);
             Host::Disk().Write(folder, "not a folder");
         }},
        {"a pipe in its place",
         [](const std::string& folder) {
             std::filesystem::remove_all(folder);
             ASSERT_EQ(mkfifo(folder.c_str(), 0600), 0);
         }},
        {"a link to /dev/zero in its place",
         [](const std::string& folder) {
             std::filesystem::remove_all(folder);
             std::filesystem::create_symlink("/dev/zero", folder);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(DataPath(ReplacedSaves::FolderName));
        ReplacedSaves::Keep(SaveOf("damaged"), *SaveOf(""));
        c.Spoil(ReplacedSaves::Folders()[0]);
        for (int i = 1; i <= ReplacedSaves::MostKept; ++i)
            EXPECT_NO_THROW(ReplacedSaves::Keep(SaveOf(ToText(i)), *SaveOf("")));
        const List<std::string> kept = ReplacedSaves::Folders();
        EXPECT_EQ(kept.Count(), ReplacedSaves::MostKept);
        for (int i = 0; i < kept.Count(); ++i) {
            const Shared<PlayerProgressData> one = KeptProgress(kept[i]);
            ASSERT_TRUE(one) << kept[i];
            EXPECT_EQ(one->UserID, ToText(i + 1));
        }
        EXPECT_EQ(Logged.TakeErrors("Load FAILED"), c.FailedLoads);
    }
}

// A disk that has no room for the copies of the replaced saves.
struct NoRoomForReplacedSaves : Host::Disk {
    void Write(const std::string& path, std::string_view bytes) override {
        if (Contains(path, ReplacedSaves::FolderName)) throw FileError("No space left on device");
        Disk::Write(path, bytes);
    }
};

// A replaced save that could not be kept whole, as on a full disk, drops none kept before it; the
// next one kept whole brings them back to the limit.
TEST_F(CloudProgressTest, AReplacedSaveNotKeptWholeDropsNoEarlierOne) {
    Launch();
    const auto kept = [] {
        return ReplacedSaves::Folders()
            .Where([](const std::string& folder) { return KeptProgress(folder) != nullptr; })
            .Select([](const std::string& folder) {
                return KeptProgress(folder)->UserID.value_or("");
            });
    };
    for (int i = 1; i <= ReplacedSaves::MostKept; ++i)
        ReplacedSaves::Keep(SaveOf(ToText(i)), *SaveOf(""));
    Process::Current().Provide<IFileSystem>(std::make_shared<NoRoomForReplacedSaves>());
    ReplacedSaves::Keep(SaveOf("lost"), *SaveOf(""));
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    EXPECT_GE(Logged.TakeErrors("not kept whole"), 1);
    Logged.TakeErrors("");
    EXPECT_EQ(kept(), (List<std::string>{"1", "2", "3", "4", "5"}));

    ReplacedSaves::Keep(SaveOf("6"), *SaveOf(""));
    EXPECT_EQ(ReplacedSaves::Folders().Count(), ReplacedSaves::MostKept);
    EXPECT_EQ(kept(), (List<std::string>{"3", "4", "5", "6"}));
}

// This build would drop what it does not know of a newer format: it says that an update is needed
// and leaves both copies as they are, also when the backend forces the copy or hands it over.
TEST_F(CloudProgressTest, ACopyFromANewerVersionIsNeitherAppliedNorWrittenOver) {
    StartAndLogIn();
    Json answer = Json::Parse(CloudCopy("owner-7", 999, "Location0", 5, true));
    Json newer = Json::Parse(answer.At("PlayerProgress").AsString());
    newer.Set("SaveVersion", 999);
    newer.Set("AddedByANewerVersion", true);
    answer.Set("PlayerProgress", newer.ToString());
    const float gems = GameState::Progress().HardCurrency;
    const std::string userId = GameState::Progress().UserID.value_or("");
    struct Case {
        const char* Name;
        std::function<void()> Trigger;
    };
    const List<Case> cases{
        {"forced on an upload", [] { ServiceEventBus::Publish(EventIapItemPurchased{}); }},
        {"fetched for a new user",
         [] {
             ServiceEventBus::Publish(
                 EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
         }},
    };
    for (const Case& item : cases) {
        AnswerProgress(200, answer.ToString(), 200, answer.ToString());
        item.Trigger();
        EXPECT_THAT(ConfirmText(), testing::HasSubstr("Update the game")) << item.Name;
        Play("tap ConfirmWindow/Yes");
        EXPECT_TRUE(Cloud()->IsOldVersion());
        EXPECT_FALSE(Cloud()->IsProgressSyncing());
        EXPECT_EQ(Logged.TakeErrors("save version 999"), 1) << item.Name;
        const int requests = Backend.CountOf(ProgressPath);
        ServiceEventBus::Publish(EventIapItemPurchased{});
        RunFor(3);
        EXPECT_EQ(Backend.CountOf(ProgressPath), requests) << item.Name;
        EXPECT_EQ(GameState::Progress().HardCurrency, gems);
        EXPECT_EQ(GameState::Progress().UserID, userId);
        EXPECT_EQ(GameState::Progress().SaveVersion, 1);
    }
}

// A copy's balances are bounded as the save's own are: no gems beyond what the backend can count,
// none below 0, and no coins that are not a number.
TEST_F(CloudProgressTest, ACopysBalancesAreBoundedAsTheSavesOwn) {
    StartAndLogIn();
    // The backend's balance, read again once a copy is in, would replace the copy's gems.
    Coins->BalanceStatus = 500;
    struct Case {
        double Gems;
        double Coins;
        float KeptGems;
        float KeptCoins;
    };
    const List<Case> cases{
        {1e300, 1e300, ProgressValidationService::MaxHardCurrency,
         std::numeric_limits<float>::max()},
        {-5000, -1, 0, 0},
        {120, 3391, 120, 3391},
    };
    int owner = 0;
    for (const Case& item : cases) {
        ++owner;
        Json answer =
            Json::Parse(CloudCopy(Format("owner-{0}", owner), 0, "Location0", 100 + owner, true));
        Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
        progress.Set("HardCurrency", item.Gems);
        Json location = progress.At("Locations").At("Location0");
        location.Set("SoftCurrency", item.Coins);
        Json locations = progress.At("Locations");
        locations.Set("Location0", location);
        progress.Set("Locations", locations);
        answer.Set("PlayerProgress", progress.ToString());
        AnswerSends(200, answer.ToString());
        ServiceEventBus::Publish(EventIapItemPurchased{});
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::LoadingScreenWindow); }, 5));
        AnswerSends(204, "");
        ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
        EXPECT_EQ(GameState::Progress().HardCurrency, item.KeptGems) << item.Gems;
        EXPECT_EQ(GameState::Progress().Locations.At("Location0")->SoftCurrency, item.KeptCoins)
            << item.Coins;
        const Json sent = Sends().Last().Progress;
        EXPECT_EQ(sent.At("HardCurrency").AsNumber(), item.KeptGems) << item.Gems;
    }
    // The balance read again after each decision fails as well.
    RunFor(2);
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("ResponseCode = 500");
}

// A copy's times are whatever its sender wrote: one far past what the game's seconds hold, or
// before 1970, is played and restarted like any other.
class CopyTimesTest : public CloudProgressTest, public testing::WithParamInterface<std::int64_t> {};

TEST_P(CopyTimesTest, ACopyDatedOutsideTheSavesSecondsIsPlayedAndRestarted) {
    StartAndLogIn();
    const std::int64_t stamp = GetParam();
    Json answer = Json::Parse(CloudCopy("owner-7", 40, "Location0", 5, true));
    Json progress = Json::Parse(answer.At("PlayerProgress").AsString());
    progress.Set("UnixTime", static_cast<double>(stamp));
    Json times = progress.At("ActionEventUnixTime");
    for (const auto& [key, value] : GameState::Progress().ActionEventUnixTime)
        times.Set(key, static_cast<double>(stamp));
    times.Set("DailyBonusOfferKey", static_cast<double>(stamp));
    progress.Set("ActionEventUnixTime", times);
    answer.Set("PlayerProgress", progress.ToString());
    Json statistic = Json::Parse(answer.At("GeneralStatistic").AsString());
    for (const char* key : {"CurrentUnixTime", "CurrentNetworkTime", "LastCloudUnixTime"})
        statistic.Set(key, static_cast<double>(stamp));
    answer.Set("GeneralStatistic", statistic.ToString());
    AnswerSends(200, answer.ToString());
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().UserID == "cloud-user"; }, 10));
    AnswerSends(204, "");
    ASSERT_TRUE(RunUntil([&] { return !Cloud()->IsProgressSyncing() && HasGameLoaded(); }, 20));
    RunFor(3);
    Restart(TimeSpan::FromHours(30));
    ASSERT_TRUE(RunUntil(HasGameLoaded, 10));
    RunFor(3);
    EXPECT_EQ(GameState::Progress().UserID, "cloud-user");
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(CloudProgressTest, CopyTimesTest,
                         testing::Values(std::int64_t{-1}, std::int64_t{1} << 31,
                                         std::int64_t{1} << 40, -(std::int64_t{1} << 40)));

// Closing the game sends the inn as a pause does, and waits for the answer only so long.
TEST_F(CloudProgressTest, ClosingTheGameUploadsTheInnAndWaitsABoundedTime) {
    StartAndLogIn();
    int before = SendCount();
    Quit();
    ASSERT_EQ(SendCount(), before + 1);
    const Sent last = Sends().Last();
    EXPECT_EQ(last.Model.At("Source").AsString(), ApiProgressService::QuitSource);
    EXPECT_TRUE(last.Model.At("IsBackground").AsBool());

    StartAndLogIn();
    before = SendCount();
    Backend.Hold(ProgressPath);
    const auto start = std::chrono::steady_clock::now();
    Quit([&] { Backend.Release(ProgressPath); });
    const auto waited = std::chrono::steady_clock::now() - start;
    // The transport alone would wait 100 s.
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(SendCount(), before + 1);
    EXPECT_GE(Logged.Count("did not end in time"), 1);
}

TEST_F(CloudProgressTest, ARefusedSaveFormatStopsExchangesUntilANewLogin) {
    StartAndLogIn();
    AnswerSends(400, OldVersionRefusal);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    EXPECT_THAT(ConfirmText(), testing::HasSubstr("Update the game"));
    EXPECT_EQ(Logged.TakeErrors("OldProgressVersion"), 1);
    EXPECT_EQ(Logged.TakeErrors("Request error"), 1);
    EXPECT_TRUE(Cloud()->IsOldVersion());
    const int requests = Backend.CountOf(ProgressPath);
    ServiceEventBus::Publish(EventIapItemPurchased{});
    RunFor(BackendApi::BackendApiSettings::SyncProgressTimeout + 70);
    EXPECT_EQ(Backend.CountOf(ProgressPath), requests);

    AnswerSends(204, "");
    ServiceEventBus::Publish(EventUserAuthorized{.IsNewLogin = true, .IsUserChanged = true});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ProgressPath) == requests + 1; }, 5));
    EXPECT_FALSE(Cloud()->IsOldVersion());
}

TEST_F(CloudProgressTest, ARequiredUpdateLeavesBothCopiesAlone) {
    Backend.On(VersionsPath, 200, R"({"VersionState": 3, "Version": "9.0"})");
    LaunchAndLogIn();
    // The boot shows the required update, and then the reminder.
    for (int window = 0; window < 2 && !RunUntil(HasGameLoaded, 8); ++window)
        PopupManager::Instance()->HidePopupByType(PopupType::NewVersionWindow);
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    const float gems = GameState::Progress().HardCurrency;
    AnswerSends(200, CloudCopy("owner-7", 999, "Location0", 5, true));
    const int before = SendCount();
    ServiceEventBus::Publish(EventIapItemPurchased{});
    ASSERT_TRUE(RunUntil([&] { return SendCount() == before + 1; }, 5));
    RunFor(3);
    EXPECT_FALSE(Cloud()->IsProgressSyncing());
    EXPECT_FALSE(IsShown(PopupType::ChooseSaveWindow));
    EXPECT_EQ(GameState::Progress().HardCurrency, gems);
    EXPECT_EQ(SendCount(), before + 1);
}

TEST_F(CloudProgressTest, InstallationDataAndTheWipeOfTheCopyReachTheBackend) {
    StartAndLogIn();
    const auto data = Make<InstallationDataModel>();
    data->Managers.Add(ManagerOfferType(8));
    for (int i = 0; i < 2; ++i)
        ServiceEventBus::Publish(BackendApi::Events::EventInstallationDataSaved{.Data = data});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(InstallationDataPath) >= 2; }, 5));
    const Json sent = Json::Parse(Backend.RequestsTo(InstallationDataPath).Last().Body);
    EXPECT_EQ(Json::Parse(sent.At("Data").AsString()), Json::Parse(ToJsonText(*data)));

    Backend.On("/w/api/v1/hartholdprogress/forceDelete", 200, "{}");
    Await(Cloud()->ClearCloudProgress());
    ASSERT_EQ(Backend.CountOf("/w/api/v1/hartholdprogress/forceDelete"), 1);
    EXPECT_EQ(Backend.RequestsTo("/w/api/v1/hartholdprogress/forceDelete")[0].Method, "DELETE");
}

} // namespace
} // namespace Testing
