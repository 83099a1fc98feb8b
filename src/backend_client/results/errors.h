// What went wrong with a backend call: inside the client the transport's view, at its surface the
// backend's own error codes as well.
#pragma once

#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"
#include "backend_client/records/identity.h"
#include "core/prelude.h"

#include <optional>

namespace ApiClientSdk {

// Stand in for an HTTP status where the exchange had none.
namespace CustomHttpErrorCodes {
// Any other exception while sending, reading or decoding.
inline constexpr int GenericError = 901;
// No connection, a socket error, or the HTTP stack failing to finish the exchange.
inline constexpr int SocketError = 902;
// A success answer whose body decodes to nothing.
inline constexpr int ParsingError = 903;
// The caller cancelled, or a time-out ran out.
inline constexpr int OperationCancelledError = 904;
} // namespace CustomHttpErrorCodes

struct HttpResponseError {
    void Describe(Fields& fields);
    std::string ToString() const;

    // An HTTP status outside 200 to 299, or one of the codes above.
    int Code = 0;
    // The body of that answer; absent for a client code.
    std::optional<std::string> Content;
    // The exception behind a client code; absent for an HTTP answer.
    std::optional<std::string> Error;
    // Nothing of the request left the device (no connection, no token, cancelled or refused
    // before it went): the backend cannot have carried it out. Not part of the record's text.
    bool IsNotSent = false;
};

struct ApiError {
    std::string ToString() const;

    int ResponseCode = 0;
    // Only for a 400 answer that carries a validation result with at least one entry.
    std::optional<List<Corvane::Domain::Global::ErrorCode>> ErrorCodes;
    std::optional<std::string> Message;
    // See `HttpResponseError::IsNotSent`.
    bool IsNotSent = false;
};

// The answer type of a request whose answer carries no record: it is never decoded.
struct EmptyResponse {
    void Describe(Fields&) {}
};

// Raised for a request that the HTTP stack could not carry out.
class HttpRequestException : public Engine::Error {
public:
    using Error::Error;
};

} // namespace ApiClientSdk
