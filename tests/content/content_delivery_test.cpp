/*
 * Checks content delivery from the HTTP request down to the installed file, and from a damaged
 * file back to a running game. ContentTest keeps a table of answers that a loopback server gives
 * by request path; the fixtures built on it either drive a ContentUpdateManager directly or start,
 * quit and restart the whole game. A test sets up the answers and the server's address first, then
 * runs an update or a launch, then looks at the files on disk, the error reason, the windows shown
 * and the log. Damage is done by writing over installed files, by taking the package away or by
 * putting another disk in place of the real one. Expected errors are taken out of the log as they
 * are counted, so a later count starts afresh.
 */
#include "app/game.h"
#include "content/cdn_utils.h"
#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "content/transfer/content_update_manager.h"
#include "core/storage/utils.h"
#include "engine/data/codec.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "merge/model/merge_economy.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/loopback_server.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/location_events.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace Testing {
namespace {

using namespace CDN;
using Item = DownloadableManifestData;

// The stated size is 10 bytes whatever body is served, and the size sums and byte limits below
// count on it. The folder is Notes even when the tag is another, so an item tagged Elsewhere has
// an address beside the others but is not picked by a request for the tag Notes.
Item Note(const std::string& name, int version, std::string tag = "Notes") {
    return {name + ".json", "Notes", std::move(tag), CdnContentType::Text, version, 10};
}

// The required version is that of the running application, so these manifests pass the version
// check. The generation matters against what is installed: a higher one makes the installed files
// of a lower one go.
Manifest ManifestOf(List<Item> items, int generation = 1) {
    return {.RequiredAppVersion = "2.0.0",
            .GeneralVersion = generation,
            .DownloadableManifestData = std::move(items)};
}

// The answers are shared by the test, which fills them in, and the server's handler, which looks
// them up while an update runs, so both sides take the mutex.
class ContentTest : public GameTest {
protected:
    // The prefix has to agree with the project folder set in UseServer, or requests would miss the
    // table. Serving the same path again replaces its answer, which lets a test change what the
    // server says between two updates.
    void Serve(const std::string& path, std::string body, int status = 200) {
        const std::lock_guard lock(_mutex);
        _answers.Set("/inn/Prod/Android/" + path, {status, std::move(body)});
    }
    // The version is part of the address: Note("a", 5) is served at Notes/5/a.json. Raising an
    // item's version therefore needs a new answer, and the item must have its final version before
    // it is passed here.
    void Serve(const Item& item, std::string body, int status = 200) {
        Serve(Format("{0}/{1}/{2}", item.Path, item.Version, item.Name), std::move(body), status);
    }
    // Each item's text is its version.
    void Publish(const Manifest& manifest) {
        Serve("Manifest.json", ToJsonText(manifest));
        for (const Item& item : manifest.DownloadableManifestData) {
            // Items of other types get no body here. A test serves one itself, or leaves it out to
            // have the manifest promise an item that the server answers with 404.
            if (item.ContentType == CdnContentType::Text) Serve(item, ToText(item.Version));
        }
    }
    // The settings are what a later launch goes by; the direct call makes the address count at
    // once for tests that use a manager without launching a game.
    void UseServer() {
        Settings.ContentHost = _server.Url();
        Settings.ContentProjectFolder = "inn";
        CdnApiUtils::InitUriUtils(Settings.ContentHost, Settings.ContentProjectFolder);
    }
    // A missing file reads as "none", so several items can be checked in one string: "51none"
    // means version 5 of the first, version 1 of the second and no third.
    std::string Installed(const std::string& name) {
        return Files::Read(DataPath("Content/Notes/" + name + ".json")).value_or("none");
    }
    int RequestCount() const { return _server.Requests().Count(); }

private:
    std::mutex _mutex;
    Map<std::string, LoopbackServer::Answer> _answers;
    // Declared after the mutex and the answers because its handler uses both: members are
    // destroyed in reverse order, so the server goes before them.
    LoopbackServer _server{[this](const LoopbackServer::Request& request) {
        const std::lock_guard lock(_mutex);
        return _answers.GetOr(request.Path, {404, ""});
    }};
};

// Works on a manager without a started game. The base class, and with it the server, is complete
// before the constructor's body asks for the server's address.
class ContentUpdateTest : public ContentTest {
protected:
    ContentUpdateTest() { UseServer(); }

    // Fetches the manifest, then loads the items tagged Notes. When no manifest comes, the result
    // of that first step is returned, so a test sees its reason; otherwise the load's result is.
    // The token reaches the load but not the fetch of the manifest.
    ContentLoadResult Update(CancellationToken token = {}) {
        const auto [result, manifest] = Await(Manager.GetManifest(false));
        return manifest ? Await(Manager.LoadContent(*manifest, {{"Notes"}}, token)) : result;
    }

