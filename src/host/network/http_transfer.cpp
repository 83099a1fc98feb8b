#include "host/network/http_transfer.h"

#include "engine/base/text.h"

#include "host/descriptor.h"
#include "host/storage/disk.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <curl/curl.h>
#include <unistd.h>

namespace Host {

namespace {

constexpr const char* WebProtocols = "http,https";
constexpr long MaxRedirects = 10;
constexpr long ConnectSeconds = 30;
constexpr long DeadConnectionSeconds = 100;
constexpr int ProgressMilliseconds = 50;
constexpr std::size_t MaxBodyInMemory = 64 << 20;

// Failures that come before a connection is made, so before any byte of the request is written.
bool IsBeforeConnection(CURLcode result) {
    return result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_URL_MALFORMAT ||
           result == CURLE_COULDNT_RESOLVE_PROXY || result == CURLE_COULDNT_RESOLVE_HOST ||
           result == CURLE_COULDNT_CONNECT;
}

bool BreaksHeader(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A request that carries something, such as a change of the gems or a login, asks the backend to
// do something. Moved for good or for now, it goes on as it was sent, its body with it: turned
// into a GET, as browsers do, it would read what the new address holds and answer as if the
// change had been made. It goes on only on the same host; moved elsewhere, it fails as sent to
// nobody. A "see other" answer is the server's word that it took the request, read where it says.
bool FollowsOnlyOnItsHost(const HttpRequest& request) {
    return request.Method != "GET" && request.Method != "HEAD";
}

// The host of a URL in lower case, and whether the URL is secure; an empty host when it cannot be
// read.
std::pair<std::string, bool> HostOf(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parts{curl_url(), curl_url_cleanup};
    char* host = nullptr;
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parts.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return {};
    std::pair<std::string, bool> found{ToLower(host), ToLower(url).starts_with("https:")};
    curl_free(host);
    return found;
}

// Whether a request to `from` may go on at `to`: the same host, never from https to http.
bool IsOnTheSameHost(const std::string& from, const std::string& to) {
    const auto [fromHost, isFromSecure] = HostOf(from);
    const auto [toHost, isToSecure] = HostOf(to);
    return !fromHost.empty() && fromHost == toHost && (isToSecure || !isFromSecure);
}

class HttpTransfer {
public:
    explicit HttpTransfer(const HttpRequest& request) : _request(request) {
        if (!_easy || !_multi) throw Error("The HTTP library cannot start");
        OpenDownload();
        SetRequest();
        SetHeaders();
        SetLimits();
        curl_multi_add_handle(_multi.get(), _easy.get());
    }
    ~HttpTransfer() { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    HttpResponse Run(const std::stop_token& stop,
                     const std::function<void(float, std::int64_t)>& report) {
        const std::stop_callback wake(stop, [this] { curl_multi_wakeup(_multi.get()); });
        float reported = 0;
        std::int64_t reportedBytes = 0;
        // The file to download into could not be opened: nothing was asked.
        if (_writeError != 0) {
            HttpResponse unsent = Finish();
            unsent.IsNotSent = true;
            return unsent;
        }
        while (!stop.stop_requested()) {
            int running = 0;
            curl_multi_perform(_multi.get(), &running);
            if (Progress() != reported || _received != reportedBytes)
                report(reported = Progress(), reportedBytes = _received);
            if (running == 0) return Finish();
            curl_multi_poll(_multi.get(), nullptr, 0, ProgressMilliseconds, nullptr);
        }
        return CancelledResponse(false);
    }

    // Where an answer that was not followed sends the request; empty for any other answer.
    std::string RedirectUrl() const {
        const char* url = Info<char*>(CURLINFO_REDIRECT_URL);
        return url ? std::string(url) : std::string();
    }

private:
    template <class T> void Option(CURLoption option, T value) {
        curl_easy_setopt(_easy.get(), option, value);
    }
    template <class T> T Info(CURLINFO info) const {
        T value{};
        curl_easy_getinfo(_easy.get(), info, &value);
        return value;
    }

    void OpenDownload() {
        if (_request.DownloadPath.empty()) return;
        _download = Descriptor(OpenForWriting(_request.DownloadPath));
        if (!_download) _writeError = errno;
    }

    void SetRequest() {
        Option(CURLOPT_URL, _request.Url.c_str());
        Option(CURLOPT_WRITEFUNCTION, &Receive);
        Option(CURLOPT_WRITEDATA, this);
        if (_request.Method == "GET" && _request.Body.empty()) return;
        if (_request.Method == "HEAD") return Option(CURLOPT_NOBODY, 1L);
        Option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
        Option(CURLOPT_POSTFIELDS, _request.Body.data());
        if (_request.Method != "POST") Option(CURLOPT_CUSTOMREQUEST, _request.Method.c_str());
    }

    void SetHeaders() {
        // Without this, a large body first waits for the server's leave to go on.
        _headers.reset(curl_slist_append(nullptr, "Expect:"));
        for (const auto& [name, value] : _request.Headers) {
            const std::string line = name + ": " + value;
            if (BreaksHeader(line)) throw ArgumentError("A header holds a line break");
            curl_slist_append(_headers.get(), line.c_str());
        }
        Option(CURLOPT_HTTPHEADER, _headers.get());
    }

    void SetLimits() {
        const bool isSecure = ToLower(_request.Url).starts_with("https:");
        Option(CURLOPT_NOSIGNAL, 1L);
        Option(CURLOPT_PROTOCOLS_STR, WebProtocols);
        Option(CURLOPT_REDIR_PROTOCOLS_STR, isSecure ? "https" : WebProtocols);
        Option(CURLOPT_FOLLOWLOCATION, FollowsOnlyOnItsHost(_request) ? 0L : 1L);
        Option(CURLOPT_MAXREDIRS, MaxRedirects);
        Option(CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
        Option(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Option(CURLOPT_LOW_SPEED_TIME, DeadConnectionSeconds);
        if (_request.MostBodyBytes > 0) {
            Option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_request.MostBodyBytes));
        }
        Option(CURLOPT_TIMEOUT_MS,
               static_cast<long>(_request.Timeout.Ticks / TimeSpan::TicksPerMillisecond));
    }

    // Taking fewer bytes than were offered fails the transfer.
    static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* transfer) {
        HttpTransfer& self = *static_cast<HttpTransfer*>(transfer);
        self._received += static_cast<std::int64_t>(count);
        if (self._received > self.MostBytes()) {
            self._isTooLarge = true;
            return 0;
        }
        if (!self._download) {
            self._body.append(bytes, count);
            return count;
        }
        for (std::string_view rest(bytes, count); !rest.empty();) {
            const ssize_t written =
                TEMP_FAILURE_RETRY(write(self._download.Number(), rest.data(), rest.size()));
            if (written < 0) {
                self._writeError = errno;
                return 0;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        return count;
    }

    std::int64_t MostBytes() const {
        if (_request.MostBodyBytes > 0) return _request.MostBodyBytes;
        return _download ? INT64_MAX : static_cast<std::int64_t>(MaxBodyInMemory);
    }

    float Progress() const {
        const auto total = Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        const auto arrived = Info<curl_off_t>(CURLINFO_SIZE_DOWNLOAD_T);
        return total > 0 ? static_cast<float>(arrived) / static_cast<float>(total) : 0;
    }

    HttpResponse Finish() {
        int queued = 0;
        const CURLMsg* message = curl_multi_info_read(_multi.get(), &queued);
        CURLcode result = message ? message->data.result : CURLE_FAILED_INIT;
        if (_download && close(_download.Release()) != 0 && _writeError == 0) _writeError = errno;
        if (_writeError != 0) {
            return {.Outcome = IsStorageRefusal(_writeError) ? HttpOutcome::Unwritable
                                                             : HttpOutcome::Failed,
                    .Error = Format("Cannot write {0}: {1}", _request.DownloadPath,
                                    std::strerror(_writeError))};
        }
        if (_isTooLarge) {
            return {.Outcome = HttpOutcome::Failed,
                    .Error = Format("The answer is larger than {0} bytes", MostBytes())};
        }
        if (result != CURLE_OK) {
            const bool isLate = result == CURLE_OPERATION_TIMEDOUT;
            return {.Outcome = isLate ? HttpOutcome::TimedOut : HttpOutcome::Failed,
                    .Error = curl_easy_strerror(result),
                    .IsNotSent = IsBeforeConnection(result)};
        }
        HttpResponse response{HttpOutcome::Answered,
                              static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE)),
                              std::move(_body)};
        if (!response.IsSuccess()) response.Error = Format("HTTP status {0}", response.Status);
        return response;
    }

    const HttpRequest& _request;
    std::string _body;
    Descriptor _download;
    std::int64_t _received = 0;
    bool _isTooLarge = false;
    int _writeError = 0;
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> _headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, void (*)(CURL*)> _easy{curl_easy_init(), curl_easy_cleanup};
    std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> _multi{curl_multi_init(), curl_multi_cleanup};
};

} // namespace

HttpResponse PerformHttp(const HttpRequest& request, const std::stop_token& stop,
                         const std::function<void(float, std::int64_t)>& reportProgress) {
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    HttpResponse response;
    try {
        HttpRequest hop = request;
        const auto start = std::chrono::steady_clock::now();
        for (long moves = 0;; ++moves) {
            // A request that cannot be made fails before anything is sent; after a first hop that
            // was answered, the server has had the request.
            response.IsNotSent = moves == 0;
            HttpTransfer transfer(hop);
            response = transfer.Run(stop, reportProgress);
            if (moves > 0) response.IsNotSent = false;
            const std::string next = transfer.RedirectUrl();
            if (response.Outcome != HttpOutcome::Answered || next.empty() ||
                !FollowsOnlyOnItsHost(hop))
                break;
            if (moves == MaxRedirects) {
                response.Error = Format("Moved more than {0} times", MaxRedirects);
                break;
            }
            if (!IsOnTheSameHost(hop.Url, next)) {
                response.Error = Format("HTTP status {0}: moved to another host, {1}; not followed",
                                        response.Status, next);
                break;
            }
            // "See other": the request was taken, and its answer is read there.
            if (response.Status == 303) {
                hop.Method = "GET";
                hop.Body.clear();
            }
            hop.Url = next;
            if (request.Timeout.Ticks > 0) {
                const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
                hop.Timeout = request.Timeout -
                              TimeSpan::FromMilliseconds(static_cast<double>(spent.count()));
                if (hop.Timeout.Ticks <= 0) {
                    response = {.Outcome = HttpOutcome::TimedOut, .Error = "Timed out"};
                    break;
                }
            }
        }
    } catch (const Error& failure) {
        response.Error = failure.what();
    }
    if (!response.IsSuccess() && !request.DownloadPath.empty()) {
        std::remove(request.DownloadPath.c_str());
    }
    return response;
}

HttpResponse CancelledResponse(bool isNotSent) {
    return {.Outcome = HttpOutcome::Cancelled,
            .Error = "The request was cancelled",
            .IsNotSent = isNotSent};
}

} // namespace Host
