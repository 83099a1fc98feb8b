// The two sources of manifests and items: the content server, and the application's own package.
#pragma once

#include "content/model/manifest.h"
#include "engine/async/completion.h"

namespace CDN::Abstracts {

class IContentReceiver {
public:
    virtual ~IContentReceiver() = default;

    // Fills the temporary file at `path`, or removes it and throws. Progress runs from 0 to 1.
    virtual Task<> GetContentAsync(DownloadableManifestData contentManifestData, std::string path,
                                   CancellationToken token, Action<float> loadedBytesProgress) = 0;
    // Empty when none could be had.
    virtual Task<std::optional<Manifest>> GetManifestAsync() = 0;
};

} // namespace CDN::Abstracts

namespace CDN::ContentRecivers {

class BaseContentReceiver : public Object, public Abstracts::IContentReceiver {
public:
    Task<> GetContentAsync(DownloadableManifestData contentManifestData, std::string path,
                           CancellationToken token, Action<float> loadedBytesProgress) final;

private:
    virtual Task<> ReceiveData(DownloadableManifestData manifestData,
                               Action<float> loadedBytesProgress, std::string path,
                               CancellationToken token) = 0;
};

class HttpContentReceiver final : public BaseContentReceiver {
public:
    // In seconds, for a manifest.
    static constexpr int DefaultTimeout = 15;
    // An item's download fails once it passes its size by more than a little, once it has taken
    // longer than a slow connection would, and once it has brought less than a second's worth at
    // that speed in a whole window: then the player is not kept waiting for hours on it.
    static std::int64_t MostBytesOf(const DownloadableManifestData& item);
    static TimeSpan DeadlineOf(const DownloadableManifestData& item);
    static constexpr TimeSpan StallWindow = TimeSpan::Of(0, 0, 1, 0);
    static constexpr std::int64_t LeastBytesPerStallWindow = 16 << 10;

    // The manifest of this version of the application, or else the general one.
    Task<std::optional<Manifest>> GetManifestAsync() override;
    static Task<std::optional<Manifest>> LoadManifest(std::string manifestUrl);

private:
    Task<> ReceiveData(DownloadableManifestData manifestData, Action<float> loadedBytesProgress,
                       std::string path, CancellationToken token) override;
    Task<> Download(DownloadableManifestData item, std::string url, std::string path,
                    Action<float> loadedBytesProgress, CancellationToken token);
};

class PreloadContentReceiver final : public BaseContentReceiver {
public:
    Task<std::optional<Manifest>> GetManifestAsync() override;
    // Empty for a missing or empty file; throws for a malformed one.
    static std::optional<Manifest> LoadManifest(const std::string& manifestUrl);

private:
    Task<> ReceiveData(DownloadableManifestData manifestData, Action<float> loadedBytesProgress,
                       std::string path, CancellationToken token) override;
};

} // namespace CDN::ContentRecivers