    // Must stay above Manager, which is initialised from it. Tests also hand it to a second
    // manager, to see that the manifest outlives the manager that installed it.
    const Shared<ContentLoader> Loader = Make<ContentLoader>();
    ContentUpdateManager Manager{Loader};
};

TEST_F(ContentUpdateTest, FetchesWhatDiffersWithProgress) {
    List<std::string> counts;
    List<float> shares;
    Loader->OnFilesLoadCountChanged.Add(
        this, [&](int done, int total) { counts.Add(Format("{0}/{1}", done, total)); });
    Loader->OnLoadPercentChanged.Add(this, [&](float share) { shares.Add(share); });
    Publish(ManifestOf({Note("a", 5), Note("b c", 1), Note("other", 1, "Elsewhere")}));
    EXPECT_FALSE(Update().IsError());
    Step();
    // Two of the three items carry the tag asked for, so the total is 2, and the count is
    // announced once before anything is done.
    EXPECT_EQ(Join(counts, " "), "0/2 1/2 2/2");
    // Both items state the same size, so with one of them done the share has to pass through
    // exactly a half. Sorted shares mean that the progress does not run backwards.
    EXPECT_TRUE(std::ranges::is_sorted(shares.Std()) && shares.Contains(0.5f) &&
                shares.Last() == 1);
    // The name with a space in it has to survive both the address and the file path.
    EXPECT_EQ(Installed("a") + Installed("b c") + Installed("other"), "51none");

    // A manifest for this very version wins, and may take an item back.
    Serve("Manifest2.0.0.json", ToJsonText(ManifestOf({Note("a", 4), Note("b c", 1)})));
    Serve(Note("a", 4), "4");
    // The manager has made its earlier requests by now, so the difference counts those of the
    // second update alone.
    const int before = RequestCount();
    EXPECT_FALSE(Update().IsError());
    // One request is for the manifest of this version and one for a.json at version 4. The item "b
    // c" is already there at version 1 and is not fetched again, and the general manifest is not
    // asked for.
    EXPECT_EQ(RequestCount() - before, 2);
    EXPECT_EQ(Installed("a"), "4");
    // A new manager stands for the next start: the older version must have been recorded, not just
    // held in memory.
    EXPECT_EQ(ContentUpdateManager(Loader).CurrentManifest().FindItem("a.json")->Version, 4);
}

TEST_F(ContentUpdateTest, AFailedDownloadNeverReplacesAnInstalledItem) {
    MemoryFileSource files;
    files.Files.Set("forest.json", "{}");
    const std::string good = Zip(files);
    // The tag Notes makes Update pick the item up, while its path puts it into the Economy folder.
    // Being no text, it gets its body from the test and not from Publish.
    Item item{"forest.asset.stowpak", "Economy", "Notes", CdnContentType::Economy, 1, 10};
    Publish(ManifestOf({item}));
    Serve(item, good);
    ASSERT_FALSE(Update().IsError());

    item.Version = 2;
    Publish(ManifestOf({item}));
    // Each answer fails in its own way: nothing there, a sound body under an error status, a
    // bundle cut in half under a good status, and an empty body under a good status. Neither the
    // status nor the body alone is enough to accept a download.
    for (const LoopbackServer::Answer& answer : {LoopbackServer::Answer{404, ""},
                                                 {500, good},
                                                 {200, good.substr(0, good.size() / 2)},
                                                 {200, ""}}) {
        // Replaces the answer for version 2 each round; the answer for version 1 has another
        // address and plays no part.
        Serve(item, answer.Body, answer.Status);
        EXPECT_EQ(Update().Reason, ErrorReason::DownloadError);
        EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
        EXPECT_EQ(Files::Read(DataPath("Content/Economy/forest.asset.stowpak")), good);
        EXPECT_FALSE(Files::Exists(DataPath("Content/Economy/forest.asset.stowpak.temp")));
        // The recorded version stays at 1 together with the file. Were it 2, the next round would
        // find nothing to fetch and return no error.
        EXPECT_EQ(ContentUpdateManager(Loader).CurrentManifest().FindItem(item.Name)->Version, 1);
    }
}

TEST_F(ContentUpdateTest, CancellingEndsTheLoadAfterTheItemsThatAreDone) {
    // Copies of a token share one state: the handler cancels its own copy, and the load that was
    // given another copy ends.
    const CancellationToken token;
    Loader->OnFilesLoadCountChanged.Add(this, [token](int done, int) {
        if (done == 1) token.Cancel();
    });
    Publish(ManifestOf({Note("a", 1), Note("b", 1)}));
    EXPECT_EQ(Update(token).Reason, ErrorReason::DownloadError);
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    // The item finished before the cancelling keeps its file, and the one after it is not
    // installed.
    EXPECT_EQ(Installed("a") + Installed("b"), "1none");
    // A first load that ends early leaves no manifest behind, so nothing on record claims that the
    // content is complete.
    EXPECT_FALSE(Files::Exists(DataPath("Content/Manifest.json")));
}

TEST_F(ContentUpdateTest, AStalledDownloadLeavesTheGameRunningAndCanBeCancelled) {
    Publish(ManifestOf({Note("a", 1)}));
    ASSERT_FALSE(Update().IsError());

    const CancellationToken token;
    // Declared before the silent server, whose handler spins on it, so it is still alive when that
    // server is destroyed.
    std::atomic<bool> isOver = false;
    const LoopbackServer silent([&](const LoopbackServer::Request&) {
        while (!isOver) std::this_thread::yield();
        return LoopbackServer::Answer{200, "2"};
    });
    CdnApiUtils::InitUriUtils(silent.Url(), "inn");
    // Cancels only once the request has reached the silent server, so that a download under way is
    // interrupted and not one that has yet to begin. That this handler is called at all meanwhile
    // shows that the waiting does not block the game.
    Loader->OnLoadPercentChanged.Add(this, [&](float) {
        if (!silent.Requests().IsEmpty()) token.Cancel();
    });
    // Calls the load directly with a manifest made here, because the silent server would hold up a
    // request for a manifest just as it does one for an item.
    const auto result = Await(Manager.LoadContent(ManifestOf({Note("a", 2)}), {{"Notes"}}, token));
    // Lets the handler out of its loop. Without it, the thread that answers would spin on while
    // the server is being destroyed.
    isOver = true;

    EXPECT_EQ(result.Reason, ErrorReason::DownloadError);
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    EXPECT_EQ(Installed("a"), "1");
    EXPECT_FALSE(Files::Exists(DataPath("Content/Notes/a.json.temp")));
}

// Sends an item's body a piece at a time, for as long as the client reads, up to a bound. A
// manifest, when given, is sent whole.
class EndlessItemServer {
public:
    // Binds before the thread starts, so the free port that the system chose is known and Url is
    // complete when the constructor returns. Waiting until the server runs matters for a short
    // test: httplib's stop has no effect on a server that is not running yet.
    EndlessItemServer(std::size_t pieceBytes, std::chrono::milliseconds pause,
                      std::string manifest = "") {
        // The parameters are captured by value because requests come in after the constructor has
        // returned.
        _server.Get(".*", [=, this](const httplib::Request& request, httplib::Response& response) {
            // Without a manifest given, a request for one gets the endless body like any other, so
            // such tests pass their manifest to LoadContent themselves.
            if (!manifest.empty() && Contains(request.path, "/Manifest"))
                return response.set_content(manifest, "application/json");
            // A chunked answer states no length in advance, so the client has to count the bytes
            // and the time itself and cannot refuse the body by its header.
            response.set_chunked_content_provider(
                "application/octet-stream", [=, this](std::size_t, httplib::DataSink& sink) {
                    // Both conditions end the body from the server's side: the bound lets a client
                    // that reads without limit finish at 64 MiB, and the flag lets the destructor
                    // end a body within about one pause.
                    if (_sent >= MostBytes || _isOver) return false;
                    std::this_thread::sleep_for(pause);
                    // A failed write means that the client has closed the connection, which is how
                    // a download that was given up shows here.
                    if (!sink.write(std::string(pieceBytes, '7').data(), pieceBytes)) return false;
                    _sent += pieceBytes;
                    return true;
                });
        });
        Url = Format("http://127.0.0.1:{0}", _server.bind_to_any_port("127.0.0.1"));
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~EndlessItemServer() {
        // The flag comes first so that a body still being sent ends; the server's thread can then
        // be joined after the stop.
        _isOver = true;
        _server.stop();
        _thread.join();
    }

    static constexpr std::size_t MostBytes = 64 << 20;
    std::string Url;
    // Grows when a piece has been handed to the connection, so it may run ahead of what the client
    // has read.
    std::atomic<std::size_t> _sent = 0;

private:
    std::atomic<bool> _isOver = false;
    httplib::Server _server;
    std::thread _thread;
};

TEST_F(ContentUpdateTest, AnItemThatOutgrowsItsSizeIsCutOffAndDeleted) {
    // Pieces of 64 KiB without a pause, so the limit on bytes is reached long before any limit on
    // time.
    const EndlessItemServer server(64 << 10, std::chrono::milliseconds(0));
    CdnApiUtils::InitUriUtils(server.Url, "inn");
    const auto result = Await(Manager.LoadContent(ManifestOf({Note("a", 1)}), {{"Notes"}}, {}));

    EXPECT_EQ(result.Reason, ErrorReason::DownloadError);
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    // The item may take 10 + 65,536 = 65,546 bytes. The bound of 4 MiB leaves room for what lies
    // in the connection's buffers when the client stops, and is still far below the 64 MiB that
    // the server would send.
    EXPECT_LT(server._sent, 4u << 20);
    EXPECT_EQ(Installed("a"), "none");
    EXPECT_FALSE(Files::Exists(DataPath("Content/Notes/a.json.temp")));
    // The limit is the stated size plus 64 KiB, but no more than 256 MiB: an item that states 1
    // GiB is held to the cap.
    EXPECT_EQ(ContentRecivers::HttpContentReceiver::MostBytesOf(Note("a", 1)), 10 + (64 << 10));
    EXPECT_EQ(ContentRecivers::HttpContentReceiver::MostBytesOf({.Size = 1 << 30}), 256 << 20);
}

TEST_F(ContentUpdateTest, AnItemThatTricklesRunsOutOfTime) {
    // 20 bytes every 50 ms are at most 400 bytes a second, so about 6,000 bytes arrive before the
    // deadline. That is below the item's limit of 1,000 + 65,536 bytes, so it is the time that
    // ends this download and not the size.
    const EndlessItemServer server(20, std::chrono::milliseconds(50));
    CdnApiUtils::InitUriUtils(server.Url, "inn");
    const Item item{"a.json", "Notes", "Notes", CdnContentType::Text, 1, 1000};
    const auto result = Await(Manager.LoadContent(ManifestOf({item}), {{"Notes"}}, {}));

    EXPECT_EQ(result.Reason, ErrorReason::DownloadError);
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    // The deadline is 15 s plus the stated size at 16 KiB a second: 1000 / 16384 is 0.061, which
    // makes 15.061 s.
    EXPECT_EQ(Logged.Count("the download has taken more than 15.06"), 1);
    // However large a manifest says an item is, its time is bounded as its bytes are; one of no
    // stated size has the time of 16 MiB.
    using ContentRecivers::HttpContentReceiver;
    // 16 MiB at 16 KiB a second take 1,024 s, on top of the fixed 15 s.
    EXPECT_EQ(HttpContentReceiver::DeadlineOf({.Size = 16 << 20}),
              TimeSpan::FromSeconds(15 + 1024));
    // 256 MiB take 16,384 s, and larger sizes are held to the same time. The largest 64-bit value
    // is among them so that the calculation has to stay in range for any size.
    for (const std::int64_t size : {std::int64_t(256) << 20, std::int64_t(1) << 40, INT64_MAX})
        EXPECT_EQ(HttpContentReceiver::DeadlineOf({.Size = size}),
                  TimeSpan::FromSeconds(15 + 16384))
            << size;
    for (const std::int64_t size : {std::int64_t(0), std::int64_t(-1)})
        EXPECT_EQ(HttpContentReceiver::DeadlineOf({.Size = size}), TimeSpan::FromSeconds(15 + 1024))
            << size;
    EXPECT_EQ(Installed("a"), "none");
    EXPECT_FALSE(Files::Exists(DataPath("Content/Notes/a.json.temp")));
}

TEST_F(ContentUpdateTest, AnItemThatStallsIsGivenUpWithinAMinuteWhateverItsSize) {
    // One byte every 400 ms is at most 150 bytes in a minute. The body keeps moving, so a check
    // for silence alone would not end it; what counts is how much came in the last 60 s.
    const EndlessItemServer server(1, std::chrono::milliseconds(400));
    CdnApiUtils::InitUriUtils(server.Url, "inn");
    const Item item{"a.json", "Notes", "Notes", CdnContentType::Text, 1, 16 << 20};
    const TimeSpan start = Clock::Uptime();
    const auto result = Await(Manager.LoadContent(ManifestOf({item}), {{"Notes"}}, {}));
    const double waited = (Clock::Uptime() - start).TotalSeconds();

    EXPECT_EQ(result.Reason, ErrorReason::DownloadError);
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    EXPECT_EQ(Logged.Count("in the last 60 s"), 1);
    // Not before the first full 60 s have passed, and no more than a second later. The item's own
    // deadline is 15 + 1,024 = 1,039 s, so it cannot be what ended the download.
    EXPECT_GE(waited, 60);
    EXPECT_LT(waited, 61);
    // Its deadline alone would have kept the player waiting for a quarter of an hour.
    EXPECT_GT(ContentRecivers::HttpContentReceiver::DeadlineOf(item).TotalSeconds(), 1000);
    EXPECT_FALSE(Files::Exists(DataPath("Content/Notes/a.json.temp")));
}

TEST_F(ContentUpdateTest, BadManifestsAreRefusedWhole) {
    Publish(ManifestOf({Note("a", 1)}));
    ASSERT_FALSE(Update().IsError());
    // The texts go from no manifest at all (nothing, null, an array, JSON cut short) through
    // versions that do not parse or lie below the running one to single items that make the whole
    // manifest unacceptable: a name that climbs out of the folder, an absolute path, an unknown
    // content type and sizes out of range.
    for (
        const std::string text :
        {"", "null", "[]", R"({"GeneralVersion":9,"Required)",
         R"({"GeneralVersion":9,"RequiredAppVersion":"2.x"})",
         R"({"GeneralVersion":9,"RequiredAppVersion":"1.9"})",
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"../../progress.bin"}]})",
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","Path":"/tmp"}]})",
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","ContentType":7}]})",
         // Far more than anything the game ships: a download of it would never end.
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","Size":1099511627776}]})",
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","Size":268435457}]})",
         R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","Size":-1}]})"}) {
        Serve("Manifest.json", text);
        // Each refusal counts as a failed download and not as a wrong application version, which
        // is kept for a manifest that asks for a newer application.
        EXPECT_EQ(Update().Reason, ErrorReason::DownloadError) << text;
    }
    // 268435456 is exactly 256 MiB and still allowed; one byte more was refused above.
    EXPECT_NO_THROW(Manifest::Parse(
        R"({"RequiredAppVersion":"2","DownloadableManifestData":[{"Name":"a","Size":268435456}]})"));
    // What is installed still leads to its files, so the outdated ones can go.
    EXPECT_NO_THROW(Manager.CheckOldContent(ManifestOf({Note("a", 1)})));
    // 2.1 is above the running 2.0.0, so the manifest itself is sound and the reason tells the
    // player's side what to do: update the application.
    Serve("Manifest.json", R"({"GeneralVersion":9,"RequiredAppVersion":"2.1"})");
    EXPECT_EQ(Update().Reason, ErrorReason::WrongAppVersion);
    // The server still offers the manifest for 2.1, so the reason changes solely because
    // reachability is looked at first.
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(Update().Reason, ErrorReason::NoInternet);
    // The item installed at the start has come through all the refused manifests untouched.
    EXPECT_EQ(Installed("a"), "1");
}

