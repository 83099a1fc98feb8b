// The wire form shared by every message of the game backend. A record is a plain struct whose
// members start at their zero values, marks itself with `IsWireRecord` and lists its members once
// in `Describe`, under their JSON names. Written JSON holds every member, absent ones as null;
// reading matches a member by its exact name first and then without regard to case, skips unknown
// members, and fails whole on a null where a number, flag, enumeration, time or identifier stands.
//
// | Member type        | C++                       | JSON                                     |
// |--------------------|---------------------------|------------------------------------------|
// | text               | `WireText`                | string or null                           |
// | list, array        | `WireList<T>`             | array or null                            |
// | optional, a record | `std::optional<T>`        | the value or null                        |
// | date-time          | `DateTime`                | ISO 8601, "Z" for UTC, no zone otherwise |
// | duration           | `TimeSpan`                | "[-][d.]hh:mm:ss[.fffffff]"              |
// | GUID               | `Guid`                    | "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"   |
// | version            | `Version`                 | "major.minor.build.revision"             |
// | any                | `Json`                    | unchanged                                |
// | computed           | `ReadOnly<T>`             | written, never read                      |
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

#include <array>

// Defines `Type::Describe` to list the members under their own names:
//     WIRE_DESCRIBE(Worker::CoinsViewModel, HardCoins, GuildCoins)
#define WIRE_DESCRIBE(Type, ...)                                                                   \
    void Type::Describe(::Engine::Fields& fields) { WIRE_MEMBERS(fields, __VA_ARGS__) }            \
    static_assert(true)

// `fields("A", A); fields("B", B); ...` for up to 64 members.
#define WIRE_MEMBERS(fields, ...) __VA_OPT__(WIRE_EXPAND(WIRE_MEMBERS_STEP(fields, __VA_ARGS__)))
#define WIRE_MEMBERS_STEP(fields, member, ...)                                                     \
    fields(#member, member);                                                                       \
    __VA_OPT__(WIRE_MEMBERS_AGAIN WIRE_PARENS(fields, __VA_ARGS__))
#define WIRE_MEMBERS_AGAIN() WIRE_MEMBERS_STEP
#define WIRE_PARENS ()
#define WIRE_EXPAND(...) WIRE_EXPAND3(WIRE_EXPAND3(WIRE_EXPAND3(WIRE_EXPAND3(__VA_ARGS__))))
#define WIRE_EXPAND3(...) WIRE_EXPAND2(WIRE_EXPAND2(WIRE_EXPAND2(WIRE_EXPAND2(__VA_ARGS__))))
#define WIRE_EXPAND2(...) WIRE_EXPAND1(WIRE_EXPAND1(WIRE_EXPAND1(WIRE_EXPAND1(__VA_ARGS__))))
#define WIRE_EXPAND1(...) __VA_ARGS__

namespace Corvane::Domain {

using WireText = std::optional<std::string>;
template <class T> using WireList = std::optional<List<T>>;

// A 128-bit identifier; the zero value has all bits clear.
struct Guid {
    std::array<std::uint8_t, 16> Bytes{};

    // 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12, in either case.
    static std::optional<Guid> Parse(std::string_view text);
    // Lower-case digits in their groups.
    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid{}; }
    bool operator==(const Guid&) const = default;
};

// A four-part version number.
struct Version {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    int Revision = 0;

    // Two to four parts; the missing ones are 0.
    static std::optional<Version> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const Version&) const = default;
};

// A member computed from the others. The answer's copy of it is ignored, since it would have to
// agree with the members it comes from.
template <class T> struct ReadOnly {
    T Value{};
};

template <class T>
concept WireRecord = Engine::DescribedRecord<T> && requires { T::IsWireRecord; };

// Compact UTF-8 JSON of a record, a list of records or a bare value.
template <class T> std::string ToWireText(const T& value) { return Engine::ToJsonText(value); }

// Empty when the body is JSON null or blank, which is an answer without a value. Throws a
// FormatError when the body is not a `T`.
template <class T> std::optional<T> FromWireText(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    const Json json = Json::Parse(text);
    if (json.IsNull()) return std::nullopt;
    T value{};
    Engine::FillFromJson(value, json);
    return value;
}

namespace Wire {
// Reads the members of `record` from an object, as the header says.
void ReadRecord(void* record, Engine::DescribeFunction describe, const Engine::Reader& reader);
} // namespace Wire

} // namespace Corvane::Domain

namespace Engine {

ENGINE_VALUE_CODEC(Corvane::Domain::Guid);
ENGINE_VALUE_CODEC(Corvane::Domain::Version);

template <Corvane::Domain::WireRecord T> struct Codec<T> {
    static void Describe(void* record, Fields& fields) {
        static_cast<T*>(record)->Describe(fields);
    }
    static void Read(T& value, const Reader& reader) {
        Corvane::Domain::Wire::ReadRecord(&value, Describe, reader);
    }
    static void Write(const T& value, JsonWriter& writer) { WriteRecord(&value, Describe, writer); }
    static void Copy(T& to, const T& from, const Copier& copier) {
        copier.Record(&to, &from, Describe);
    }
};

template <class T> struct Codec<Corvane::Domain::ReadOnly<T>> {
    static void Read(Corvane::Domain::ReadOnly<T>&, const Reader&) {}
    static void Write(const Corvane::Domain::ReadOnly<T>& value, JsonWriter& writer) {
        Codec<T>::Write(value.Value, writer);
    }
    static void Copy(Corvane::Domain::ReadOnly<T>&, const Corvane::Domain::ReadOnly<T>&,
                     const Copier&) {}
};

} // namespace Engine
