// What the desktop and the headless host share: the process, the claimed data folder, the stores,
// the network and the kits' stand-ins. Destroying a host quits the game properly.
#pragma once

#include "engine/base/clock.h"
#include "engine/base/process.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/files.h"
#include "host/descriptor.h"
#include "host/storage/data_folder.h"
#include "host/storage/package.h"

namespace Host {

class AdvertisementPlayer;
class NetworkThreads;
class NotificationCentre;

struct HostSetup {
    std::string DataFolder;
    // Where the store keeps its record of sales, outside every data folder: one for the machine's
    // user, shared by all the data folders that the user plays.
    std::string StoreFolder;
    Package Packaged;
    std::shared_ptr<DeploymentSettings> Settings;
    std::uint64_t Seed = 0;
    // The real disk when empty; a test may hand in one that fails.
    std::shared_ptr<IFileSystem> FileSystem;
    // The files that the game keeps in the data folder, beside the host's.
    Engine::List<Engine::KeptFile> GameFiles;
};

// All empty for the empty path. Throws an error of one line that names the file. A platform
// account that is not empty stands in for the file's.
std::shared_ptr<DeploymentSettings> LoadSettings(const std::string& path,
                                                 const std::string& platformAccount = "");

class GameHost {
public:
    // Tells the game and writes what is pending. Only the first call does anything.
    void Quit();
    // Losing the focus goes with pausing, as on a phone.
    void SetPaused(bool isPaused);

    NotificationCentre& Notifications() { return *_notifications; }
    AdvertisementPlayer& Advertisements() { return *_advertisements; }

protected:
    GameHost(const HostSetup& setup, std::shared_ptr<IHostClock> clock);
    ~GameHost();

    void RunFrame(float realSeconds);
    NetworkThreads& Network() { return *_network; }

private:
    void ProvideStorage(const HostSetup& setup);
    void ProvideNetwork();
    void ProvideAdvertisements();
    void ProvidePlatformAccount(const DeploymentSettings& settings);
    std::string DeviceId() const;
    void ProvideStore(const std::string& folder, const std::string& deviceId);

    DataFolder _dataFolder;
    // The store's folder, held for as long as the game runs: one game at a time reaches the store.
    Descriptor _storeLock;
    Process _process;
    std::shared_ptr<NetworkThreads> _network;
    std::shared_ptr<NotificationCentre> _notifications;
    std::shared_ptr<AdvertisementPlayer> _advertisements;
    float _secondsSinceFlush = 0;
};

} // namespace Host