TEST_F(ContentUpdateTest, OutdatedFilesAndOlderGenerationsGo) {
    Publish(ManifestOf({Note("a", 1), Note("b", 1), Note("c", 1)}));
    ASSERT_FALSE(Update().IsError());
    // The item a is listed at its installed version and stays. The item b is listed at a newer one
    // and c is not listed at all, so both files go, whatever tag the new row of b carries.
    Manager.CheckOldContent(ManifestOf({Note("a", 1), Note("b", 2, "Elsewhere")}));
    EXPECT_EQ(Installed("a") + Installed("b") + Installed("c"), "1nonenone");
    EXPECT_EQ(Manager.GetLoadingContentSize(ManifestOf({Note("a", 1)}), {{"Notes"}}), 0);
    // The same item at the same version costs nothing within generation 1 but its full 10 bytes
    // under generation 2. Asking for the size already removes the files of the older generation,
    // as the next check shows, so the call is more than a query.
    EXPECT_EQ(Manager.GetLoadingContentSize(ManifestOf({Note("a", 1)}, 2), {{"Notes"}}), 10);
    EXPECT_EQ(Installed("a"), "none");
}

TEST_F(ContentUpdateTest, ThePackageNeverTakesAVersionBack) {
    Publish(ManifestOf({Note("a", 2)}, 3));
    ASSERT_FALSE(Update().IsError());
    const Manifest packaged = ManifestOf({Note("a", 1), Note("b", 1, "Elsewhere")});
    // The installed version 2 is ahead of the packaged 1, and b carries another tag, so nothing is
    // left to copy from the package. Its lower generation, 1 against 3, does not clear the
    // installed files either.
    EXPECT_EQ(Manager.GetLoadingContentSize(packaged, {{"Notes"}, true}), 0);
    Manager.UpdateLocalManifest(packaged, true);
    EXPECT_EQ(Manager.CurrentManifest().DownloadableManifestData.Count(), 3);
    EXPECT_EQ(Manager.CurrentManifest().FindItem("a.json")->Version, 2);
    // Merging the package's manifest keeps the higher generation as it keeps the higher version of
    // an item.
    EXPECT_EQ(Manager.CurrentManifest().GeneralVersion, 3);
}

