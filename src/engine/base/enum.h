// Enumerations that know their names:
//
//     ENGINE_ENUM(Weather, Sunny, Rainy = 5, Unknown = -1);
//
// A value is a whole number, or a shift such as `1 << 3`.
#pragma once

#include "engine/base/list.h"

#include <optional>
#include <string>
#include <string_view>

#define ENGINE_ENUM(Name, ...)                                                                     \
    enum class Name : int { __VA_ARGS__ };                                                         \
    [[maybe_unused]] inline const ::Engine::EnumTable& EnumTableOf(Name) {                         \
        static const ::Engine::EnumTable table(#Name, #__VA_ARGS__);                               \
        return table;                                                                              \
    }                                                                                              \
    static_assert(true)

namespace Engine {

class EnumTable {
public:
    struct Member {
        std::string Name;
        int Value;
    };

    EnumTable(std::string_view name, std::string_view declaration);

    const std::string& Name() const { return _name; }
    const List<Member>& Members() const { return _members; }
    bool IsDefined(int value) const;
    // The number's text when the value has no name.
    std::string NameOf(int value) const;
    // Takes an exact name or a number's text.
    std::optional<int> Parse(std::string_view text) const;

private:
    std::string _name;
    List<Member> _members;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

template <NamedEnum E> std::string NameOf(E value) {
    return EnumTableOf(value).NameOf(static_cast<int>(value));
}

template <NamedEnum E> bool IsDefined(E value) {
    return EnumTableOf(value).IsDefined(static_cast<int>(value));
}

template <NamedEnum E> std::optional<E> ParseEnum(std::string_view text) {
    const std::optional<int> value = EnumTableOf(E{}).Parse(text);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

// In declaration order.
template <NamedEnum E> List<E> ValuesOf() {
    return EnumTableOf(E{}).Members().Select(
        [](const EnumTable::Member& member) { return static_cast<E>(member.Value); });
}

} // namespace Engine
