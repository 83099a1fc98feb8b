// The player's data folder, claimed for as long as this object lives. Deleting an account empties
// the folder, so one that holds somebody else's files is refused, as is one that is in use.
#pragma once

#include "engine/platform/files.h"
#include "host/descriptor.h"

#include <string>

namespace Host {

class DataFolder {
public:
    // The host's own files, in its hidden folder.
    static constexpr const char* PreferencesName = "preferences.json";
    // The preferences kept apart from the others.
    static constexpr const char* ApartName = "apart";
    // The second copies of the values kept apart.
    static constexpr const char* ApartCopyName = "apart.copy";
    static constexpr const char* SecretsName = "secrets.bin";
    static constexpr const char* SecretsKeyName = "secrets.key";
    static constexpr const char* DeviceIdName = "device-id";
    static constexpr const char* NotificationsName = "notifications.txt";
    // Where older versions kept the store's record of its sales, which the store now keeps on its
    // side: one found here is the store's to take over.
    static constexpr const char* StoreDeliveriesName = "store-deliveries.json";

    // The files of the host in any data folder, by their paths in it; the game's own are listed
    // apart.
    static const Engine::List<Engine::KeptFile>& KeptFiles();

    // The game's own folder under the XDG data home.
    static std::string DefaultPath();
    // The store's own folder beside it, for the record of its sales: no data folder holds it.
    static std::string DefaultStorePath();

    // Creates the folder when it is missing. Throws a FileError that says why it was refused.
    // `gameFiles`, the files that the game keeps beside the host's, tell a folder that still holds
    // the game's save after its hidden folder went (a backup or a cleaner that passes over hidden
    // folders) from one that is not the game's.
    explicit DataFolder(const std::string& path,
                        const Engine::List<Engine::KeptFile>& gameFiles = {});

    const std::string& Path() const { return _path; }
    // For the host's own files. They lie in a hidden folder, which also marks this one as ours.
    std::string HostFile(const std::string& name) const;

private:
    std::string _path;
    Descriptor _lock;
};

} // namespace Host
