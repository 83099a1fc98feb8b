// Where content lives: on the server, in the application's package, and on the device.
#pragma once

#include "content/model/cdn_setup.h"

namespace CDN::Utilities {

namespace CdnUtils {

inline constexpr const char* ManifestName = "Manifest";
inline constexpr const char* ContentFolder = "Content";
inline constexpr const char* Preload = "Preload";
inline constexpr const char* TempPrefix = ".temp";

std::string GetExtensionByContentType(CdnContentType contentType);
std::string GetCurrentPlatform();

std::string ContentFolderPath();
// The name's last extension gives way to that of the kind. With `temp`, the file that is filled
// while the item is fetched.
std::string InstalledPath(const std::string& fileName, const std::string& customFolder,
                          CdnContentType contentType, bool temp);
std::string InstalledPath(IDownloadableManifestData& item, bool temp);

DownloadableManifestData MakeItem(const DownloadableSetupData& setup, std::int64_t size);
ConfigABTestDownloadableManifestData MakeItem(const ConfigABDownloadableSetupData& setup,
                                              std::int64_t size);
ServerABTestDownloadableManifestData MakeItem(const ServerABDownloadableSetupData& setup,
                                              std::int64_t size);

// These two serve content tools.
std::string GetStringSizeFromBytes(std::int64_t byteCount);
std::string GetPackDestinationRootPath(bool isPreload);

} // namespace CdnUtils

// With `local`, an address is the path of a file in the package.
namespace CdnApiUtils {

inline constexpr const char* Environment = "Prod";

void InitUriUtils(std::string domain, std::string projectFolder);
// False in a deployment without a content host.
bool HasServer();

std::string CdnEndPoint();
std::string LocalEndPoint();
std::string GetEndPoint(bool local);
std::string GetManifestUri(bool local, const std::string& customVersionTag = {});
std::string GetContentUri(IDownloadableManifestData& data, bool local);

} // namespace CdnApiUtils

} // namespace CDN::Utilities

namespace CDN {
using namespace Utilities;
}