TEST_F(ContentUpdateTest, OverridesDependOnGroupPlatformAndRegistrationDay) {
    const Manifest original = Manifest::Parse(R"({"MinimalInstallationDate":"03/02/2025",
        "DownloadableManifestData":[{"Name":"a","Path":"P","Version":1}],
        "ServerABTestManifestData":[{"Name":"a","Version":2,"Tag":"first","ABGroups":[7],"Platforms":[11]},
                                    {"Name":"a","Path":"P","Version":3,"Tag":"second","ABGroups":[7],"Platforms":[11]},
                                    {"Name":"a","Version":4,"Tag":"apple","ABGroups":[7],"Platforms":[8]}],
        "ConfigABTestManifestData":[{"Name":"a","Version":5,"GroupsId":"Blue","Platforms":[11]}]})");
    // Works on a copy of the parsed manifest, so an override applied in one case does not reach
    // the next. The result joins the name of the override with the item's version, which tells the
    // two sources apart.
    const auto outcome = [&](int group, DateTime registered, const std::string& kitGroup) {
        Manifest manifest = original;
        std::string info;
        // Overrides by group from the configuration are tried only if none from the server was
        // applied, so the server's take precedence.
        if (!manifest.ProcessServerABData(group, info, registered))
            manifest.ProcessConfigABData(kitGroup, info);
        return info + ToText(manifest.FindItem("a")->Version);
    };
    // Registered on the first day that counts. Two rows fit the group and the platform, and the
    // one tagged second is applied; the row tagged apple names another platform.
    EXPECT_EQ(outcome(7, DateTime(2025, 3, 2, 23), "Blue"), "second3");
    // One day earlier the server's rows no longer count and the configuration's group decides. The
    // date in the manifest is therefore read with the month first, as 2 March.
    EXPECT_EQ(outcome(7, DateTime(2025, 3, 1, 23), "Blue"), "Blue5");
    // No server row names group 8, and "blue" does not match "Blue", so the item keeps version 1
    // and the text names no override.
    EXPECT_EQ(outcome(8, DateTime(2025, 3, 2), "blue"), "1");
}

// Runs whole games. The services are looked up at each call and not kept, since a test quits and
// starts the game several times and must ask the one that is running.
class ContentBootTest : public ContentTest {
protected:
    static ContentManagerService& Content() { return *Get::Service<ContentManagerService>(); }
    // Gives the package's own manifest as a starting point: raising one version in it makes an
    // update of that one item, while the rest matches what the package installs.
    static Manifest Packaged() {
        return Manifest::Parse(*Files::Read(CdnApiUtils::GetManifestUri(true)));
    }
    ContentLoadResult Request(const std::string& tag) {
        return Await(Get::Service<LoadingContentService>()->UpdateContent({tag}));
    }
    static const LoadingContentService& Manager() { return *Get::Service<LoadingContentService>(); }
};

TEST_F(ContentBootTest, WithoutAServerThePackageServesAtBootAndOnDemand) {
    // No server is set up before this start, so whatever is installed comes from the package.
    StartGame();
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_FALSE(Content().CheckLocationContentIsLoad("Location1", true));
    EXPECT_FALSE(Request("Location1").IsError());
    EXPECT_TRUE(Content().CheckLocationContentIsLoad("Location1", false));
    EXPECT_TRUE(Request("Atlantis").IsError());
    // Location0 is installed by the boot, and from the folder of balance data this name would lead
    // to it; the name must be refused and not followed.
    EXPECT_FALSE(Content().CheckLocationContentIsLoad("../Economy/Location0", true));
}

TEST_F(ContentBootTest, ANewerItemComesFromTheServer) {
    Manifest manifest = Packaged();
    // A reference into the manifest, so raising the version below changes what is published. The
    // name is matched by its start because it goes on with the bundle's extension.
    Item& item = *manifest.DownloadableManifestData.Find(
        [](const Item& row) { return row.Name.starts_with("InterstitialEconomy"); });
    ++item.Version;
    MemoryFileSource files;
    files.Files.Set("InterstitialEconomy.json",
                    R"({"Class":"InterstitialEconomy","MinRetentionDay":77})");
    Serve(item, Zip(files));
    Publish(manifest);
    UseServer();
    // The first start downloads the item. The second has to find it installed, which is why the
    // log may show one attempt to load over both.
    for (int start = 0; start < 2; ++start) {
        Restart();
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
        EXPECT_EQ(Content().GetEconomy<InterstitialEconomy>("InterstitialEconomy")->MinRetentionDay,
                  77);
    }
    EXPECT_EQ(Logged.Count("Try load content"), 1);
}

// A kill may end the start that installs an update after any change of the content's files: the
// next start plays, with the gems it had, and has the update whole.
TEST_F(ContentBootTest, AKillAfterAnyWriteOfAnUpdateLeavesItToTheNextStart) {
    StartGame();
    GameState::Hold(CurrencyType::Hard, 42);
    Quit();
    const std::string data = DataPath("");
    // Taken after a clean start and quit, so it holds the installed package and the saved 42 gems:
    // the state in which each killed start begins.
    const FolderAtStep before(data);
    Manifest manifest = Packaged();
    Item& item = *manifest.DownloadableManifestData.Find(
        [](const Item& row) { return row.Name.starts_with("InterstitialEconomy"); });
    ++item.Version;
    MemoryFileSource files;
    files.Files.Set("InterstitialEconomy.json",
                    R"({"Class":"InterstitialEconomy","MinRetentionDay":77})");
    Serve(item, Zip(files));
    Publish(manifest);
    UseServer();
    // Notes the changes of files during one full update, so they can be replayed up to any point
    // afterwards.
    const auto noting = std::make_shared<NotingDisk>();
    FileSystem = noting;
    Restart();
    ASSERT_EQ(Content().GetEconomy<InterstitialEconomy>("InterstitialEconomy")->MinRetentionDay,
              77);
    // Writes still waiting would otherwise be missing from the steps, and the last kills would go
    // untested.
    Utils::FinishPendingWrites();
    const std::vector<NotingDisk::Step> steps = noting->Steps();
    FileSystem = nullptr;
    int tried = 0;
    // A count of 0 is a kill before the first change and a count of steps.size() one after the
    // last, so both ends are included.
    for (size_t count = 0; count <= steps.size(); ++count) {
        // In between, only kills right after a change in the content folder are tried; the others
        // would cost a start each without touching the update.
        if (count > 0 && count < steps.size() && !Contains(steps[count - 1].Path, "/Content/"))
            continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        // Rewinds the data folder to the first count changes in the course of quitting, so what
        // this quit saved does not carry over into the next start.
        Quit([&] { before.PutBack(steps, count); });
        StartGame();
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
        EXPECT_EQ(Content().GetEconomy<InterstitialEconomy>("InterstitialEconomy")->MinRetentionDay,
                  77);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);
        ++tried;
    }
    // The two ends are tried in any case, so more than 2 proves that changes within the update
    // were among them.
    EXPECT_GT(tried, 2);
}

