#include "backend_client/http/api_request_builder.h"

#include "backend_client/encoding/base64.h"
#include "backend_client/http/api_request_extensions.h"

namespace ApiClientSdk {

namespace {
constexpr const char* ContentTypeHeader = "Content-Type";
constexpr const char* JsonMediaType = "application/json; charset=utf-8";
// A body past this (a whole save, above all) is written to the log by its size alone: every failed
// upload would otherwise put the player's inn into the log at error level.
constexpr std::size_t MostLoggedContent = 1024;
} // namespace

std::string MethodText(HttpMethod method) { return ToUpper(NameOf(method)); }

ApiRequestBuilder::ApiRequestBuilder(std::string url, HttpMethod method)
    : _url(std::move(url)), _method(method) {}

std::string ApiRequestBuilder::GetUrl() const {
    if (!_queryParams || _queryParams->IsEmpty()) return _url;
    return ApiRequestExtensions::AddQueryString(_url, *_queryParams);
}

void ApiRequestBuilder::SetQueryParams(std::optional<Map<std::string, std::string>> queryParams) {
    _queryParams = std::move(queryParams);
}

void ApiRequestBuilder::SetHeaders(std::optional<Map<std::string, std::string>> headers) {
    _headers = std::move(headers);
}

void ApiRequestBuilder::SetContent(std::optional<HttpContent> content) {
    if (!content || content->ContentKind != HttpContent::Kind::Text) _jsonContent.reset();
    _content = std::move(content);
}

void ApiRequestBuilder::SetJsonContent(const std::string& text) {
    _jsonContent = text;
    _content = HttpContent{text, JsonMediaType, HttpContent::Kind::Text};
}

void ApiRequestBuilder::SetPassword(std::optional<std::string> username,
                                    std::optional<std::string> password) {
    _username = std::move(username);
    _password = std::move(password);
}

bool ApiRequestBuilder::IsBearerToken() const { return _token && !IsBlank(*_token); }

bool ApiRequestBuilder::IsBasicAuth() const { return _username && !IsBlank(*_username); }

std::string ApiRequestBuilder::GetBasicAuth() const {
    return ToBase64(_username.value_or("") + ":" + _password.value_or(""));
}

HttpRequest ApiRequestBuilder::Build() const {
    HttpRequest request{.Method = MethodText(_method), .Url = GetUrl()};
    request.MostBodyBytes = _mostAnswerBytes;
    if (_content) {
        request.Body = _content->Body;
        request.Headers.Set(ContentTypeHeader, _content->MediaType);
    }
    if (_headers)
        for (const auto& [name, value] : *_headers) request.Headers.Set(name, value);
    return request;
}

std::string ApiRequestBuilder::ToString() const {
    std::string text = "Request:\n";
    text += Format("Url = {0}: {1}\n", MethodText(_method), GetUrl());
    if (_headers && !_headers->IsEmpty()) {
        text += "Headers:\n";
        for (const auto& [name, value] : *_headers) text += name + " = " + value + "\n";
    }
    if (IsBearerToken()) text += "Token = (a bearer token is set)\n";
    if (IsBasicAuth()) text += "Username = " + *_username + "\n";
    if (_jsonContent && _jsonContent->size() > MostLoggedContent)
        text += Format("Content = (JSON of {0} bytes)\n", _jsonContent->size());
    else if (_jsonContent)
        text += "Content = " + *_jsonContent + "\n";
    else if (_content)
        text += _content->ContentKind == HttpContent::Kind::Form ? "Content = (form fields)\n"
                                                                 : "Content = (text)\n";
    return text;
}

} // namespace ApiClientSdk
