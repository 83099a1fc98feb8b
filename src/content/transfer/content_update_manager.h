// Runs a whole content load: checks the manifest against the application and the installed content,
// has the loader fetch the items, and records the outcome in the local manifest.
#pragma once

#include "content/transfer/content_loader.h"

namespace CDN {

class ContentUpdateManager {
public:
    explicit ContentUpdateManager(Shared<IContentLoader> contentLoader)
        : _contentLoader(std::move(contentLoader)) {}

    // Read on first use; a new, empty one when the file is missing or malformed.
    Manifest& CurrentManifest();
    // A packaged manifest is merged into the current one. Throws, and changes nothing, when the
    // file cannot be written.
    void UpdateLocalManifest(Manifest newManifest, bool usePreload);
    // Writes the current manifest as it stands in memory.
    void WriteLocalManifest();

    // The manifest is empty whenever the result is an error.
    Task<std::pair<ContentLoadResult, std::optional<Manifest>>> GetManifest(bool usePreload);
    // These two empty the content folder first when the manifest is of a newer generation.
    std::int64_t GetLoadingContentSize(const Manifest& manifest,
                                       const LoadContentArgs& loadContentArgs);
    Task<ContentLoadResult> LoadContent(Manifest manifest, LoadContentArgs loadingArgs,
                                        CancellationToken token);
    void CheckOldContent(const Manifest& manifest);

    // Both answer true when they found an error.
    static bool CheckLoadingDefaultErrors(const Manifest& manifest,
                                          const LoadContentArgs& loadingArgs,
                                          ContentLoadResult& contentLoadResult);
    static bool CheckInternetConnection(bool usePreload, ContentLoadResult& contentLoadResult);

private:
    void DropOlderGeneration(const Manifest& manifest);

    Shared<IContentLoader> _contentLoader;
    std::optional<Manifest> _currentManifest;
};

} // namespace CDN