TEST_F(ContentBootTest, AnUndeliveredUpdateHoldsTheBootUntilThePackageCanStandIn) {
    StartGame();
    GameState::Hold(CurrencyType::Hard, 42);
    Manifest manifest = Packaged();
    for (Item& item : manifest.DownloadableManifestData) {
        // Publish gives no body to balance data, so the raised version is promised by the manifest
        // and then answered with 404.
        if (item.Name.starts_with("GlobalEconomy")) ++item.Version;
    }
    Quit();
    Publish(manifest);
    UseServer();
    Launch();
    Play("until-window ConfirmWindow \n wait 2");
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    EXPECT_FALSE(HasGameLoaded());
    // The outdated file is removed before its replacement arrives, so the game cannot simply start
    // on the old data, and the boot has to hold.
    EXPECT_FALSE(Files::Exists(ContentManagerService::GetEconomyPath("GlobalEconomy")));

    // Offline, the server's manifest no longer stands in the way, and the retry by the back key
    // can take the data from the package.
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Play("back");
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);
}

TEST_F(ContentBootTest, ADownloadThatTricklesGivesWayWithinAMinute) {
    StartGame();
    Quit();
    // An update of a size that would be given a quarter of an hour, at a few bytes a second.
    Manifest manifest = Packaged();
    for (Item& item : manifest.DownloadableManifestData) {
        if (!item.Name.starts_with("GlobalEconomy")) continue;
        ++item.Version;
        // 16 MiB allow 15 + 1,024 s by the deadline, so it must be the check over the last 60 s
        // that ends the wait.
        item.Size = 16 << 20;
    }
    // The manifest goes out whole and at once, so that the boot gets past it and trickles on the
    // item alone.
    const EndlessItemServer server(1, std::chrono::milliseconds(400), ToJsonText(manifest));
    Settings.ContentHost = server.Url;
    Settings.ContentProjectFolder = "inn";
    // Names a folder for screenshots; without it the test runs the same and takes none.
    const char* shots = std::getenv("HARTHOLD_SHOTS");
    const TimeSpan start = Clock::Uptime();
    Launch();
    Play("until-window LoadingScreenWindow \n wait 30");
    // Half a minute in, the download still counts as running and the player has not been
    // disturbed.
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    if (shots) Play(Format("screenshot {0}/trickling_download.png", shots));
    Play("until-window ConfirmWindow 40 \n wait 1");
    // Covers the launch, the 60 s after which the download is given up, and some room for the boot
    // around them.
    EXPECT_LT((Clock::Uptime() - start).TotalSeconds(), 90);
    if (shots) Play(Format("screenshot {0}/trickling_download_given_up.png", shots));
    EXPECT_EQ(Logged.TakeErrors("Error when updating data: "), 1);
    EXPECT_FALSE(HasGameLoaded());

    // The old balance data went before the download: without them, the package stands in.
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Play("back");
    EXPECT_TRUE(RunUntil(HasGameLoaded));
}

TEST_F(ContentBootTest, AnInnThatCannotBeFetchedGivesWayToTheFirst) {
    StartGame();
    TravelTo("Location1");
    Quit();
    // With the view's bundle deleted and the package pointed at a folder that does not exist,
    // there is no source left for this inn.
    Files::Delete(DataPath("Content/Prefabs/Location1.prefab.stowpak"));
    Outside<Application>().PackagedFolder = DataPath("nowhere");
    StartGame();
    // The saved progress itself moves to the first inn, so the next start does not run into the
    // same missing one.
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
    EXPECT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
    PopupManager::Instance()->HidePopupByType(PopupType::ConfirmWindow);
    RunFor(2);

    // Travelling there from the running game fails as well: the loading screen has to go away
    // again, and the current inn stays.
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = "Location1"});
    Play("until-window ConfirmWindow \n wait 2");
    EXPECT_FALSE(GameState::IsShown(PopupType::LoadingScreenWindow));
    EXPECT_EQ(Get::ViewVars().CurrentLocationId.Value(), "Location0");
}

TEST_F(ContentBootTest, ADamagedBundleIsInstalledAgain) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    Files::Write(ContentManagerService::GetEconomyPath("Location1"), "garbled");
    // The first read finds the damage, returns nothing and logs it once; that read is also what
    // sets the new installation going.
    EXPECT_FALSE(Content().GetEconomy<EconomyFile>("Location1"));
    EXPECT_EQ(Logged.TakeErrors("is damaged"), 1);
    // It is installed again at once, without waiting for the next request.
    EXPECT_TRUE(RunUntil([] { return Content().GetEconomy<EconomyFile>("Location1") != nullptr; }));
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
}

// Cuts an inn's installed bundles short, as a disk that fails under a running game may.
void CutShort(const std::string& locationId) {
    for (const std::string& path : {ContentManagerService::GetEconomyPath(locationId),
                                    ContentManagerService::GetPrefabPath(locationId)}) {
        Files::Write(path, Files::Read(path).value().substr(0, 3'000));
    }
}

// Counts what the game asks about the files whose paths hold `Part`.
struct AskedDisk : Host::Disk {
    // The part is matched anywhere in the path. Only questions whether a file exists are counted;
    // reads and writes go to the real disk unseen.
    explicit AskedDisk(std::string part) : Part(std::move(part)) {}
    bool Exists(const std::string& path) override {
        if (Contains(path, Part)) ++Asks;
        return Disk::Exists(path);
    }
    std::string Part;
    std::atomic<int> Asks = 0;
};

// The landmarks are checked once a second, for every inn; one whose balance data are not there
// is not asked about again until some content is installed.
TEST_F(ContentBootTest, AnInnWithoutBalanceDataIsNotAskedAboutEverySecondUntilContentComes) {
    StartGame();
    ASSERT_FALSE(Content().CheckLocationContentIsLoad("Location1", true));
    // Lets a check of the landmarks pass before the counting disk is put in, so the finding that
    // the data are missing has been made.
    RunFor(1);
    // The dot after the name keeps inns whose names go on with a further digit out of the count.
    const auto disk = std::make_shared<AskedDisk>("Economy/Location1.");
    Process::Current().Provide<IFileSystem>(disk);
    RunFor(5);
    EXPECT_EQ(disk->Asks, 0);

    ASSERT_FALSE(Request("Location1").IsError());
    // Two seconds are enough for the check that comes once a second, so installing the content
    // must have made the inn be asked about again.
    EXPECT_TRUE(
        RunUntil([] { return Get::ViewVars().AllLandmarksOrigin.Contains("Location1"); }, 2));
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
}

// Hands out the package's copies of an inn's bundles cut short.
struct DamagedPackageDisk : Host::Disk {
    DamagedPackageDisk(std::string package, std::string locationId)
        : Package(std::move(package)), LocationId(std::move(locationId)) {}
    // Changes only what is read from the package, not its files. Copies already installed have
    // another path and are read as they are.
    std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) override {
        std::optional<std::string> bytes = Disk::Read(path, mostBytes);
        const bool isDamaged = path.starts_with(Package) && Contains(path, LocationId + ".");
        if (bytes && isDamaged && path.ends_with(".stowpak")) bytes->resize(3'000);
        return bytes;
    }
    std::string Package;
    std::string LocationId;
};

// The check keeps the inn's bundle for its opening, but only as long as the file holds what it
// read.
TEST_F(ContentBootTest, AnInnChangedSinceItsCheckOpensAsItIsNow) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    CutShort("Location1");
    // The request has just found the inn sound. Opening must notice that the files have changed
    // since, instead of trusting that result.
    EXPECT_FALSE(Content().LoadLocation("Location1"));
    EXPECT_EQ(Logged.TakeErrors("is damaged"), 1);
    EXPECT_TRUE(RunUntil([] { return Content().CheckLocationContentIsLoad("Location1", false); }));
    EXPECT_TRUE(Content().LoadLocation("Location1"));
    Content().UnLoadLocation("Location1");
}

TEST_F(ContentBootTest, AnInnDamagedWhilePlayingIsRepairedWhenThePlayerTravelsThere) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    GameState::Hold(CurrencyType::Hard, 42);
    CutShort("Location1");

    // The travel itself brings the repair: it finds both bundles cut short, takes them from the
    // package again and goes on without a window.
    TravelTo("Location1");
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_TRUE(Content().GetEconomy<EconomyFile>("Location1"));
    EXPECT_TRUE(Content().CheckLocationContentIsLoad("Location1", false));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);
    RunFor(2);
    EXPECT_EQ(Logged.TakeErrors(""), 0);
}

