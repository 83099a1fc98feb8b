// What content there is. One format serves the server's manifest, the packaged one, and the local
// one that records what the device last accepted.
#pragma once

#include "core/prelude.h"
#include "engine/platform/application.h"

namespace CDN::Data {

ENGINE_ENUM(CdnContentType, Prefab, Economy, Text);

// The tag of the game-wide balance data. Any other tag is a location id.
inline constexpr const char* EconomyTag = "Economy";

struct DownloadableManifestData {
    void Describe(Fields& fields);

    // The file's name, and its folder both on the server and on the device.
    std::string Name;
    std::string Path;
    // The group with which the item is fetched.
    std::string Tag;
    CdnContentType ContentType{};
    int Version = 0;
    // In bytes.
    std::int64_t Size = 0;
};

using IDownloadableManifestData = const DownloadableManifestData;

// Whom an A/B entry is for: the players of a group that the publisher's kit names, on some
// platforms. The content tool's setup entry and the manifest's item both carry it.
struct ConfigABTarget {
    void Describe(Fields& fields);

    std::string GroupsId;
    List<RuntimePlatform> Platforms;
};

// Whom an A/B entry is for: the players of some of the backend's groups, on some platforms.
struct ServerABTarget {
    void Describe(Fields& fields);

    List<int> ABGroups;
    List<RuntimePlatform> Platforms;
};

// An item's version for the players of a group that the publisher's kit names.
struct ConfigABTestDownloadableManifestData : DownloadableManifestData, ConfigABTarget {
    void Describe(Fields& fields);
};

// An item's version for the players of some of the backend's groups.
struct ServerABTestDownloadableManifestData : DownloadableManifestData, ServerABTarget {
    void Describe(Fields& fields);
};

struct Manifest {
    // In bytes: far beyond any item that the game ships, and small enough that sums cannot
    // overflow. A manifest that states more for an item is refused.
    static constexpr std::int64_t LargestItemSize = std::int64_t{256} << 20;

    // Throws a FormatError for a malformed text, and for an item outside the content folder.
    static Manifest Parse(std::string_view text);
    void Describe(Fields& fields);

    // The first item of that name, or null.
    const Data::DownloadableManifestData* FindItem(const std::string& name) const;

    // Both change the versions of items, and tell whether any override applied and which.
    bool ProcessServerABData(int serverGroup, std::string& groupInfo, DateTime registrationDay);
    bool ProcessConfigABData(const std::string& group, std::string& groupInfo);

    std::string RequiredAppVersion;
    // A higher one invalidates everything that is installed.
    int GeneralVersion = 0;
    List<Data::DownloadableManifestData> DownloadableManifestData;
    List<ConfigABTestDownloadableManifestData> ConfigABTestManifestData;
    List<ServerABTestDownloadableManifestData> ServerABTestManifestData;
    // "MM/dd/yyyy". The backend's groups count only for players who registered then or later.
    std::optional<std::string> MinimalInstallationDate;

private:
    bool Override(IDownloadableManifestData& entry, const List<RuntimePlatform>& platforms);
};

struct LoadContentArgs {
    List<std::string> Tags;
    // From the content packaged with the application, rather than from the server.
    bool UsePreload = false;
};

ENGINE_ENUM(LoadResult, Success, Error);
// `CannotWrite`: the device is full, or does not let the game write its content folder.
ENGINE_ENUM(ErrorReason, Unknown, NoInternet, WrongAppVersion, DownloadError, NoContentLoaded,
            CannotWrite);

struct ContentLoadResult {
    static ContentLoadResult Failure(ErrorReason reason) { return {LoadResult::Error, reason}; }
    bool IsError() const { return Result == LoadResult::Error; }
    bool operator==(const ContentLoadResult&) const = default;

    LoadResult Result = LoadResult::Success;
    ErrorReason Reason = ErrorReason::Unknown;
};

} // namespace CDN::Data

namespace CDN {
using namespace CDN::Data;
}
