/*
 * Parses JSON text into a tree of values, lets callers look up and edit that tree, and writes it
 * back compactly or indented. Parsing is driven by the library, which reports each piece to a
 * builder that keeps the unfinished containers on a stack. Writing runs the other way: tokens are
 * appended to one text, and a single flag decides where commas go. Objects are lists of members
 * searched from the front, so they keep their order. Bad text and values of the wrong type end in
 * a FormatError.
 */
#include "engine/data/json.h"

#include "engine/base/text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine {

namespace {

// Deeper text is refused, since everything that walks a value recurses.
constexpr std::size_t DeepestNesting = 128;

// Receives the parser's events. The method names are the library's.
class JsonBuilder {
public:
    Json Result;

    // Returning true from an event tells the parser to go on.
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(std::int64_t value) { return Put(value); }
    bool number_unsigned(std::uint64_t value) {
        // Whole numbers above INT64_MAX become doubles, since a cast to the signed type would turn
        // them negative: 9223372036854775808 is kept as about 9.22e18.
        return value > INT64_MAX ? Put(static_cast<double>(value)) : Put(std::int64_t(value));
    }
    bool number_float(double value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::MakeObject()); }
    bool key(std::string& key) {
        // The null holds the place until the value arrives in the next events, when Put fills the
        // last member.
        _open.back().GetMembers().Add({std::move(key), nullptr});
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::MakeArray()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        const std::string_view message = error.what();
        // Drops the library's bracketed prefix and keeps up to 200 characters after it. Without a
        // bracket, npos + 1 wraps to 0 and the message is used from its start. Throwing here
        // leaves the parser at once, so Parse need not look at its result.
        throw FormatError("Not valid JSON:" +
                          std::string(message.substr(message.find(']') + 1, 200)));
    }

private:
    // Places a finished value in the innermost open container, or in Result when none is open. For
    // [1, {"a": 2}], the 1 joins the array, the 2 fills member "a", the closed object joins the
    // array, and the closed array becomes Result.
    bool Put(Json value) {
        if (_open.empty())
            Result = std::move(value);
        else if (_open.back().IsArray())
            _open.back().Items().Add(std::move(value));
        else
            _open.back().GetMembers().Last().Value = std::move(value);
        return true;
    }
    bool Open(Json container) {
        // Checked before the push, so 128 levels are accepted and the 129th is refused.
        if (_open.size() >= DeepestNesting) throw FormatError("Not valid JSON: nested too deeply");
        _open.push_back(std::move(container));
        return true;
    }
    bool Close() {
        // The container must leave the stack before Put runs, or Put would take it for its own
        // parent.
        Json container = std::move(_open.back());
        _open.pop_back();
        return Put(std::move(container));
    }

    std::vector<Json> _open;
};

// Constness follows the variant, so one template serves both const and mutable accessors. Nothing
// is converted: a value of another type throws.
template <class T, class Variant> auto& Expect(Variant& value, const char* kind) {
    auto* held = std::get_if<T>(&value);
    if (!held) throw FormatError(std::string("Expected ") + kind);
    return *held;
}

void AppendEscaped(std::string& text, char character) {
    switch (character) {
    case '"': text += "\\\""; return;
    case '\\': text += "\\\\"; return;
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case '\t': text += "\\t"; return;
    }
    // The cast matters where char is signed: bytes of UTF-8 sequences would be negative there and
    // be taken for control characters.
    if (static_cast<unsigned char>(character) >= ' ') return text.push_back(character);
    text.append(character < 16 ? "\\u000" : "\\u001").push_back("0123456789abcdef"[character % 16]);
}

} // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : _value(value) {}
Json::Json(int value) : _value(std::int64_t{value}) {}
Json::Json(std::int64_t value) : _value(value) {}
// By way of its text, so that 0.1f is written as 0.1 again.
Json::Json(float value) : _value(*ParseDouble(ToText(value))) {}
Json::Json(double value) : _value(value) {}
Json::Json(std::string value) : _value(std::move(value)) {}
// Without this overload a string literal would turn into a bool, since that pointer conversion is
// preferred to building a std::string.
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// The argument is a finished value of its own before the old content goes, so a value may be
// assigned one of its own children.
Json& Json::operator=(Json other) noexcept {
    _value = std::move(other._value);
    return *this;
}

