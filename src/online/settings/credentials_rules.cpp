/*
 * Reads and edits the small lists that the credentials keep as single strings: JSON arrays in the
 * protected storage, and lines of text in the preferences. Damaged JSON entries are dropped on
 * reading, so callers can use the members they checked for. Line edits rewrite the whole value and
 * save it, while joining two differing copies leaves the save to the caller, which may join
 * several lists first.
 */
#include "online/settings/credentials_rules.h"

#include "engine/data/json.h"
#include "engine/platform/preferences.h"

namespace BackendApi::CredentialsDetail {

Json::Array KeptList(const IProtectedStorage& storage, const char* key,
                     const std::function<bool(const Json&)>& isWhole) {
    const std::string kept = storage.Read(key).value_or("");
    if (IsBlank(kept)) return {};
    Json::Array entries;
    try {
        const Json parsed = Json::Parse(kept);
        if (!parsed.IsArray()) return {};
        for (const Json& entry : parsed.Items())
            if (isWhole(entry)) entries.Add(entry);
    } catch (const FormatError&) {
        // Text that does not parse reads as an empty list, and a caller that then adds to it and
        // writes it back replaces the damaged text.
        return {};
    }
    return entries;
}

bool HasText(const Json& entry, const char* name) {
    const Json* member = entry.Find(name);
    return member && member->IsString() && !IsBlank(member->AsString());
}

bool HasInteger(const Json& entry, const char* name) {
    const Json* member = entry.Find(name);
    return member && member->IsInteger();
}

bool HasLine(const StringPlayerPrefWrapper& lines, const std::string& login) {
    return !IsBlank(login) && Split(lines.Value(), '\n').Contains(login);
}

void AddLine(StringPlayerPrefWrapper& lines, const std::string& login) {
    // Blank and repeated logins are turned away here, so adding the same login twice leaves one
    // line and causes no second save.
    if (IsBlank(login) || HasLine(lines, login)) return;
    const std::string kept = lines.Value();
    lines.SetValue(kept.empty() ? login : kept + "\n" + login);
    Outside<IPreferences>().Save();
}

void RemoveLine(StringPlayerPrefWrapper& lines, const std::string& login) {
    if (!HasLine(lines, login)) return;
    List<std::string> kept = Split(lines.Value(), '\n');
    kept.RemoveAll([&](const std::string& line) { return line == login; });
    lines.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

// Splits at the first space: "12 abc" gives abc and 12. A line without a space is all login, with
// 0 writes, as is the count when its text is no number.
std::pair<std::string, std::int64_t> WritesOfLine(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return {line, 0};
    return {line.substr(space + 1), ParseLong(line.substr(0, space)).value_or(0)};
}

// Splitting an empty value may leave blank lines, which must not be joined as logins.
List<std::string> LinesOf(const std::string& text) {
    List<std::string> lines = Split(text, '\n');
    lines.RemoveAll([](const std::string& line) { return IsBlank(line); });
    return lines;
}

bool JoinOtherCopy(StringPlayerPrefWrapper& lines, const JoinedLines& join) {
    const std::optional<std::string> other = Outside<IPreferences>().OtherCopyOf(lines.Key());
    if (!other) return false;
    Log::Warning(Format("The two copies of {0} differ; the lines of both are kept", lines.Key()));
    lines.SetValue(Join(join(LinesOf(lines.Value()), LinesOf(*other)), "\n"));
    return true;
}

// Keeps the order of the first list and appends what only the other holds.
List<std::string> EveryLine(List<std::string> lines, const List<std::string>& other) {
    for (const std::string& line : other)
        if (!lines.Contains(line)) lines.Add(line);
    return lines;
}

List<std::string> LargerWrites(List<std::string> lines, const List<std::string>& other) {
    for (const std::string& line : other) {
        const auto [login, writes] = WritesOfLine(line);
        std::string* same = nullptr;
        for (std::string& kept : lines)
            if (WritesOfLine(kept).first == login) same = &kept;
        // The pointer into the list is used only where nothing is added, since adding could move
        // the lines. With "5 abc" kept, "7 abc" replaces it, while "3 abc" or an equal count
        // changes nothing.
        if (!same)
            lines.Add(line);
        else if (WritesOfLine(*same).second < writes)
            *same = line;
    }
    return lines;
}

} // namespace BackendApi::CredentialsDetail
