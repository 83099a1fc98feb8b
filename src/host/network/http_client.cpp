/*
 * Runs each HTTP request on a network thread and resumes the waiting routine with the answer on
 * the main thread. Send holds the pending call, while the thread gets a copy of the request and a
 * handle, and posts progress and result back.
 */
#include "host/network/http_client.h"

#include "host/network/http_transfer.h"
#include "host/network/network_threads.h"
#include "host/network/pending_call.h"

namespace Host {

namespace {

using HttpCall = PendingCall<HttpResponse>;

void ServeHttpCall(const HttpRequest& request, const std::stop_token& stop, const MainThread& main,
                   const Handle<HttpCall>& call) {
    const auto report = [&](float share, std::int64_t bytes) {
        main.Post([call, share, bytes] {
            if (!call) return;
            call->OnProgress(share);
            call->OnArrived(bytes);
        });
    };
    HttpCall::PostResult(main, call, PerformHttp(request, stop, report));
}

} // namespace

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token) {
    if (token.IsCancelled()) co_return CancelledResponse(true);

    HttpCall call;
    // Moved out before the job copies the request, so the callbacks stay with the main thread's
    // call.
    call.OnProgress = std::exchange(request.OnProgress, {});
    call.OnArrived = std::exchange(request.OnArrived, {});
    call.Stop = _threads->Start([request, main = MainThread::Current(),
                                 handle = Handle<HttpCall>(&call)](const std::stop_token& stop) {
        ServeHttpCall(request, stop, main, handle);
    });
    // Cancelling only asks the thread to stop. The routine still waits until the thread posts its
    // cancelled response.
    token.OnCancelled({&call, [stop = call.Stop]() mutable { stop.request_stop(); }});
    co_return co_await call.Done.Result();
}

} // namespace Host