TEST_F(ContentBootTest, AnInnPastRepairSaysSoOnceAndLeavesThePlayerWhereTheyWere) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    CutShort("Location1");
    // The installed copies are damaged already; this disk damages the package's as well, so a
    // repair gives back bundles as bad as before.
    Process::Current().Provide<IFileSystem>(
        std::make_shared<DamagedPackageDisk>(CdnApiUtils::LocalEndPoint(), "Location1"));
    // Otherwise the travel could be turned down because the inn is locked, and its files would not
    // be looked at.
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();

    // A second attempt finds the package's copy as damaged as before, and does not loop on it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int copies = Logged.Count("Copying: ");
        ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = "Location1"});
        Play("until-window ConfirmWindow \n wait 2 \n expect-text Some game files are missing");
        EXPECT_FALSE(GameState::IsShown(PopupType::LoadingScreenWindow));
        EXPECT_EQ(Get::ViewVars().CurrentLocationId.Value(), "Location0");
        // The inn has two damaged bundles, so two copies allow one repair of each. More would mean
        // that the repair runs in a circle.
        EXPECT_LE(Logged.Count("Copying: ") - copies, 2);
        // The window has to go before the next round, which waits for a window of its own.
        PopupManager::Instance()->HidePopupByType(PopupType::ConfirmWindow);
        RunFor(2);
    }
    Logged.TakeErrors("");
    RunFor(2);
    EXPECT_EQ(Logged.TakeErrors(""), 0);
    EXPECT_FALSE(Content().CheckLocationContentIsLoad("Location1", false));
}

TEST_F(ContentBootTest, BundlesDamagedSinceTheLastStartAreInstalledAgainBeforeThePlayerSeesThem) {
    StartGame();
    GameState::Hold(CurrencyType::Hard, 42);
    Quit();
    // Used twice: once with the package there to repair from and once without it.
    const auto cutShort = [this] {
        for (const char* bundle : {"Economy/GlobalEconomy.asset", "Economy/Location0.asset",
                                   "Prefabs/Location0.prefab"}) {
            const std::string path = DataPath(Format("Content/{0}.stowpak", bundle));
            Files::Write(path, Files::Read(path)->substr(0, 20'000));
        }
    };
    cutShort();
    StartGame();
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_TRUE(Content().GetEconomy<EconomyFile>("Location0"));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);
    RunFor(2);

    // Without the package to repair them, the boot says so and waits.
    Quit();
    cutShort();
    const std::string package =
        std::exchange(Outside<Application>().PackagedFolder, DataPath("nowhere"));
    Launch();
    Play("until-window ConfirmWindow \n wait 2");
    EXPECT_FALSE(HasGameLoaded());
    EXPECT_FALSE(Content().IsMinimalResourcesDownloaded());
    // The damaged bundle is struck from the record of what is installed, so a retry sees it as
    // missing and fetches it.
    EXPECT_EQ(Manager().CurrentManifest().FindItem("GlobalEconomy.asset.stowpak"), nullptr);
    Outside<Application>().PackagedFolder = package;
    Play("back");
    EXPECT_TRUE(RunUntil(HasGameLoaded));
}

// A bundle that unpacks but lacks what the game takes from it, as a hostile server may send.
std::string BundleOf(const std::string& name, const std::string& text) {
    MemoryFileSource files;
    files.Files.Set(name + ".json", text);
    return Zip(files);
}

TEST_F(ContentBootTest, AnInstalledInnWithoutItsViewOrBalanceDataIsInstalledAgain) {
    StartGame();
    TravelTo("Location6");
    Quit();
    // An inn's view template of nothing, one of a view without buildings, balance data that are no
    // JSON, and ones of an inn with nothing in it.
    const std::pair<std::string, std::string> damages[] = {
        {ContentManagerService::GetPrefabPath("Location6"), BundleOf("Location6", "{}")},
        {ContentManagerService::GetPrefabPath("Location6"),
         BundleOf("Location6", R"({"LocationView": {}})")},
        {ContentManagerService::GetEconomyPath("Location6"), BundleOf("Location6", "not json")},
        {ContentManagerService::GetEconomyPath("Location6"),
         BundleOf("Location6", R"({"Class": "LocationEconomy", "LocationId": 0})")}};
    for (const auto& [path, bundle] : damages) {
        // Other rounds damage the same path, so the log is counted before and after, and the
        // difference belongs to this start.
        const int found = Logged.Count(path + " cannot be read");
        Files::Write(path, bundle);
        StartGame();
        // The player is still in the inn they left from: the repair comes before the inn is opened
        // and does not send them to the first one.
        EXPECT_EQ(GameState::Progress().ActiveLocation, "Location6") << path;
        EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location6");
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
        EXPECT_EQ(Logged.Count(path + " cannot be read") - found, 1) << bundle;
        Logged.TakeErrors("");
        Quit();
    }
}

// A view found sound against its inn's balance data is found so again only against the same data.
TEST_F(ContentBootTest, AnInnsViewIsCheckedAgainWhenItsBalanceDataChangeBesideIt) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    // One of the inn's rooms renamed throughout its balance data: sound by themselves, but the view
    // shows no room of that name.
    const std::string path = ContentManagerService::GetEconomyPath("Location1");
    const std::shared_ptr<MemoryFileSource> files = Unzip(*Files::Read(path));
    std::string& economy = files->Files.At("Location1.json");
    // If a room of that name existed already, the renaming would merge two rooms and the data
    // would be wrong by themselves.
    ASSERT_FALSE(Contains(economy, R"("Room9")"));
    // The quotation marks belong to the pattern, so a longer name that begins with Room3 is left
    // alone, while each mention of the room itself changes.
    economy = Replace(economy, R"("Room3")", R"("Room9")");
    Files::Write(path, Zip(*files));

    EXPECT_TRUE(Request("Location1").IsError());
    EXPECT_GE(Logged.Count("the view of Location1 lacks its building Room9"), 1);
    Logged.TakeErrors("");
}

// Balance data found sound while the package was not there to compare their class with are
// compared with it once it is back.
TEST_F(ContentBootTest, BalanceDataFoundSoundWithoutThePackageAreCheckedAgainAgainstIt) {
    StartGame();
    ASSERT_FALSE(Request("Location1").IsError());
    Quit();
    const std::string path = ContentManagerService::GetEconomyPath("Location1");
    // A well-formed bundle whose class is not that of an inn; it can be told from a sound one only
    // by comparison with the package's copy.
    Files::Write(path, BundleOf("Location1", R"({"Class": "InterstitialEconomy"})"));
    const std::string package =
        std::exchange(Outside<Application>().PackagedFolder, DataPath("nowhere"));
    StartGame();
    // The package is away, so there is nothing to compare with and the request passes. This is the
    // result that must not be kept for good.
    ASSERT_FALSE(Request("Location1").IsError());
    EXPECT_EQ(Logged.Count("is of the class"), 0);
    Quit();

    Outside<Application>().PackagedFolder = package;
    StartGame();
    // With the package back, the wrong class is found and the bundle replaced within the same
    // start, so the request succeeds.
    EXPECT_FALSE(Request("Location1").IsError());
    EXPECT_EQ(Logged.Count(path + " cannot be read: its asset Location1 is of the class"), 1);
    EXPECT_TRUE(Content().GetEconomy<LocationEconomy>("Location1"));
    Logged.TakeErrors("");
}

