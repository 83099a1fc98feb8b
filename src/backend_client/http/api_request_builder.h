// The description of one backend request (and of its single repeat): method, address, query,
// headers, body and the credentials that the transport turns into an Authorization header.
#pragma once

#include "core/prelude.h"
#include "engine/platform/network.h"

#include <optional>

namespace ApiClientSdk {

ENGINE_ENUM(HttpMethod, Get, Post, Put, Delete);

// "GET", "POST" and so on.
std::string MethodText(HttpMethod method);

struct HttpContent {
    enum class Kind { Text, Form };

    std::string Body;
    std::string MediaType;
    Kind ContentKind = Kind::Text;
};

// The bound of an answer that is a record of a few fields, which every request has unless its kind
// needs more; see `ClientRequests::MostAnswerBytes`.
inline constexpr std::int64_t MostRecordAnswerBytes = 64 << 10;

class ApiRequestBuilder : public Object {
public:
    ApiRequestBuilder(std::string url, HttpMethod method);

    // With the query text, when there are parameters.
    std::string GetUrl() const;
    HttpMethod GetMethod() const { return _method; }

    void SetQueryParams(std::optional<Map<std::string, std::string>> queryParams);
    void SetHeaders(std::optional<Map<std::string, std::string>> headers);
    // A body that is no text forgets the JSON text.
    void SetContent(std::optional<HttpContent> content);
    void SetJsonContent(const std::string& text);
    // The body is still sent; `ToString` no longer shows it.
    void HideContentInLog() { _jsonContent.reset(); }
    void SetToken(std::optional<std::string> token) { _token = std::move(token); }
    const std::optional<std::string>& GetToken() const { return _token; }
    void SetPassword(std::optional<std::string> username, std::optional<std::string> password);
    // An answer whose body grows past this fails the request.
    void SetMostAnswerBytes(std::int64_t bytes) { _mostAnswerBytes = bytes; }

    bool IsBearerToken() const;
    bool IsBasicAuth() const;
    // Base64 of "user:password".
    std::string GetBasicAuth() const;

    // The request without its Authorization header, which the transport adds.
    HttpRequest Build() const;
    // For the log: names a token and a password's user, but never shows either secret.
    std::string ToString() const;

private:
    std::string _url;
    HttpMethod _method;
    std::optional<Map<std::string, std::string>> _queryParams;
    std::optional<Map<std::string, std::string>> _headers;
    std::optional<HttpContent> _content;
    std::optional<std::string> _jsonContent;
    std::optional<std::string> _token;
    std::optional<std::string> _username;
    std::optional<std::string> _password;
    std::int64_t _mostAnswerBytes = MostRecordAnswerBytes;
};

} // namespace ApiClientSdk
