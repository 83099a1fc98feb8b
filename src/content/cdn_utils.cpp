/*
 * Turns an item's name, folder, kind and version into the places where it is found: a file on the
 * device, a file in the application's package, or an address on the content server. All of them
 * swap the name's last extension for that of the kind, so the file keeps one name everywhere. The
 * version is part of the address but not of the installed path, so a new version takes the old
 * file's place. Server addresses rest on a global record that InitUriUtils fills, so it has to run
 * before one is built.
 */
#include "content/cdn_utils.h"

#include "core/storage/corvane_constants.h"
#include "core/text/string_utils.h"
#include "engine/base/process.h"
#include "engine/platform/files.h"
#include "engine/platform/network.h"

namespace CDN::Utilities {
namespace {

struct ContentServer {
    std::string Domain;
    std::string ProjectFolder;
};

// A dot starts an extension when no slash follows it: "Economy/a.b" is cut to "Economy/a", while
// "v1.2/a" stays whole because its last mark is the slash.
std::string WithExtensionOf(CdnContentType contentType, std::string path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot != std::string::npos && path[dot] == '.') path.resize(dot);
    return path + "." + CdnUtils::GetExtensionByContentType(contentType);
}

// Segments are escaped one by one, so that the slashes between them stay separators.
std::string EscapePath(const std::string& path) {
    return Join(Split(path, '/').Select(EscapeForUrl), "/");
}

// The content tool's sizes keep English marks on every machine: "1,234.50".
std::string WithTwoDecimals(double value) { return StringUtils::WithThousands(ToFixed(value, 2)); }

} // namespace

namespace CdnUtils {

std::string GetExtensionByContentType(CdnContentType contentType) {
    switch (contentType) {
    case CdnContentType::Prefab:
    case CdnContentType::Economy: return "stowpak";
    case CdnContentType::Text: return "json";
    }
    // Reached for a value outside the listed kinds; CheckItem refuses such items while a manifest
    // is parsed.
    throw ArgumentError("Can't find " + NameOf(contentType));
}

std::string GetCurrentPlatform() { return "Android"; }

std::string ContentFolderPath() {
    return Files::Combine(CorvaneConstants::PersistentDataPath(), ContentFolder);
}

std::string InstalledPath(const std::string& fileName, const std::string& customFolder,
                          CdnContentType contentType, bool temp) {
    const std::string folder = customFolder.empty()
                                   ? ContentFolderPath()
                                   : Files::Combine(ContentFolderPath(), customFolder);
    // The marker goes behind the new extension, as in "a.stowpak.temp"; added to the name
    // beforehand, it would be cut off as the old extension.
    return WithExtensionOf(contentType, folder + "/" + fileName) + (temp ? TempPrefix : "");
}

std::string InstalledPath(IDownloadableManifestData& item, bool temp) {
    return InstalledPath(item.Name, item.Path, item.ContentType, temp);
}

// The extension is added here so that the later swap replaces it and spares the rest: DataName
// "a.prefab" gives "a.prefab.stowpak" and keeps that name in InstalledPath, whereas a bare
// "a.prefab" would turn into "a.stowpak".
DownloadableManifestData MakeItem(const DownloadableSetupData& setup, std::int64_t size) {
    return {.Name = setup.DataName + "." + GetExtensionByContentType(setup.ContentType),
            .Path = setup.Path,
            .Tag = setup.Tag,
            .ContentType = setup.ContentType,
            .Version = setup.Version,
            .Size = size};
}

ConfigABTestDownloadableManifestData MakeItem(const ConfigABDownloadableSetupData& setup,
                                              std::int64_t size) {
    // The cast picks the plain overload; without it, overload resolution would choose this very
    // function.
    return {MakeItem(static_cast<const DownloadableSetupData&>(setup), size),
            static_cast<const ConfigABTarget&>(setup)};
}

ServerABTestDownloadableManifestData MakeItem(const ServerABDownloadableSetupData& setup,
                                              std::int64_t size) {
    return {MakeItem(static_cast<const DownloadableSetupData&>(setup), size),
            static_cast<const ServerABTarget&>(setup)};
}

std::string GetStringSizeFromBytes(std::int64_t byteCount) {
    const double kilobytes = static_cast<double>(byteCount) / 1024;
    const double megabytes = kilobytes / 1024;
    // Megabytes take over above 1, not at it: 1,048,576 bytes read "1,024.00Kb." and 1,572,864
    // read "1.50Mb.".
    return megabytes > 1 ? WithTwoDecimals(megabytes) + "Mb." : WithTwoDecimals(kilobytes) + "Kb.";
}

std::string GetPackDestinationRootPath(bool isPreload) {
    const std::string& packaged = Outside<Application>().PackagedFolder;
    return isPreload ? Files::Combine(packaged, Preload)
                     : Files::Combine(Files::FolderOf(packaged), "CDN");
}

} // namespace CdnUtils

namespace CdnApiUtils {

void InitUriUtils(std::string domain, std::string projectFolder) {
    Global<ContentServer>() = {std::move(domain), std::move(projectFolder)};
}

// The record starts out empty, so this is also false until InitUriUtils has run.
bool HasServer() { return !Global<ContentServer>().Domain.empty(); }

std::string CdnEndPoint() {
    const ContentServer& server = Global<ContentServer>();
    return Format("{0}/{1}/{2}/{3}/", server.Domain, server.ProjectFolder, Environment,
                  CdnUtils::GetCurrentPlatform());
}

std::string LocalEndPoint() {
    return Format("{0}/{1}/", CdnUtils::GetPackDestinationRootPath(true),
                  CdnUtils::GetCurrentPlatform());
}

std::string GetEndPoint(bool local) { return local ? LocalEndPoint() : CdnEndPoint(); }

std::string GetManifestUri(bool local, const std::string& customVersionTag) {
    return GetEndPoint(local) + CdnUtils::ManifestName + customVersionTag + ".json";
}

std::string GetContentUri(IDownloadableManifestData& data, bool local) {
    // Path "Economy", version 3 and name "a.asset.stowpak" give "Economy/3/a.asset.stowpak".
    const std::string path = WithExtensionOf(
        data.ContentType, Format("{0}/{1}/{2}", data.Path, data.Version, data.Name));
    return GetEndPoint(local) + (local ? path : EscapePath(path));
}

} // namespace CdnApiUtils

} // namespace CDN::Utilities
