/*
 * Recovers an enumeration's names and values at run time from the text of its declaration. The
 * constructor splits that text once, and the lookups then search the members in declaration order,
 * so of two names for one value NameOf gives the first.
 */
#include "engine/base/enum.h"

#include "engine/base/text.h"

namespace Engine {

namespace {

int EvaluateEnumerator(std::string_view text) {
    if (const std::size_t shift = text.find("<<"); shift != std::string_view::npos) {
        return EvaluateEnumerator(text.substr(0, shift))
               << EvaluateEnumerator(text.substr(shift + 2));
    }
    // Digit separators go first, so 1'000 reads as 1000.
    const std::optional<int> value = ParseInt(Replace(text, "'", ""));
    if (!value) throw FormatError(Format("\"{0}\" is no value for an enumeration", text));
    return *value;
}

} // namespace

EnumTable::EnumTable(std::string_view name, std::string_view declaration) : _name(name) {
    // Starting at -1 gives a first member without a value 0. "Sunny, Rainy = 5, Unknown = -1"
    // yields 0, 5 and -1, and a plain member after Rainy would get 6.
    int value = -1;
    for (const std::string& member : Split(declaration, ',')) {
        // A trailing comma leaves a blank piece.
        if (IsBlank(member)) continue;
        const List<std::string> sides = Split(member, '=');
        value = sides.Count() > 1 ? EvaluateEnumerator(sides[1]) : value + 1;
        _members.Add({Trim(sides[0]), value});
    }
}

bool EnumTable::IsDefined(int value) const {
    return _members.Any([&](const Member& member) { return member.Value == value; });
}

std::string EnumTable::NameOf(int value) const {
    const Member* found =
        _members.Find([&](const Member& member) { return member.Value == value; });
    return found ? found->Name : ToText(value);
}

// A number is taken even when no member has that value.
std::optional<int> EnumTable::Parse(std::string_view text) const {
    const Member* found = _members.Find([&](const Member& member) { return member.Name == text; });
    return found ? found->Value : ParseInt(text);
}

} // namespace Engine
