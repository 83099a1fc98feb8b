// Making request builders, forming addresses and encoding form bodies.
#pragma once

#include "backend_client/http/api_request_builder.h"
#include "engine/data/reader.h"

namespace ApiClientSdk::ApiRequestExtensions {

using Builder = Shared<ApiRequestBuilder>;
// A name and its value's text form; absent for an absent value.
using FormField = std::pair<std::string, std::optional<std::string>>;

Builder CreateDefaultRequestBuilder(HttpMethod method, std::string url);
Builder WithQueryParams(Builder builder, Map<std::string, std::string> queryParams);
Builder WithHeaders(Builder builder, Map<std::string, std::string> headers);
// Each of these leaves the builder without a body when there is nothing to send.
Builder WithContent(Builder builder, std::optional<HttpContent> content);
Builder WithJsonContent(Builder builder, const std::optional<std::string>& text);
Builder WithFormUrlEncodedContent(Builder builder,
                                  const List<std::pair<std::string, std::string>>& fields);
Builder WithToken(Builder builder, std::optional<std::string> token);
Builder WithPassword(Builder builder, std::optional<std::string> username,
                     std::optional<std::string> password);

// The uri with the parameters appended, before any fragment. Values are percent-encoded.
std::string AddQueryString(const std::string& uri,
                           const Map<std::string, std::string>& queryString);

List<FormField> PropertiesOf(const void* model, DescribeFunction describe);

// One field per described member, in order: texts as they are, enumerations by name, Booleans as
// "True" or "False", numbers in decimal.
template <class T> List<FormField> GetPropertiesKeyValueCollection(const T& model) {
    return PropertiesOf(
        &model, [](void* record, Fields& fields) { static_cast<T*>(record)->Describe(fields); });
}

// Members whose value is absent give no field.
template <class T> Builder WithFormUrlEncodedContentModel(Builder builder, const T* model) {
    if (!model) return builder;
    List<std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : GetPropertiesKeyValueCollection(*model))
        if (value) fields.Add({name, *value});
    return WithFormUrlEncodedContent(std::move(builder), fields);
}

template <class Collection> bool IsEmpty(const Collection* collection) {
    return !collection || collection->IsEmpty();
}

} // namespace ApiClientSdk::ApiRequestExtensions

namespace ApiClientSdk::UriExtensions {

// Exactly one "/" between host and endpoint.
std::string BuildUri(std::string_view host, std::string_view endpoint);
std::string CleanHost(std::string_view host);

std::string ReplaceParam(std::string_view endpoint, std::string_view param,
                         const std::optional<std::string>& text, bool forceNotNull);

// Every "{param}" replaced by the value's text, percent-escaped as one path segment; an absent
// value removes the placeholder, or raises when `forceNotNull` is set. "." and ".." raise.
template <class T>
std::string SetParam(std::string_view endpoint, std::string_view param, const T& value,
                     bool forceNotNull) {
    std::optional<std::string> text;
    if constexpr (requires { value.has_value(); }) {
        if (value) text = ToText(*value);
    } else {
        text = ToText(value);
    }
    return ReplaceParam(endpoint, param, text, forceNotNull);
}

} // namespace ApiClientSdk::UriExtensions
