/*
 * Brings a manifest or a single item, either from the server or from the package. Whatever the
 * source, `GetContentAsync` wraps `ReceiveData` and removes the temporary file when that throws. A
 * download runs as a routine of its own that leaves its state in a shared `Transfer`, while
 * `Download` looks at it at intervals, passes progress on and gives up on a slow one. A manifest
 * that cannot be had comes back as none, whereas a failure to bring an item is thrown on to the
 * caller.
 */
#include "content/transfer/content_receivers.h"

#include "content/cdn_utils.h"
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "engine/base/process.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "engine/platform/network.h"

namespace CDN::ContentRecivers {
namespace {

constexpr float ProgressIntervalSeconds = 0.1f;
// A server may send a little more than the manifest says, never more than a manifest may state.
constexpr std::int64_t MostItemBytes = Manifest::LargestItemSize;
constexpr std::int64_t SmallestAllowance = 64 << 10;
// An item has this long, and as long again as it takes at the floor speed.
constexpr double LeastDownloadSeconds = 15;
constexpr double FloorBytesPerSecond = 16 << 10;
// The time of an item whose size the manifest leaves out is counted for this many bytes.
constexpr std::int64_t UnstatedItemBytes = 16 << 20;

// Written by the request's callbacks and routine, read by the loop in `Download`. It is shared so
// that each of them keeps it alive. `Response` stays empty until the request has returned one.
struct Transfer {
    float Progress = 0;
    std::int64_t Arrived = 0;
    std::optional<HttpResponse> Response;
};

Routine RunTransfer(HttpRequest request, CancellationToken token, Shared<Transfer> transfer) {
    transfer->Response = co_await Outside<IHttpClient>().Send(std::move(request), token);
}

void LogAttempt(const std::string& what, const std::string& url) {
    Log::Info(Format("<color=yellow>Try load {0} {1}</color>", what, url));
}

// Once installed, a bundle that was cut short or garbled would pass for a good one.
Task<> VerifyBundle(std::string path) {
    // The unpacked bytes are dropped: what counts is whether unpacking throws. It runs in the
    // background, as a bundle may be large.
    co_await InBackground([path] { Unzip(Files::Read(path).value_or("")); });
}

} // namespace

// The surplus is an eighth of the size, but at least 64 KiB: 8 MiB may grow to 9 MiB, and 100 KiB
// to 164 KiB. An item without a stated size gets the full limit.
std::int64_t HttpContentReceiver::MostBytesOf(const DownloadableManifestData& item) {
    if (item.Size <= 0) return MostItemBytes;
    return std::min(item.Size + std::max(item.Size / 8, SmallestAllowance), MostItemBytes);
}

// An item of 1 MiB has 15 + 64 = 79 s; one of unstated size counts as 16 MiB and has 15 + 1024 =
// 1039 s.
TimeSpan HttpContentReceiver::DeadlineOf(const DownloadableManifestData& item) {
    // Bounded as the bytes are, so that a manifest cannot make an item wait for ever.
    const std::int64_t counted =
        item.Size > 0 ? std::min(item.Size, MostItemBytes) : UnstatedItemBytes;
    const auto bytes = static_cast<double>(counted);
    return TimeSpan::FromSeconds(LeastDownloadSeconds + bytes / FloorBytesPerSecond);
}

Task<> BaseContentReceiver::GetContentAsync(DownloadableManifestData contentManifestData,
                                            std::string path, CancellationToken token,
                                            Action<float> loadedBytesProgress) {
    try {
        co_await ReceiveData(contentManifestData, loadedBytesProgress, path, token);
    } catch (const std::exception&) {
        // This is the path that `BeginInstallation` returned, worked out anew from the item. The
        // bare `throw` below keeps the exception's class, by which the loader tells a
        // `StorageError` from the rest.
        Files::Delete(CdnUtils::InstalledPath(contentManifestData, true));
        throw;
    }
}

Task<std::optional<Manifest>> HttpContentReceiver::GetManifestAsync() {
    const List<std::string> versionTags{Outside<Application>().Version, ""};
    for (const std::string& versionTag : versionTags) {
        const std::string url = CdnApiUtils::GetManifestUri(false, versionTag);
        LogAttempt("manifest", url);
        // The first address that yields a manifest wins. A malformed one counts as a failure too,
        // so the next address is tried.
        if (std::optional<Manifest> manifest = co_await LoadManifest(url)) co_return manifest;
    }
    co_return std::nullopt;
}

Task<std::optional<Manifest>> HttpContentReceiver::LoadManifest(std::string manifestUrl) {
    try {
        const HttpResponse response = co_await Outside<IHttpClient>().Send(
            {.Url = manifestUrl, .Timeout = TimeSpan::FromSeconds(DefaultTimeout)});
        if (!response.IsSuccess()) throw Error(response.Error);
        // An empty body is refused even when the response reports success.
        if (response.Body.empty()) throw Error("Manifest in empty");
        co_return Manifest::Parse(response.Body);
    } catch (const std::exception& failure) {
        Log::Warning(Format("Can't get CDN manifest {0}: {1}", manifestUrl, failure.what()));
        co_return std::nullopt;
    }
}

Task<> HttpContentReceiver::ReceiveData(DownloadableManifestData manifestData,
                                        Action<float> loadedBytesProgress, std::string path,
                                        CancellationToken token) {
    const std::string url = CdnApiUtils::GetContentUri(manifestData, false);
    LogAttempt("content", url);
    try {
        co_await Download(manifestData, url, path, loadedBytesProgress, token);
        // The download has to be complete before the file is read back. Text items are no bundles,
        // so they are not unpacked.
        if (manifestData.ContentType != CdnContentType::Text) co_await VerifyBundle(path);
        Log::Info("Download saved to: " + Replace(path, "/", "\\") + "\n");
    } catch (const std::exception& failure) {
        Log::Warning(Format("Can't get content : {0} {1}", failure.what(), url));
        throw;
    }
}

Task<> HttpContentReceiver::Download(DownloadableManifestData item, std::string url,
                                     std::string path, Action<float> loadedBytesProgress,
                                     CancellationToken token) {
    const auto transfer = Make<Transfer>();
    const Action<float> onProgress(this, [transfer](float share) { transfer->Progress = share; });
    const Action<std::int64_t> onArrived(
        this, [transfer](std::int64_t bytes) { transfer->Arrived = bytes; });
    const RoutineHandle sending = Run(this, RunTransfer({.Url = url,
                                                         .DownloadPath = path,
                                                         .MostBodyBytes = MostBytesOf(item),
                                                         .OnProgress = onProgress,
                                                         .OnArrived = onArrived},
                                                        token, transfer));
    // Always throws. The request is stopped first, so that it does not go on writing to the
    // temporary file that `GetContentAsync` then deletes.
    const auto giveUp = [&](const std::string& why) {
        sending.Stop();
        Log::Warning("CDN: the download " + why);
        throw Error("CDN: Failed to load file");
    };
    const TimeSpan deadline = DeadlineOf(item);
    const Stopwatch watch;
    Stopwatch window;
    std::int64_t arrivedBefore = 0;
    while (sending.IsRunning()) {
        co_await RealSeconds(ProgressIntervalSeconds);
        Log::Info("CDN : progress = " + ToText(transfer->Progress));
        // A full share is held back here: the loader reports the item as finished once it has been
        // moved into place.
        if (transfer->Progress != 1) loadedBytesProgress(transfer->Progress);
        // The transfer may have ended during the wait, and a finished one must not be judged late
        // or stalled.
        if (!sending.IsRunning()) break;
        if (watch.Elapsed() > deadline)
            giveUp(Format("has taken more than {0} s", deadline.TotalSeconds()));
        // Speed is judged once per full window, by the bytes that came within it: 500 at its start
        // and 700 at its end count as 200. This catches a stalled transfer long before a large
        // item's deadline.
        if (window.Elapsed() < StallWindow) continue;
        if (transfer->Arrived - arrivedBefore < LeastBytesPerStallWindow) {
            giveUp(Format("has brought {0} bytes in the last {1} s",
                          transfer->Arrived - arrivedBefore, StallWindow.TotalSeconds()));
        }
        arrivedBefore = transfer->Arrived;
        window.Restart();
    }
    // Comes before the response is looked at, so that a cancelled download is not reported as a
    // failed one.
    token.ThrowIfCancelled();
    if (transfer->Response && transfer->Response->IsSuccess()) co_return;
    if (!transfer->Response) throw Error("CDN: Failed to load file");
    // Kept apart from the other failures because `LoadDataAsync` lets a `StorageError` through to
    // its caller, but turns an ordinary error into false.
    if (transfer->Response->Outcome == HttpOutcome::Unwritable) {
        throw StorageError(transfer->Response->Error);
    }
    Log::Warning("CDN: " + transfer->Response->Error);
    throw Error("CDN: Failed to load file");
}

Task<std::optional<Manifest>> PreloadContentReceiver::GetManifestAsync() {
    try {
        co_return LoadManifest(CdnApiUtils::GetManifestUri(true));
    } catch (const std::exception& failure) {
        Log::Warning(Format("Can't get Pre-loaded manifest: {0}", failure.what()));
        co_return std::nullopt;
    }
}

std::optional<Manifest> PreloadContentReceiver::LoadManifest(const std::string& manifestUrl) {
    const std::string text = Files::Read(manifestUrl).value_or("");
    // A missing or empty file gives no manifest without an exception; a malformed one throws,
    // which `GetManifestAsync` catches and logs.
    return text.empty() ? std::nullopt : std::optional(Manifest::Parse(text));
}

// Takes neither progress nor cancellation: a copy once begun runs to its end, and the loader looks
// at the token before the next item.
Task<> PreloadContentReceiver::ReceiveData(DownloadableManifestData manifestData, Action<float>,
                                           std::string path, CancellationToken) {
    const std::string source = CdnApiUtils::GetContentUri(manifestData, true);
    Log::Info("Copying: " + source);
    co_await InBackground([source, path] {
        const std::optional<std::string> bytes = Files::Read(source);
        // Thrown before anything is written; the empty temporary file is then removed by
        // `GetContentAsync`.
        if (!bytes) throw FileError("The package lacks " + source);
        Outside<IFileSystem>().Write(path, *bytes);
    });
}

} // namespace CDN::ContentRecivers
