#include "backend_client/http/api_request_extensions.h"

#include "engine/data/codec.h"

namespace ApiClientSdk::ApiRequestExtensions {

namespace {

constexpr const char* FormMediaType = "application/x-www-form-urlencoded";

// Percent-encoding, with a space as "+".
std::string EscapeFormText(std::string_view text) {
    std::string escaped;
    for (const char character : text)
        escaped += character == ' ' ? "+" : EscapeForUrl({&character, 1});
    return escaped;
}

// Reads each described member back as the text that a form field carries.
class FormFieldCollector final : public Fields {
public:
    List<FormField> Collected;

protected:
    void Visit(const Field& field) override {
        JsonWriter writer;
        field.Type.Write(field.Value, writer);
        const Json value = Json::Parse(writer.TakeText());
        Collected.Add({std::string(field.Key), TextOf(value, field.Type)});
    }

private:
    static std::optional<std::string> TextOf(const Json& value, const FieldType& type) {
        if (value.IsNull()) return std::nullopt;
        if (value.IsString()) return value.AsString();
        if (value.IsBool()) return value.AsBool() ? "True" : "False";
        // Every type has the lookup; only an enumeration's gives a table.
        const EnumTable* names = type.Enumeration ? type.Enumeration() : nullptr;
        if (value.IsInteger() && names) return names->NameOf(static_cast<int>(value.AsInteger()));
        if (value.IsInteger()) return ToText(value.AsInteger());
        return value.ToString();
    }
};

} // namespace

Builder CreateDefaultRequestBuilder(HttpMethod method, std::string url) {
    return Make<ApiRequestBuilder>(std::move(url), method);
}

Builder WithQueryParams(Builder builder, Map<std::string, std::string> queryParams) {
    builder->SetQueryParams(std::move(queryParams));
    return builder;
}

Builder WithHeaders(Builder builder, Map<std::string, std::string> headers) {
    builder->SetHeaders(std::move(headers));
    return builder;
}

Builder WithContent(Builder builder, std::optional<HttpContent> content) {
    if (content) builder->SetContent(std::move(content));
    return builder;
}

Builder WithJsonContent(Builder builder, const std::optional<std::string>& text) {
    if (text && !IsBlank(*text)) builder->SetJsonContent(*text);
    return builder;
}

Builder WithFormUrlEncodedContent(Builder builder,
                                  const List<std::pair<std::string, std::string>>& fields) {
    if (fields.IsEmpty()) return builder;
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += "&";
        body += EscapeFormText(name) + "=" + EscapeFormText(value);
    }
    builder->SetContent(HttpContent{body, FormMediaType, HttpContent::Kind::Form});
    return builder;
}

Builder WithToken(Builder builder, std::optional<std::string> token) {
    builder->SetToken(std::move(token));
    return builder;
}

Builder WithPassword(Builder builder, std::optional<std::string> username,
                     std::optional<std::string> password) {
    builder->SetPassword(std::move(username), std::move(password));
    return builder;
}

std::string AddQueryString(const std::string& uri,
                           const Map<std::string, std::string>& queryString) {
    const std::size_t hash = uri.find('#');
    std::string text = uri.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : uri.substr(hash);
    bool hasQuery = text.find('?') != std::string::npos;
    for (const auto& [key, value] : queryString) {
        text += std::exchange(hasQuery, true) ? "&" : "?";
        text += key + "=" + EscapeForUrl(value);
    }
    return text + fragment;
}

List<FormField> PropertiesOf(const void* model, DescribeFunction describe) {
    FormFieldCollector collector;
    describe(const_cast<void*>(model), collector);
    return std::move(collector.Collected);
}

} // namespace ApiClientSdk::ApiRequestExtensions

namespace ApiClientSdk::UriExtensions {

std::string CleanHost(std::string_view host) {
    while (host.ends_with('/')) host.remove_suffix(1);
    return std::string(host);
}

std::string BuildUri(std::string_view host, std::string_view endpoint) {
    while (endpoint.starts_with('/')) endpoint.remove_prefix(1);
    return CleanHost(host) + "/" + std::string(endpoint);
}

// A value fills exactly one path segment: escaped, it cannot reach another endpoint or add a
// query, and the two names that stand for a segment itself and the one above are refused.
std::string ReplaceParam(std::string_view endpoint, std::string_view param,
                         const std::optional<std::string>& text, bool forceNotNull) {
    if (!text && forceNotNull)
        throw ArgumentError(Format("The parameter {0} of {1} has no value", std::string(param),
                                   std::string(endpoint)));
    if (text == "." || text == "..")
        throw ArgumentError(Format("The parameter {0} of {1} cannot be \"{2}\"", std::string(param),
                                   std::string(endpoint), *text));
    const std::string segment = EscapeForUrl(text.value_or(""));
    const std::string placeholder = "{" + std::string(param) + "}";
    std::string result(endpoint);
    for (std::size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at)) {
        result.replace(at, placeholder.size(), segment);
        at += segment.size();
    }
    return result;
}

} // namespace ApiClientSdk::UriExtensions
