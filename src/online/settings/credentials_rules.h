// The rules that the files of the login's settings share: the lists of logins kept one a line,
// and the lists kept as JSON in the protected storage. Internal to the credentials: only the files
// of this folder include it.
#pragma once

#include "engine/platform/preferences.h"
#include "online/settings/user_credentials.h"

#include <functional>
#include <utility>

namespace BackendApi::CredentialsDetail {

// The entries of the list kept under `key` that `isWhole` takes, oldest first; a damaged list
// holds none.
Json::Array KeptList(const Engine::IProtectedStorage& storage, const char* key,
                     const std::function<bool(const Json&)>& isWhole);
bool HasText(const Json& entry, const char* name);
bool HasInteger(const Json& entry, const char* name);

// A list of logins kept in one preference, one a line, written at once.
bool HasLine(const StringPlayerPrefWrapper& lines, const std::string& login);
void AddLine(StringPlayerPrefWrapper& lines, const std::string& login);
void RemoveLine(StringPlayerPrefWrapper& lines, const std::string& login);
// The login of a line of `GivenUpAtWritesKey`, "writes login", and its count of writes.
std::pair<std::string, std::int64_t> WritesOfLine(const std::string& line);
List<std::string> LinesOf(const std::string& text);

using JoinedLines = std::function<List<std::string>(List<std::string>, const List<std::string>&)>;

// A list kept apart whose two copies were both sound and unlike, as where one was put back from a
// backup made before its last change: read alone, the first would lose what only the second holds,
// unseen, and the next change would write it over both. `join` makes one list of the lines of
// both, and both copies take it. Gives whether they differed.
bool JoinOtherCopy(StringPlayerPrefWrapper& lines, const JoinedLines& join);
List<std::string> EveryLine(List<std::string> lines, const List<std::string>& other);
// Of two counts for one login, the larger: the later give-up's.
List<std::string> LargerWrites(List<std::string> lines, const List<std::string>& other);

} // namespace BackendApi::CredentialsDetail
