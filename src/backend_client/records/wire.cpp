/*
 * Fills records from JSON and converts GUIDs and versions to and from text. `ReadRecord` hands a
 * `WireFieldReader` to the record's describe function, which visits the members one by one; each
 * visit looks up a JSON member by name and lets the field's type read it. The two parsers return
 * nothing for malformed text, and their codecs turn that into a failure of the reader.
 */
#include "backend_client/records/wire.h"

namespace Corvane::Domain {

namespace {

// Digits per group, 32 in all; parsing and printing both follow this table.
constexpr std::array<int, 5> GuidGroups{8, 4, 4, 4, 12};

int HexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

// Member names are ASCII, so folding ASCII letters is all that "without regard to case" needs.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Lives only for one `ReadRecord` call, since it refers to the reader and its members without
// owning them.
class WireFieldReader final : public Fields {
public:
    explicit WireFieldReader(const Reader& reader)
        : _reader(reader), _members(reader.Members().Std()), _isTaken(_members.size()) {}

    bool IsFilling() const override { return true; }

private:
    void Visit(const Field& field) override {
        const std::optional<std::size_t> index = Find(field.Key);
        // A record member that the JSON lacks keeps the value it had, which is why the records
        // give their members initial values.
        if (!index) return;
        // A JSON member serves one field at most, so two fields whose names differ only in case
        // cannot both read the same one.
        _isTaken[*index] = true;
        const Json::Member& member = _members[*index];
        field.Type.Read(field.Value, _reader.Child(member.Key, member.Value));
    }

    // Exact names are tried over the whole object before case is ignored. With "id" and "Id"
    // present, the field `Id` takes the second although the first stands earlier. Of exact
    // duplicates the first is taken.
    std::optional<std::size_t> Find(std::string_view key) const {
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (!_isTaken[i] && _members[i].Key == key) return i;
        }
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (!_isTaken[i] && SameNameIgnoringCase(_members[i].Key, key)) return i;
        }
        return std::nullopt;
    }

    const Reader& _reader;
    // Must stay declared before `_isTaken`, whose size is taken from it during construction.
    const std::vector<Json::Member>& _members;
    std::vector<bool> _isTaken;
};

} // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    Guid guid;
    int nibble = 0;
    std::size_t at = 0;
    for (std::size_t group = 0; group < GuidGroups.size(); ++group) {
        // The length is tested before the character is read, so a short text ends here and not
        // past its end.
        if (group > 0 && (at >= text.size() || text[at++] != '-')) return std::nullopt;
        for (int i = 0; i < GuidGroups[group]; ++i, ++nibble) {
            const int digit = at < text.size() ? HexDigit(text[at++]) : -1;
            if (digit < 0) return std::nullopt;
            // The even digit fills the high half of a byte and the odd one the low half: "3f"
            // gives 0x30, then 0x3F. The bytes thus stand in the order of the text, and the OR
            // relies on them starting at zero.
            guid.Bytes[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 ? digit : digit << 4);
        }
    }
    // Refuses anything after the last digit, such as a closing brace.
    if (at != text.size()) return std::nullopt;
    return guid;
}

std::string Guid::ToString() const {
    std::string text;
    int nibble = 0;
    for (std::size_t group = 0; group < GuidGroups.size(); ++group) {
        if (group > 0) text += '-';
        for (int i = 0; i < GuidGroups[group]; ++i, ++nibble) {
            // Takes the halves in the order in which `Parse` stored them. Output is in lower case,
            // so a GUID read in capitals does not come back letter for letter.
            const int digit = nibble % 2 ? Bytes[nibble / 2] & 0xF : Bytes[nibble / 2] >> 4;
            text += "0123456789abcdef"[digit];
        }
    }
    return text;
}

std::optional<Version> Version::Parse(std::string_view text) {
    const List<std::string> parts = Split(text, '.');
    if (parts.Count() < 2 || parts.Count() > 4) return std::nullopt;
    std::array<int, 4> numbers{};
    for (int i = 0; i < parts.Count(); ++i) {
        const bool isDigits =
            !parts[i].empty() && parts[i].find_first_not_of("0123456789") == std::string::npos;
        // The digit test comes first so that signs, blanks and empty parts, as in "1..2", are
        // refused whatever `ParseLong` accepts.
        const std::optional<std::int64_t> number = isDigits ? ParseLong(parts[i]) : std::nullopt;
        // Keeps the cast below within `int`: 2147483647 passes and 2147483648 does not.
        if (!number || *number > INT32_MAX) return std::nullopt;
        numbers[i] = static_cast<int>(*number);
    }
    return Version{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string Version::ToString() const {
    return Format("{0}.{1}.{2}.{3}", Major, Minor, Build, Revision);
}

void Wire::ReadRecord(void* record, DescribeFunction describe, const Reader& reader) {
    // A JSON null leaves the record exactly as the caller passed it in.
    if (reader.Value().IsNull()) return;
    WireFieldReader fields(reader);
    describe(record, fields);
}

} // namespace Corvane::Domain

namespace Engine {

using Corvane::Domain::Guid;
using Corvane::Domain::Version;

void Codec<Guid>::Read(Guid& value, const Reader& reader) {
    const std::optional<Guid> guid = Guid::Parse(reader.String());
    // `Fail` must not return, because the next line takes the value out of the optional.
    if (!guid) reader.Fail("expected a GUID as 32 hexadecimal digits in five groups");
    value = *guid;
}
void Codec<Guid>::Write(const Guid& value, JsonWriter& writer) { writer.String(value.ToString()); }

void Codec<Version>::Read(Version& value, const Reader& reader) {
    const std::optional<Version> version = Version::Parse(reader.String());
    if (!version) reader.Fail("expected a version as major.minor[.build[.revision]]");
    value = *version;
}
void Codec<Version>::Write(const Version& value, JsonWriter& writer) {
    writer.String(value.ToString());
}

} // namespace Engine
