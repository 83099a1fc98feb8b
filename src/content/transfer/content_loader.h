// Decides which items of a manifest some tags need, and fetches them one after the other.
#pragma once

#include "content/transfer/content_installer.h"
#include "content/transfer/content_receivers.h"

#include <atomic>

namespace CDN {

class IContentLoader {
public:
    virtual ~IContentLoader() = default;

    // False on any failure but a StorageError, which passes on, and when the package had nothing
    // to copy. The entries of `currentManifest`, which must outlive the task, follow the items as
    // they are installed.
    virtual Task<bool> LoadDataAsync(Manifest& currentManifest, Manifest newManifest,
                                     LoadContentArgs loadContentArgs, CancellationToken token) = 0;
    virtual Task<std::optional<Manifest>> GetManifestAsync(bool isPreload) = 0;
    virtual void CleanupAllData() = 0;
    // In bytes.
    virtual std::int64_t GetLoadingContentSize(const Manifest& currentManifest,
                                               const Manifest& manifest,
                                               const LoadContentArgs& loadContentArgs) const = 0;
    // Deletes the installed files that `manifest` does not list in the same version.
    virtual void CleanupAllOldData(const Manifest& currentManifest, const Manifest& manifest) = 0;

    // Both tell only of loads from the server: the share of the bytes, and the files finished and
    // to fetch.
    Signal<float> OnLoadPercentChanged;
    Signal<int, int> OnFilesLoadCountChanged;
};

class ContentLoader final : public Object, public IContentLoader {
public:
    Task<bool> LoadDataAsync(Manifest& currentManifest, Manifest newManifest,
                             LoadContentArgs loadContentArgs, CancellationToken token) override;
    Task<std::optional<Manifest>> GetManifestAsync(bool isPreload) override;
    void CleanupAllData() override { _installer.CleanupAllData(); }
    std::int64_t GetLoadingContentSize(const Manifest& currentManifest, const Manifest& manifest,
                                       const LoadContentArgs& loadContentArgs) const override;
    void CleanupAllOldData(const Manifest& currentManifest, const Manifest& manifest) override;

    Abstracts::IContentReceiver& GetContentReceiver(bool isPreload);
    bool IsContentLoaded(IDownloadableManifestData& data) const {
        return _installer.IsContentInstalled(data);
    }
    bool IsContentSound(IDownloadableManifestData& data) const {
        return _installer.IsContentSound(data);
    }
    // Counts the items put in place since the start: content found missing stays missing until
    // this moves.
    int Installations() const { return _installations; }

private:
    using Items = List<DownloadableManifestData>;

    Items SelectItems(const Manifest& current, const Manifest& wanted,
                      const LoadContentArgs& args) const;
    Task<> InstallAll(Manifest& current, Items items, bool isPreload, CancellationToken token);
    void ReportProgress(double finishedBytes, std::int64_t totalBytes);

    ContentInstaller _installer;
    ContentRecivers::PreloadContentReceiver _preloadReceiver;
    ContentRecivers::HttpContentReceiver _httpReceiver;
    std::atomic<int> _installations = 0;
};

} // namespace CDN
