#include "host/game_host.h"

#include "engine/async/threads.h"
#include "engine/base/random.h"
#include "engine/platform/application.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/scene/frame_loop.h"
#include "host/advertisement_player.h"
#include "host/descriptor.h"
#include "host/drawing/font_library.h"
#include "host/network/http_client.h"
#include "host/network/network_threads.h"
#include "host/network/udp_client.h"
#include "host/network/websocket_client.h"
#include "host/notification_centre.h"
#include "host/storage/disk.h"
#include "host/storage/preference_file.h"
#include "host/storage/protected_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace Host {

namespace {

constexpr float PreferenceFlushSeconds = 1;
// Far more than any deployment needs; a longer file is no settings file.
constexpr std::size_t MostSettingsBytes = 1 << 20;

// Only a plain file, and only so much of it: a device or a pipe given by mistake would be read for
// ever.
std::string ReadSettingsFile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = Disk().Read(path, MostSettingsBytes);
    } catch (const FileError& failure) {
        throw FileError(Replace(failure.what(), "Cannot read", "Cannot read the settings file"));
    }
    if (!text) throw FileError("There is no settings file " + path);
    return std::move(*text);
}

// 32 hexadecimal digits, as made below.
bool IsDeviceId(const std::string& text) {
    return text.size() == 32 && std::ranges::all_of(text, [](char digit) {
               return std::isxdigit(static_cast<unsigned char>(digit)) != 0;
           });
}

} // namespace

std::shared_ptr<DeploymentSettings> LoadSettings(const std::string& path,
                                                 const std::string& platformAccount) {
    auto settings = std::make_shared<DeploymentSettings>();
    if (!path.empty()) {
        const std::string text = ReadSettingsFile(path);
        try {
            *settings = DeploymentSettings::Parse(text);
        } catch (const FormatError& failure) {
            throw FormatError("Bad settings file " + path + ": " + failure.what());
        }
    }
    if (!platformAccount.empty()) settings->PlatformAccount = platformAccount;
    return settings;
}

GameHost::GameHost(const HostSetup& setup, std::shared_ptr<IHostClock> clock)
    : _dataFolder(setup.DataFolder, setup.GameFiles), _network(std::make_shared<NetworkThreads>()),
      _notifications(std::make_shared<NotificationCentre>(
          _dataFolder.HostFile(DataFolder::NotificationsName))) {
    _process.Provide<IHostClock>(std::move(clock));
    _process.Provide<DeploymentSettings>(setup.Settings);
    _process.Provide<INotifications>(_notifications);
    Random::Seed(setup.Seed);
    ProvideStorage(setup);
    ProvideNetwork();
    ProvideKitStandIns(_process);
    const std::string deviceId = DeviceId();
    ProvideStore(setup.StoreFolder.empty() ? DataFolder::DefaultStorePath() : setup.StoreFolder,
                 deviceId);
    ProvideAdvertisements();
    ProvidePlatformAccount(*setup.Settings);
    InstallFonts(_process);
    _process.Provide(
        std::make_shared<Application>(Application{.DataFolder = _dataFolder.Path(),
                                                  .PackagedFolder = setup.Packaged.Folder,
                                                  .DeviceId = deviceId}));
}

GameHost::~GameHost() { Quit(); }

void GameHost::Quit() {
    FrameLoop& loop = FrameLoop::Current();
    if (!loop.IsPlaying()) return;
    Guarded([&] { loop.Quit(); });
    WaitForBackgroundJobs();
    Outside<IPreferences>().Save();
}

void GameHost::SetPaused(bool isPaused) {
    FrameLoop& loop = FrameLoop::Current();
    if (isPaused) {
        loop.SetFocused(false);
        loop.SetPaused(true);
        Outside<IPreferences>().Save();
    } else {
        loop.SetPaused(false);
        loop.SetFocused(true);
    }
}

void GameHost::RunFrame(float realSeconds) {
    _notifications->DeliverDue();
    _advertisements->Step(realSeconds);
    FrameLoop::Current().Step(realSeconds);

    _secondsSinceFlush += realSeconds;
    if (_secondsSinceFlush < PreferenceFlushSeconds) return;
    _secondsSinceFlush = 0;
    Outside<IPreferences>().Save();
}

