/*
 * Makes damaged copies of a file's bytes, some blindly and some by way of its JSON. The JSON kinds
 * go through ChangedJson, which takes off a checksum, parses, applies a change and sums the result
 * again, so that the damage lies in the content and not in the sum. Those that take an index
 * return none past the last place, and the counting functions rely on that to stop.
 */
#include "support/file_damage.h"

#include "engine/platform/files.h"

#include <algorithm>
#include <cstdint>

namespace Testing::FileDamage {

using namespace Engine;

std::string Garbled(std::string bytes) {
    // Nine bytes have those at 3, 4 and 5 changed. The minimum of one byte makes a single-byte
    // file change too, while an empty one stays empty.
    const std::size_t from = bytes.size() / 3;
    const std::size_t to = std::max(from + 1, bytes.size() * 2 / 3);
    for (std::size_t i = from; i < std::min(to, bytes.size()); ++i) bytes[i] ^= 0x5A;
    return bytes;
}

std::string FlippedBit(std::string bytes) {
    if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x01;
    return bytes;
}

std::string Zeros(const std::string& bytes) { return std::string(bytes.size(), '\0'); }

// None of the brackets is closed, so the text is also incomplete as JSON.
std::string Deep() { return std::string(1'000'000, '['); }

std::optional<std::string> ChangedJson(const std::string& bytes,
                                       const std::function<std::optional<Json>(Json)>& change) {
    // Holds the text without its sum, or none for a file that had no sum; it decides at the end
    // whether to add one.
    const std::optional<std::string> summed = Files::WithoutCheckSum(bytes);
    std::optional<Json> json;
    // The try covers `change` as well, so an exception thrown there also ends as none.
    try {
        json = change(Json::Parse(summed.value_or(bytes)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!json) return std::nullopt;
    return summed ? Files::WithCheckSum(json->ToString()) : json->ToString();
}

std::optional<std::string> Reshaped(const std::string& bytes) {
    return ChangedJson(bytes, [](Json json) -> std::optional<Json> {
        // A value that is no object is wrapped whole: 5 becomes [5], while {"a":1} becomes
        // {"a":[1]}.
        if (!json.IsObject()) return Json::MakeArray({json});
        Json shaped = Json::MakeObject();
        for (const auto& member : json.GetMembers())
            shaped.Set(member.Key, Json::MakeArray({member.Value}));
        return shaped;
    });
}

std::optional<std::string> Rekinded(const std::string& bytes, std::size_t at) {
    // "abc" becomes 3, its length; 7 becomes "7"; null becomes "null"; a list or an object becomes
    // true.
    const auto otherKind = [](const Json& value) -> Json {
        if (value.IsString()) return Json(static_cast<std::int64_t>(value.AsString().size()));
        if (value.IsNumber() || value.IsBool() || value.IsNull()) return Json(value.ToString());
        return Json(true);
    };
    return ChangedJson(bytes, [&](Json json) -> std::optional<Json> {
        // A lone value has just one place to change, index 0.
        if (!json.IsObject()) return at == 0 ? std::optional(otherKind(json)) : std::nullopt;
        Json::Members& members = json.GetMembers();
        if (at >= static_cast<std::size_t>(members.Count())) return std::nullopt;
        Json& value = members[static_cast<int>(at)].Value;
        value = otherKind(value);
        return json;
    });
}

std::size_t KindsIn(const std::string& bytes) {
    // Counts by trying each index until one gives none, so the count cannot drift from what
    // Rekinded accepts. Every try parses the file anew.
    std::size_t count = 0;
    while (Rekinded(bytes, count)) ++count;
    return count;
}

namespace {

// These are 2147483648, 9007199254740993 and -1.
constexpr std::int64_t EdgeIntegers[] = {std::int64_t{1} << 31, (std::int64_t{1} << 53) + 1, -1};
constexpr double EdgeFraction = 1e300;
// Fails the build if an edge is added here without raising the header's count, which splits an
// index into number and edge.
static_assert(EdgesEach == std::size(EdgeIntegers) + 1);

// The numbers of the JSON, nested ones too, in the order of its text.
List<Json*> NumbersOf(Json& json) {
    // The pointers lead into `json` itself, so writing through one changes the document; they hold
    // only while its lists and members stay where they are.
    List<Json*> numbers;
    const std::function<void(Json&)> walk = [&](Json& value) {
        if (value.IsNumber()) numbers.Add(&value);
        if (value.IsArray())
            for (Json& item : value.Items().Std()) walk(item);
        if (value.IsObject())
            for (Json::Member& member : value.GetMembers().Std()) walk(member.Value);
    };
    walk(json);
    return numbers;
}

// The first text of the JSON, nested ones too.
Json* FirstTextOf(Json& json) {
    // Searches depth first and looks at values only, not at member names.
    if (json.IsString()) return &json;
    if (json.IsArray())
        for (Json& item : json.Items().Std())
            if (Json* text = FirstTextOf(item)) return text;
    if (json.IsObject())
        for (Json::Member& member : json.GetMembers().Std())
            if (Json* text = FirstTextOf(member.Value)) return text;
    return nullptr;
}

} // namespace

std::optional<std::string> Edged(const std::string& bytes, std::size_t at) {
    return ChangedJson(bytes, [&](Json json) -> std::optional<Json> {
        const List<Json*> numbers = NumbersOf(json);
        // With four edges each, `at` 6 is number 1 and edge 2: the second number becomes -1. `at`
        // 3 turns the first number into 1e300.
        const std::size_t number = at / EdgesEach;
        const std::size_t edge = at % EdgesEach;
        if (number >= static_cast<std::size_t>(numbers.Count())) return std::nullopt;
        *numbers[static_cast<int>(number)] =
            edge < std::size(EdgeIntegers) ? Json(EdgeIntegers[edge]) : Json(EdgeFraction);
        return json;
    });
}

std::size_t EdgesIn(const std::string& bytes) {
    // A file with three numbers gives 12.
    std::size_t count = 0;
    while (Edged(bytes, count)) ++count;
    return count;
}

std::optional<std::string> NamedTwice(const std::string& bytes, std::size_t at) {
    // "x" becomes "x-other", 4 becomes 5, 1.5 becomes 4, and true becomes false.
    const auto another = [](const Json& value) -> Json {
        if (value.IsString()) return Json(value.AsString() + "-other");
        if (value.IsInteger()) return Json(value.AsInteger() + 1);
        if (value.IsNumber()) return Json(value.AsNumber() * 2 + 1);
        if (value.IsBool()) return Json(!value.AsBool());
        return Json::MakeArray();
    };
    return ChangedJson(bytes, [&](Json json) -> std::optional<Json> {
        if (!json.IsObject()) return std::nullopt;
        Json::Members& members = json.GetMembers();
        if (at >= static_cast<std::size_t>(members.Count())) return std::nullopt;
        const Json::Member& member = members[static_cast<int>(at)];
        // Appended to the member list itself, so the name stands there twice. The new member is
        // built before the list grows, so `member` is not read after it may have moved.
        members.Add({member.Key, another(member.Value)});
        return json;
    });
}

std::string InvalidUtf8(const std::string& bytes) {
    // A lone continuation byte, a lead byte cut short, and bytes that UTF-8 never holds.
    const std::string invalid = "\x80\xC3\x28\xFE\xFF";
    // Stands in the text while the JSON is written; the invalid bytes replace it afterwards, so
    // they do not pass through the JSON writer.
    constexpr std::string_view Marker = "\x01invalid\x02";
    const std::optional<std::string> marked = ChangedJson(bytes, [&](Json json) {
        std::optional<Json> changed;
        if (Json* text = FirstTextOf(json)) {
            *text = Json(text->AsString() + std::string(Marker));
            changed = std::move(json);
        }
        return changed;
    });
    if (!marked) {
        // Reached for bytes that are no JSON and for JSON without a text value. An empty file
        // becomes just the invalid bytes.
        std::string changed = bytes;
        changed.insert(changed.size() / 2, invalid);
        return changed;
    }
    // The marker is written escaped, as the writer escapes control characters.
    const std::optional<std::string> summed = Files::WithoutCheckSum(*marked);
    std::string text = summed.value_or(*marked);
    // Writing the marker alone shows how the writer escapes it; without the two quotes, that is
    // the form to look for in the file's text.
    const std::string written = Json(std::string(Marker)).ToString();
    const std::string inner = written.substr(1, written.size() - 2);
    const std::size_t at = text.find(inner);
    if (at != std::string::npos) text.replace(at, inner.size(), invalid);
    return summed ? Files::WithCheckSum(text) : text;
}

} // namespace Testing::FileDamage