Json Json::MakeArray() { return MakeArray({}); }
Json Json::MakeObject() { return MakeObject({}); }

Json Json::MakeArray(Array items) {
    Json array;
    array._value = std::move(items);
    return array;
}

Json Json::MakeObject(Members members) {
    Json object;
    object._value = std::move(members);
    return object;
}

Json Json::Parse(std::string_view text) {
    JsonBuilder builder;
    // Strict parsing refuses anything but comments and white space after the value.
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/true);
    return std::move(builder.Result);
}

std::string Json::ToString() const {
    JsonWriter writer;
    writer.Value(*this);
    return writer.TakeText();
}

namespace {

constexpr int IndentWidth = 2;

// The opening bracket goes where the caller stopped, behind a key or an indent, so only the inner
// lines and the closing bracket are indented here. Empty containers take the compact form, {} or
// [].
void WriteIndented(const Json& json, int depth, std::string& text) {
    const std::string inner((depth + 1) * IndentWidth, ' ');
    const std::string outer(depth * IndentWidth, ' ');
    if (json.IsObject() && !json.GetMembers().IsEmpty()) {
        text += "{\n";
        const Json::Members& members = json.GetMembers();
        for (int i = 0; i < members.Count(); ++i) {
            // Wrapping the key in a Json gives it quotes and escapes.
            text += inner + Json(members[i].Key).ToString() + ": ";
            WriteIndented(members[i].Value, depth + 1, text);
            text += i + 1 < members.Count() ? ",\n" : "\n";
        }
        text += outer + "}";
    } else if (json.IsArray() && !json.Items().IsEmpty()) {
        text += "[\n";
        for (int i = 0; i < json.Items().Count(); ++i) {
            text += inner;
            WriteIndented(json.Items()[i], depth + 1, text);
            text += i + 1 < json.Items().Count() ? ",\n" : "\n";
        }
        text += outer + "]";
    } else {
        text += json.ToString();
    }
}

} // namespace

std::string Json::ToIndentedString() const {
    std::string text;
    WriteIndented(*this, 0, text);
    return text;
}

bool Json::AsBool() const { return Expect<bool>(_value, "true or false"); }
std::int64_t Json::AsInteger() const { return Expect<std::int64_t>(_value, "a whole number"); }

double Json::AsNumber() const {
    // Whole numbers are accepted as numbers, but AsInteger refuses 2.0 because it is held as a
    // double.
    return IsInteger() ? static_cast<double>(AsInteger()) : Expect<double>(_value, "a number");
}

const std::string& Json::AsString() const { return Expect<std::string>(_value, "a text"); }
const Json::Array& Json::Items() const { return Expect<Array>(_value, "an array"); }
Json::Array& Json::Items() { return Expect<Array>(_value, "an array"); }
const Json::Members& Json::GetMembers() const { return Expect<Members>(_value, "an object"); }
Json::Members& Json::GetMembers() { return Expect<Members>(_value, "an object"); }

// The search changes nothing, so casting const away only lets both overloads share it.
const Json* Json::Find(std::string_view key) const { return const_cast<Json*>(this)->Find(key); }

// Null means either that the key is missing or that this is not an object. If a key occurs twice,
// the first one counts. The pointer leads into the member list, so use it only until that list
// changes.
Json* Json::Find(std::string_view key) {
    if (!IsObject()) return nullptr;
    for (Member& member : GetMembers().Std()) {
        if (member.Key == key) return &member.Value;
    }
    return nullptr;
}

