// A JSON value whose objects keep their order, and a writer of compact JSON text.
#pragma once

#include "engine/base/list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class Json {
public:
    struct Member;
    using Array = List<Json>;
    using Members = List<Member>;

    Json();
    Json(std::nullptr_t);
    Json(bool value);
    Json(int value);
    Json(std::int64_t value);
    Json(float value);
    Json(double value);
    Json(std::string value);
    Json(const char* value);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();
    static Json MakeArray();
    static Json MakeArray(Array items);
    static Json MakeObject();
    static Json MakeObject(Members members);

    // Throws a FormatError that names the place. Comments are allowed.
    static Json Parse(std::string_view text);
    std::string ToString() const;
    // The same text laid out for people: a member or item a line, nested ones indented by two
    // spaces; empty objects and arrays stay on their line.
    std::string ToIndentedString() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool IsBool() const { return std::holds_alternative<bool>(_value); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(_value); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(_value); }
    bool IsString() const { return std::holds_alternative<std::string>(_value); }
    bool IsArray() const { return std::holds_alternative<Array>(_value); }
    bool IsObject() const { return std::holds_alternative<Members>(_value); }

    // Each throws a FormatError for a value of another type.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const Array& Items() const;
    Array& Items();
    const Members& GetMembers() const;
    Members& GetMembers();

    // Null when this is no object or lacks the key.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    // Throws when the key is missing.
    const Json& At(std::string_view key) const;
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);

    bool operator==(const Json& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Members> _value;
};

struct Json::Member {
    std::string Key;
    Json Value;
    bool operator==(const Member&) const = default;
};

class JsonWriter {
public:
    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    // Whole values keep a ".0". Infinities and not-a-number are written as texts.
    void Number(float value);
    void Number(double value);
    void String(std::string_view value);
    void Value(const Json& value);
    void BeginArray();
    void EndArray();
    void BeginObject();
    void Key(std::string_view key);
    void EndObject();

    std::string TakeText() { return std::move(_text); }

private:
    void Token(std::string_view token);
    void Fraction(std::string text, bool isFinite);

    std::string _text;
    bool _needsComma = false;
};

} // namespace Engine