// The stamps of the bundles found sound, damaged with a bundle that the disk damaged since: a bit
// of the inn's balance data flipped. However the stamps read, the bundle is caught at the start.
TEST_F(ContentBootTest, ABundleDamagedByTheDiskIsCaughtWhateverItsStampsHold) {
    StartGame();
    Quit();
    const std::string stamps = DataPath("Content/Checked.json");
    const std::string economy = ContentManagerService::GetEconomyPath("Location0");
    const std::string written = Files::Read(stamps).value();
    const std::string sound = Files::Read(economy).value();
    std::string otherVersion = written;
    // Changes the first character of the version found in the stamps, so that they read as those
    // written by another version of the application.
    otherVersion.replace(otherVersion.find(ApplicationVersion), 1, "9");
    const std::pair<const char*, std::string> damages[] = {
        {"as written", written},
        {"garbled", written.substr(0, written.size() / 3) + std::string(40, '#') +
                        written.substr(written.size() / 3 + 40)},
        {"emptied", ""},
        {"cut short", written.substr(0, written.size() / 2)},
        {"grown to 2 MB", written + std::string(2 << 20, ' ')},
        {"of another version", otherVersion}};
    for (const auto& [how, bytes] : damages) {
        SCOPED_TRACE(how);
        Files::Write(stamps, bytes);
        std::string flipped = sound;
        // Flips one bit in the middle of the file. The size stays the same, so it cannot give the
        // damage away.
        flipped[flipped.size() / 2] ^= 0x10;
        Files::Write(economy, flipped);
        const int caught = Logged.Count(economy + " cannot be read");
        StartGame();
        EXPECT_EQ(Logged.Count(economy + " cannot be read") - caught, 1);
        // Not merely readable again but byte for byte the bundle that was there before the damage.
        EXPECT_EQ(Files::Read(economy), sound);
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
        Logged.TakeErrors("");
        Quit();
    }
}

TEST_F(ContentBootTest, AnInnPastRepairAtTheStartSaysWhyTheFirstOpens) {
    const std::string package = Outside<Application>().PackagedFolder;
    // Garbled balance data, and an inn's view or balance data that hold nothing to play, cannot be
    // installed again without the package.
    const std::pair<std::string, std::string> damages[] = {
        {ContentManagerService::GetEconomyPath("Location6"), BundleOf("Location6", "not json")},
        {ContentManagerService::GetPrefabPath("Location6"),
         BundleOf("Location6", R"({"LocationView": {}})")},
        {ContentManagerService::GetEconomyPath("Location6"),
         BundleOf("Location6", R"({"Class": "LocationEconomy", "LocationId": 0})")}};
    for (const auto& [path, bundle] : damages) {
        // The package is needed at the start of each round to install Location6 afresh, and is
        // taken away before the damage so that no repair is possible.
        Outside<Application>().PackagedFolder = package;
        StartGame();
        TravelTo("Location6");
        Quit();
        Outside<Application>().PackagedFolder = DataPath("nowhere");
        Files::Write(path, bundle);
        StartGame();
        EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location0") << path;
        Play("expect-text This inn could not be downloaded");
        Logged.TakeErrors("");
        Quit();
    }

    // Balance data of another kind unpack and load, and without the package to compare them with
    // fail only when the inn opens.
    Outside<Application>().PackagedFolder = package;
    StartGame();
    TravelTo("Location6");
    Quit();
    Files::Write(ContentManagerService::GetEconomyPath("Location6"),
                 BundleOf("Location6", R"({"Class": "InterstitialEconomy"})"));
    Outside<Application>().PackagedFolder = DataPath("nowhere");
    // Launches without waiting for the game to load, because the boot stops at the window until
    // the player answers it.
    Launch();
    Play("until-window ConfirmWindow \n wait 1 \n expect-text This inn's files are damaged");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/damaged_inn.png", shots));
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location0");
    // After the player agrees, the first inn is also the saved one, so the broken inn is not tried
    // again at the next start.
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
    EXPECT_GE(Logged.TakeErrors("where a LocationEconomy belongs"), 1);
    Logged.TakeErrors("");
}

// Balance data of another class than the package's unpack and load, but are of no more use than
// garbled ones: they are installed again at the start, and as soon as they are read.
TEST_F(ContentBootTest, UnreadableBalanceDataAreInstalledAgainAndTakenUpOnceBack) {
    StartGame();
    TravelTo("Location6");
    GameState::Hold(CurrencyType::Hard, 42);
    Quit();
    const std::string other = R"({"Class": "InterstitialEconomy"})";
    for (const char* name : {"GlobalEconomy", "MergeEvent", "Location6"})
        Files::Write(ContentManagerService::GetEconomyPath(name), BundleOf(name, other));
    StartGame();
    EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location6");
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    // One finding for each of the three bundles overwritten above.
    EXPECT_EQ(Logged.Count("InterstitialEconomy, not"), 3);
    EXPECT_TRUE(Content().GetEconomy<GlobalEconomy>("GlobalEconomy"));
    EXPECT_TRUE(Content().GetEconomy<MergeEconomy>("MergeEvent"));
    EXPECT_TRUE(Content().GetEconomy<LocationEconomy>("Location6"));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);

    ASSERT_FALSE(Request("Location1").IsError());
    Files::Write(ContentManagerService::GetEconomyPath("Location1"), BundleOf("Location1", other));
    // Damaged beneath the running game this time: the read that finds the wrong class returns
    // nothing, logs it once and has the bundle installed again.
    EXPECT_FALSE(Content().GetEconomy<LocationEconomy>("Location1"));
    EXPECT_EQ(Logged.TakeErrors("where a LocationEconomy belongs"), 1);
    EXPECT_TRUE(
        RunUntil([] { return Content().GetEconomy<LocationEconomy>("Location1") != nullptr; }));
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));

    // The game-wide cache of balance data takes them up again once they are back.
    ASSERT_FALSE(Request("EventBrewery").IsError());
    Files::Write(ContentManagerService::GetEconomyPath("EventBrewery"), "garbled");
    // The failed lookup must not stay in the cache as an answer, or the data would be missing
    // until the next start even once they are back.
    EXPECT_FALSE(EconomyUtils::GetEconomyFile("EventBrewery"));
    EXPECT_EQ(Logged.TakeErrors("is damaged"), 1);
    EXPECT_TRUE(RunUntil([] { return EconomyUtils::GetEconomyFile("EventBrewery") != nullptr; }));
}