void GameHost::ProvideStorage(const HostSetup& setup) {
    _process.Provide<IFileSystem>(setup.FileSystem ? setup.FileSystem : std::make_shared<Disk>());
    _process.Provide(std::make_shared<BuiltInFiles>(setup.Packaged.Resources));
    _process.Provide<IPreferences>(
        std::make_shared<PreferenceFile>(_dataFolder.HostFile(DataFolder::PreferencesName),
                                         _dataFolder.HostFile(DataFolder::ApartName),
                                         _dataFolder.HostFile(DataFolder::ApartCopyName)));
    _process.Provide<IProtectedStorage>(
        std::make_shared<ProtectedFile>(_dataFolder.HostFile(DataFolder::SecretsName),
                                        _dataFolder.HostFile(DataFolder::SecretsKeyName)));
}

void GameHost::ProvideNetwork() {
    _process.Provide<IHttpClient>(std::make_shared<HttpClient>(_network));
    _process.Provide<IUdpClient>(std::make_shared<UdpClient>(_network));
    _process.Provide<IWebSocketClient>(std::make_shared<WebSocketClient>(_network));
}

// There is no ad network on a desktop: the house advertisement always has a film to show.
void GameHost::ProvideAdvertisements() {
    _advertisements = std::make_shared<AdvertisementPlayer>();
    auto& kit = Outside<PublisherKitStandIn>();
    kit.HasRewardedVideo = true;
    kit.HasInterstitial = true;
    kit.Player = [player = _advertisements](const std::string& place, bool isRewarded) {
        player->Show(place, isRewarded);
    };
}

// The desktop has no platform account of its own: the one named in the settings stands in for it,
// signed in at the start as on a phone.
void GameHost::ProvidePlatformAccount(const DeploymentSettings& settings) {
    if (settings.PlatformAccount.empty()) return;
    auto& account = Outside<GameServicesStandIn>();
    account.Available = true;
    account.Account = settings.PlatformAccount;
    account.DisplayName = settings.PlatformAccount;
}

// Every data folder of the machine's user shares the store. While one game holds it, another one
// started meanwhile cannot reach it: both reading what waits there, each would be given the
// sales that the other one is given too, and the later write of the record would undo the other's.
void GameHost::ProvideStore(const std::string& folder, const std::string& deviceId) {
    StoreStandIn& store = Outside<StoreStandIn>();
    bool isHeld = false;
    try {
        Disk().CreateFolder(folder);
        Descriptor lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!lock) ThrowFileError("open", folder);
        if (flock(lock.Number(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) ThrowFileError("lock", folder);
            throw FileError("The store's folder " + folder +
                            " is in use by another instance of the game");
        }
        _storeLock = std::move(lock);
        isHeld = true;
    } catch (const FileError& failure) {
        Log::Warning(Format("{0}; the store cannot be reached in this run", failure.what()));
    }
    if (!isHeld) {
        store.IsInUseElsewhere = true;
        return;
    }
    store.KeepRecordIn(folder, _dataFolder.HostFile(DataFolder::StoreDeliveriesName), deviceId);
}

std::string GameHost::DeviceId() const {
    const std::string path = _dataFolder.HostFile(DataFolder::DeviceIdName);
    try {
        const std::optional<std::string> stored = Files::Read(path, Files::MostKeptFileBytes);
        if (stored && IsDeviceId(*stored)) return *stored;
        if (stored) throw FileError("it holds no device id");
    } catch (const FileError& failure) {
        Log::Warning(
            Format("The device id cannot be read ({0}); a new one is made", failure.what()));
        Guarded([&] { Log::Warning("The device id is kept as " + Files::SetAside(path)); });
    }
    const std::string id = Replace(Random::NewGuid(), "-", "");
    // A disk that takes no writes, full or read-only, must not keep the game from starting: the
    // new id serves this run, and a later start with room keeps one.
    Guarded([&] { Files::Write(path, id); });
    return id;
}

} // namespace Host