const Json& Json::At(std::string_view key) const {
    const Json* value = Find(key);
    // A key that is present with the value null is returned, not refused.
    if (!value) throw FormatError(Format("The key \"{0}\" is missing", key));
    return *value;
}

Json& Json::Set(std::string_view key, Json value) {
    // A null value turns into an object on its first Set; any other non-object throws in
    // GetMembers. Replacing a value keeps its place, and a new key goes to the end.
    if (IsNull()) _value = Members();
    if (Json* existing = Find(key)) return *existing = std::move(value);
    GetMembers().Add({std::string(key), std::move(value)});
    return GetMembers().Last().Value;
}

bool Json::Remove(std::string_view key) {
    // Removes every member with this key and throws for a non-object, where Find would return
    // null.
    return GetMembers().RemoveAll([&](const Member& member) { return member.Key == key; }) > 0;
}

bool Json::operator==(const Json& other) const {
    // Makes 1 equal to 1.0, which the variant would call different because the held types differ.
    // Two numbers of the same type skip the detour through double.
    if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger()) {
        return AsNumber() == other.AsNumber();
    }
    return _value == other._value;
}

void JsonWriter::Null() { Token("null"); }
void JsonWriter::Bool(bool value) { Token(value ? "true" : "false"); }
void JsonWriter::Integer(std::int64_t value) { Token(std::to_string(value)); }
void JsonWriter::Number(float value) { Fraction(ToText(value), std::isfinite(value)); }
void JsonWriter::Number(double value) { Fraction(ToText(value), std::isfinite(value)); }

void JsonWriter::String(std::string_view value) {
    // Only the opening quote is a token, because Token may put a comma first. The rest is appended
    // directly.
    Token("\"");
    for (const char character : value) AppendEscaped(_text, character);
    _text += '"';
}

void JsonWriter::Value(const Json& value) {
    if (value.IsNull()) return Null();
    if (value.IsBool()) return Bool(value.AsBool());
    // Must come before the IsNumber test, which whole numbers pass as well; otherwise 3 would be
    // written as 3.0.
    if (value.IsInteger()) return Integer(value.AsInteger());
    if (value.IsNumber()) return Number(value.AsNumber());
    if (value.IsString()) return String(value.AsString());
    if (value.IsArray()) {
        BeginArray();
        for (const Json& item : value.Items()) Value(item);
        return EndArray();
    }
    BeginObject();
    for (const Json::Member& member : value.GetMembers()) {
        Key(member.Key);
        Value(member.Value);
    }
    EndObject();
}

void JsonWriter::BeginArray() {
    Token("[");
    _needsComma = false;
}

void JsonWriter::EndArray() {
    // Cleared so that no comma precedes the bracket. Token then sets it again, so the next sibling
    // gets one: [[1],2].
    _needsComma = false;
    Token("]");
}

void JsonWriter::BeginObject() {
    Token("{");
    _needsComma = false;
}

void JsonWriter::Key(std::string_view key) {
    String(key);
    _text += ':';
    // The value follows the colon without a comma. Write exactly one value after each key.
    _needsComma = false;
}

void JsonWriter::EndObject() {
    _needsComma = false;
    Token("}");
}

void JsonWriter::Token(std::string_view token) {
    // Reads the old flag and sets it in one step: the first token after an opening bracket or a
    // key gets no comma, later ones do.
    if (std::exchange(_needsComma, true)) _text += ',';
    _text += token;
}

void JsonWriter::Fraction(std::string text, bool isFinite) {
    // JSON has no numbers for infinity and NaN, so they are written as quoted text.
    if (!isFinite) return String(text);
    // The added ".0" makes a whole double such as 2 read back as a double and not as an integer. A
    // text with a point or an E stays as it is.
    Token(text.find_first_of(".E") == std::string::npos ? text + ".0" : text);
}

} // namespace Engine