// Something that is no folder where the content lies (a file, a pipe, a link to a device) failed
// every installation, at every start: it is set aside, and the package fills the folder again.
TEST_F(ContentBootTest, SomethingThatIsNoFolderWhereTheContentLiesIsSetAside) {
    namespace fs = std::filesystem;
    StartGame();
    GameState::Hold(CurrencyType::Hard, 42);
    Quit();
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Spoil;
    } ways[] = {
        {"a file", [](const std::string& at) { Host::Disk().Write(at, "not a folder"); }},
        {"a pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
        // What the game installs and removes must not land in another folder.
        {"a link to another folder",
         [](const std::string& at) {
             fs::remove_all(at + ".elsewhere");
             fs::create_directory(at + ".elsewhere");
             fs::create_symlink(at + ".elsewhere", at);
         }},
        {"a file of 100 MB",
         [](const std::string& at) {
             Host::Disk().Write(at, "");
             // Sets the length without writing the bytes, which keeps the case quick.
             fs::resize_file(at, std::uintmax_t{100} << 20);
         }},
    };
    // The whole content folder takes the manifest and all bundles with it; the two below it leave
    // the manifest in place, which then names bundles that are gone.
    for (const char* folder : {"Content", "Content/Economy", "Content/Prefabs"}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(Format("{0} is {1}", folder, way.Name));
            const std::string path = DataPath(folder);
            fs::remove_all(path);
            // A leftover from an earlier round would spoil the check below that nothing set aside
            // remains.
            fs::remove_all(path + ".unreadable");
            way.Spoil(path);
            StartGame();
            EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
            // symlink_status does not follow links, so a link that leads to a folder does not pass
            // for one.
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(path)));
            EXPECT_TRUE(Content().GetEconomy<MergeEconomy>("MergeEvent"));
            EXPECT_TRUE(Content().CheckLocationContentIsLoad("Location0", false));
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), 42);
            EXPECT_EQ(Logged.TakeErrors(""), 0);
            // Once the content is there again, what stood in its place is of no use, and goes.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".unreadable")));
            if (fs::exists(path + ".elsewhere")) {
                // The folder behind the link has stayed empty, so the installation was not written
                // through it.
                EXPECT_TRUE(fs::is_empty(path + ".elsewhere"));
                fs::remove_all(path + ".elsewhere");
            }
            Quit();
        }
    }
}

// Balance data that unpack and load but hold nothing to run: a merge event without its board or
// milestones, or of another kind than its class, and a schedule of events without the date they
// count from. They are installed again from the package, and the event runs as before.
TEST_F(ContentBootTest, AnEventWithNothingToRunIsInstalledAgain) {
    StartGame();
    Quit();
    const std::pair<std::string, std::string> damages[] = {
        {"MergeEvent", R"({"Class": "MergeEconomy"})"},
        {"MergeEvent", R"({"Class": "MergeEconomy", "SpecialEventType": "MergeEvent",
                          "_milestoneRewards": [{"Milestone": 1, "Requirement": 30}]})"},
        {"Solvenday", R"({"Class": "TokenEventEconomy", "SpecialEventType": "MergeEvent",
                         "_milestoneRewards": [{"Milestone": 1, "Requirement": 30}]})"},
        {"TimeLimitedEventsSchedule",
         R"({"Class": "TimeLimitedEventsSchedule", "Events": [{"EventId": "MergeEvent"}]})"}};
    // Joins the ids of the running events in their order, so a missing, added or moved event shows
    // in one comparison.
    const auto specialEvents = [] {
        return Join(Get::ViewVars().SpecialEvents.Value().Select(
                        [](const auto& origin) { return origin->EventId; }),
                    " ");
    };
    StartGame();
    const std::string events = specialEvents();
    // Makes sure that the event damaged below runs to begin with; otherwise equal lists would
    // prove nothing about it.
    ASSERT_TRUE(Contains(events, "MergeEvent"));
    Quit();
    for (const auto& [name, text] : damages) {
        SCOPED_TRACE(text);
        const std::string path = ContentManagerService::GetEconomyPath(name);
        const int found = Logged.Count(path + " cannot be read");
        Files::Write(path, BundleOf(name, text));
        StartGame();
        EXPECT_EQ(specialEvents(), events);
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
        EXPECT_EQ(Logged.Count(path + " cannot be read") - found, 1);
        EXPECT_EQ(Logged.TakeErrors(""), 0);
        Quit();
    }
}

// A schedule without events is one of no events, and says nothing of it.
TEST_F(ContentBootTest, AnEmptyScheduleIsOneOfNoEvents) {
    StartGame();
    Quit();
    Files::Write(
        ContentManagerService::GetEconomyPath("TimeLimitedEventsSchedule"),
        BundleOf("TimeLimitedEventsSchedule", R"({"Class": "TimeLimitedEventsSchedule"})"));
    StartGame();
    RunFor(5);
    EXPECT_TRUE(Get::ViewVars().SpecialEvents.Value().IsEmpty());
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(Logged.TakeErrors(""), 0);
    // A schedule that lists events but lacks their date is refused in the test above, whereas one
    // that lists none is accepted and not replaced from the package.
    EXPECT_EQ(Logged.Count("cannot be read"), 0);
}

// Refuses to write into the content folder, as a full disk does.
struct FullContentDisk : Host::Disk {
    void Write(const std::string& path, std::string_view bytes) override {
        // Empty writes pass, since an empty file needs no room for data. Writes outside the
        // content folder pass too, so the failure is confined to installing content.
        if (Contains(path, "/Content/") && !bytes.empty()) {
            throw StorageError("Cannot write " + path + ": No space left on device");
        }
        Disk::Write(path, bytes);
    }
};

TEST_F(ContentBootTest, AFullDiskIsNamedAsTheCause) {
    Process::Current().Provide<IFileSystem>(std::make_shared<FullContentDisk>());
    Launch();
    Play("until-window ConfirmWindow \n wait 2 \n expect-text Free up some space");
    EXPECT_GE(Logged.TakeErrors("No space left on device"), 1);
    EXPECT_FALSE(HasGameLoaded());

    // Putting the ordinary disk back is like freeing some space: the retry by the back key then
    // succeeds in the same run.
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    Play("back");
    EXPECT_TRUE(RunUntil(HasGameLoaded));
}

TEST_F(ContentBootTest, WithoutBalanceDataTheBootWaitsAndTheBackKeyRetries) {
    StartGame();
    Quit();
    // Removes the record of what is installed but not the bundles, so the check of Location0 below
    // still finds its files while the boot waits.
    Files::Delete(DataPath("Content/Manifest.json"));
    const std::string package =
        std::exchange(Outside<Application>().PackagedFolder, DataPath("nowhere"));
    Launch();
    Play("until-window ConfirmWindow \n wait 2");
    EXPECT_TRUE(Content().CheckLocationContentIsLoad("Location0", false));
    EXPECT_FALSE(HasGameLoaded());

    // The first retry fails as well, the package still being away, and must bring the window up
    // again and not leave the boot stuck.
    Play("back \n wait 2 \n until-window ConfirmWindow");
    Outside<Application>().PackagedFolder = package;
    Play("back");
    EXPECT_TRUE(RunUntil(HasGameLoaded));
}

TEST_F(ContentBootTest, ABrokenServerIsReportedButTheGameStarts) {
    // No answers are set up, so the server responds to each request with 404. Unlike the start
    // without a server, this one tells the player, but it still plays from the package.
    UseServer();
    StartGame();
    EXPECT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
}

TEST_F(ContentBootTest, ContentForANewerApplicationAsksForAnUpdate) {
    Serve("Manifest.json", R"({"RequiredAppVersion":"3.0"})");
    UseServer();
    Launch();
    Play("until-window NewVersionWindow \n wait 1");
    EXPECT_FALSE(HasGameLoaded());
    // Closing the window is enough to go on: the boot then starts with the content it has, and
    // without a further message.
    PopupManager::Instance()->HidePopupByType(PopupType::NewVersionWindow);
    EXPECT_TRUE(RunUntil(HasGameLoaded));
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
}

} // namespace
} // namespace Testing
