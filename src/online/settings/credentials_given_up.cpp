// The logins that this install gave up, forgot or knows to be reachable elsewhere, and the
// ledger's writes at each give-up.
#include "online/settings/user_credentials.h"

#include "engine/platform/preferences.h"
#include "online/settings/credentials_rules.h"

namespace BackendApi {

using namespace CredentialsDetail;

bool UserCredentials::IsGivenUp(const std::string& login) const {
    return HasLine(GivenUpLogins, login);
}

void UserCredentials::RememberGivenUp(const std::string& login) { AddLine(GivenUpLogins, login); }

bool UserCredentials::IsReachableElsewhere(const std::string& login) const {
    return HasLine(ReachableElsewhere, login);
}

void UserCredentials::RememberReachableElsewhere(const List<std::string>& logins) {
    List<std::string> kept = Split(ReachableElsewhere.Value(), '\n');
    kept.RemoveAll([](const std::string& line) { return IsBlank(line); });
    // Counted after the blank lines are gone, so that a difference below can only come from an
    // added login. A call that adds none writes nothing to the preferences.
    const int before = kept.Count();
    for (const std::string& login : logins)
        if (!IsBlank(login) && !kept.Contains(login)) kept.Add(login);
    if (kept.Count() == before) return;
    ReachableElsewhere.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

void UserCredentials::ForgetReachableElsewhere(const List<std::string>& logins) {
    for (const std::string& login : logins) RemoveLine(ReachableElsewhere, login);
}

// Each line is the number of writes, a space and the login, as in "12 abc". Only the first space
// divides them, so a login with spaces in it is still found whole. Empty when the login has no
// line or its number cannot be parsed.
std::optional<std::int64_t> UserCredentials::LedgerWritesAtGiveUp(const std::string& login) const {
    for (const std::string& line : Split(GivenUpAtWrites.Value(), '\n')) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || line.substr(space + 1) != login) continue;
        return ParseLong(line.substr(0, space));
    }
    return std::nullopt;
}

void UserCredentials::RememberLedgerWritesAtGiveUp(const std::string& login, std::int64_t writes) {
    // A login with no line yet gives an empty optional, which equals no number, so even 0 writes
    // is kept the first time.
    if (IsBlank(login) || LedgerWritesAtGiveUp(login) == writes) return;
    List<std::string> kept = Split(GivenUpAtWrites.Value(), '\n');
    // The login's earlier line goes before the new one is added: "3 abc" followed by a call with 7
    // leaves "7 abc", at the end of the list.
    kept.RemoveAll(
        [&](const std::string& line) { return line.empty() || line.ends_with(" " + login); });
    kept.Add(Format("{0} {1}", writes, login));
    GivenUpAtWrites.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

bool UserCredentials::IsForgotten(const std::string& login) const {
    return HasLine(ForgottenLogins, login);
}

// `SetLoginAside` calls this for a login whose password is lost, before it clears the settings.
void UserCredentials::RememberForgotten(const std::string& login) {
    AddLine(ForgottenLogins, login);
}

void UserCredentials::DropForgotten(const std::string& login) {
    RemoveLine(ForgottenLogins, login);
}

} // namespace BackendApi
