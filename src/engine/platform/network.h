// HTTP, UDP and websockets. The work is done on threads; calls, results and signals all belong to
// the main thread. Server certificates are always validated.
#pragma once

#include "engine/async/completion.h"
#include "engine/base/map.h"
#include "engine/base/time.h"

#include <optional>
#include <string>

namespace Engine {

struct HttpRequest {
    std::string Method = "GET";
    // Only http and https.
    std::string Url;
    Map<std::string, std::string> Headers;
    std::string Body;
    // Of the whole request. With zero there is none, though a dead connection still fails.
    TimeSpan Timeout;
    // When set, the body streams into this file, which is removed again unless all went well.
    std::string DownloadPath;
    // A body that grows past this many bytes fails the request at once. With zero, a body in
    // memory may take 64 MiB and a download any size.
    std::int64_t MostBodyBytes = 0;
    // The share of the body that has arrived, from 0 to 1; 0 while its length is not known.
    Action<float> OnProgress;
    // The bytes of the body that have arrived, whether or not its length is known.
    Action<std::int64_t> OnArrived;
};

// `Unwritable`: the download could not be stored, for want of room or of the right to write.
enum class HttpOutcome { Answered, Failed, TimedOut, Cancelled, Unwritable };

struct HttpResponse {
    bool IsSuccess() const {
        return Outcome == HttpOutcome::Answered && Status >= 200 && Status < 300;
    }

    HttpOutcome Outcome = HttpOutcome::Failed;
    int Status = 0;
    std::string Body;
    // What went wrong, an error status included; empty on success.
    std::string Error;
    // No byte of the request left this device: no connection could be made, or the request was
    // refused or cancelled before one was tried. Otherwise a failed request may have reached the
    // server, and may have been carried out there.
    bool IsNotSent = false;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Reports every failure in the response. Stopping the routine aborts the request.
    virtual Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {}) = 0;
};

class IUdpClient {
public:
    virtual ~IUdpClient() = default;
    // Sends one datagram and waits for one from the same peer. Empty on any failure.
    virtual Task<std::optional<std::string>> Exchange(std::string host, int port,
                                                      std::string datagram, TimeSpan timeout) = 0;
};

// Dropping the socket closes it without a signal.
class WebSocket : public Object {
public:
    static constexpr int NormalClosure = 1000;
    static constexpr int AbnormalClosure = 1006;

    // Does nothing while connecting or connected. A failure raises `Failed`, then `Closed`.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // Dropped unless connected.
    virtual void SendText(std::string text) = 0;
    virtual bool IsConnected() const = 0;

    Signal<> Opened;
    // The code and the reason.
    Signal<int, std::string> Closed;
    Signal<std::string> Failed;
    // A text frame's text.
    Signal<std::string> MessageReceived;
    // A binary frame's bytes.
    Signal<std::string> BinaryReceived;
};

class IWebSocketClient {
public:
    virtual ~IWebSocketClient() = default;
    // For a ws or wss address; not connected yet.
    virtual Shared<WebSocket> Create(std::string url) = 0;
};

// Percent-encodes all but letters, digits and "-._~".
std::string EscapeForUrl(std::string_view text);

} // namespace Engine
