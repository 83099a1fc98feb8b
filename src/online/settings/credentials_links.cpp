// The link that the player declined, the sign-out of the platform's account, and a leave of a
// linked player under way.
#include "online/settings/user_credentials.h"

#include "engine/platform/preferences.h"

namespace BackendApi {

namespace {

// The number of the type is what gets stored, so renumbering the enum would change whose link a
// kept text names: a type numbered 2 with the id abc gives "2:abc".
std::string LinkText(ProviderAccountType type, const std::string& providerId) {
    return Format("{0}:{1}", static_cast<int>(type), providerId);
}

} // namespace

// One key holds one declined link, so declining another replaces it, even one of a different type.
void UserCredentials::DeclineLink(ProviderAccountType type, const std::string& providerId) {
    Outside<IPreferences>().SetString(KeptApart(DeclinedLinkKey), LinkText(type, providerId));
    Outside<IPreferences>().Save();
}

bool UserCredentials::IsLinkDeclined(ProviderAccountType type, const std::string& providerId) {
    const IPreferences& preferences = Outside<IPreferences>();
    // KeptApart runs in the first operand, so the key is already set apart when the value is read.
    return preferences.HasKey(KeptApart(DeclinedLinkKey)) &&
           preferences.GetString(DeclinedLinkKey) == LinkText(type, providerId);
}

// The empty id leaves the prefix "2:", whose colon keeps type 2 from matching a link of type 20.
bool UserCredentials::HasDeclinedLink(ProviderAccountType type) {
    const IPreferences& preferences = Outside<IPreferences>();
    return preferences.HasKey(KeptApart(DeclinedLinkKey)) &&
           preferences.GetString(DeclinedLinkKey).starts_with(LinkText(type, ""));
}

void UserCredentials::ForgetDeclinedLink() {
    Outside<IPreferences>().DeleteKey(KeptApart(DeclinedLinkKey));
}

void UserCredentials::KeepSignedOutOfPlatform(bool isSignedOut) {
    IPreferences& preferences = Outside<IPreferences>();
    if (isSignedOut)
        preferences.SetString(KeptApart(SignedOutOfPlatformKey), "1");
    else
        preferences.DeleteKey(KeptApart(SignedOutOfPlatformKey));
}

// The key's presence alone is the answer; the "1" stored under it is not read.
bool UserCredentials::IsSignedOutOfPlatform() {
    return Outside<IPreferences>().HasKey(KeptApart(SignedOutOfPlatformKey));
}

bool UserCredentials::BeginLeave(ProviderAccountType type, const std::string& providerId) {
    IPreferences& preferences = Outside<IPreferences>();
    preferences.SetString(LeavingLinkKey, LinkText(type, providerId));
    if (preferences.Save()) return true;
    // Not on disk, so never to be written by a later save either.
    preferences.DeleteKey(LeavingLinkKey);
    return false;
}

// Both type and id must match: a leave begun for one account says nothing of another.
bool UserCredentials::IsLeaveBegun(ProviderAccountType type, const std::string& providerId) {
    const IPreferences& preferences = Outside<IPreferences>();
    return preferences.HasKey(LeavingLinkKey) &&
           preferences.GetString(LeavingLinkKey) == LinkText(type, providerId);
}

void UserCredentials::EndLeave() {
    IPreferences& preferences = Outside<IPreferences>();
    // With no leave begun there is nothing to remove, and the write to disk is spared.
    if (!preferences.HasKey(LeavingLinkKey)) return;
    preferences.DeleteKey(LeavingLinkKey);
    // Saved at once, or a process ended soon after would find the finished leave still begun at
    // its next start.
    preferences.Save();
}

} // namespace BackendApi
