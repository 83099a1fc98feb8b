// Facts about the player that the backend keeps for its own analysis, written for the analytics
// bridge; and the facts read back: the backend's moderation flag, which marks the save as a
// cheater's, and the backend users whose gems a device of the player gave up, which the coins
// ledger writes and reads.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"

namespace ApiClientSdk::Interfaces {
class IUserAttributesApiClient;
}

namespace Source {
class ProgressStorageService;
}

namespace BackendApi {

class UserCredentials;
namespace Events {
struct EventApiSdkInitialized;
}

class ApiUserAttributesService : public Source::Service {
public:
    void Init() override;

    // Sent in one request; dropped while nobody is logged in.
    void UpdateUserPropertiesAsync(const Map<std::string, std::string>& attributes);
    // Read until it has once succeeded in this run.
    Task<> UpdateIsCheater();

    // The backend users that a device of the player gave up with all it had put on them, named
    // on the account that the requests speak for, as decimal ids apart by commas. Another device
    // that put gems on one of them and can reach it no more moves its own part on reading it.
    // Each install names them under a key of its own, this one followed by a dot and the
    // install's mark: the attributes have no write that waits for what was read, and two devices
    // writing one key at once would drop the other's names, and with them that device's move.
    // The key alone is where versions before named them; it is still read.
    static constexpr const char* GemsGivenUpUsersKey = "GemsGivenUpUsers";
    // The newest are kept: a player gives up an account seldom, and a device that has not looked
    // for so many of them has long moved what it had.
    static constexpr int MostGemsGivenUpUsers = 32;
    // A longer value is no list that a device wrote, and is read as none.
    static constexpr std::size_t MostGemsGivenUpUsersText = 32 * 21;
    // The keys of that many installs are read; a player has fewer devices, and the rest is no
    // install's.
    static constexpr int MostGemsGivenUpKeys = 16;
    // The ids of the text that are user ids, in order, once each, at most `MostGemsGivenUpUsers`
    // of them; nothing of a text longer than `MostGemsGivenUpUsersText`.
    static List<std::int64_t> ParseGemsGivenUpUsers(std::string_view text);
    // The last `MostGemsGivenUpUsers` of the users.
    static std::string FormatGemsGivenUpUsers(const List<std::int64_t>& users);
    // The key under which this install names the users it gave up; once the backend client has
    // started.
    std::string GemsGivenUpUsersKeyOfInstall() const;
    // The users named on the account in use by every install, in the order of their keys, once
    // each; nothing when the backend could not be asked.
    Task<std::optional<List<std::int64_t>>> ReadGemsGivenUpUsers();
    // Adds the users to those that this install named on the account in use, read just before;
    // true once written.
    Task<bool> NameGemsGivenUpUsers(List<std::int64_t> users, List<std::int64_t> namedNoMore = {});

    // Marks an account whose own login the install that made it has given up, while a provider
    // link still hands it over: no login reaches it any more, only the link. A device that signs
    // out of the provider account while it speaks for such an account unlinks the last way to it,
    // and takes its gems along. Set once and never taken back, as a login given up is never taken
    // again.
    static constexpr const char* ReachedOnlyByLinkKey = "GemsReachedOnlyByLink";
    // Marks an account that a device plays through a link that its switch of platform accounts
    // made while it played the account through the old one (see
    // `ApiCoinsTransactionsService::FollowLinkedPlayer`): the install whose login the account is
    // never learns of that link. Giving that login up, it leaves the gems there, where that device
    // still spends them, and marks the account as reached only by the link, so that whichever
    // device leaves it last takes them along. Taken back by a device that leaves the account while
    // a login still reaches it.
    static constexpr const char* PlayedThroughSwitchKey = "GemsPlayedThroughSwitch";
    // Marks an account that a device left through the provider link that handed it over (a
    // sign-out, a switch or a deletion) while a login still reached it: that device's gems stay
    // there for the login, and the link reaches it no more. The install whose login it is may
    // have declined that link, and then never asks it again: clearing its progress, it cannot
    // leave the other devices' part there for the link (see
    // `ApiCoinsTransactionsService::TakeOwnShareAlongFromClearedLogin`). Only that install's
    // login can make the link anew on the account: its install takes the mark back whenever a link
    // answers for it (see `ApiCoinsTransactionsService::TakeBackLeaveOfLink`).
    //
    // An account may hold the links of several platform accounts (one this device used before a
    // switch, and the one it uses now), and the key alone does not say which of them left: an
    // answer of one link would take back the leave of another, whose gems then stay for a link
    // that is gone. So a leave also marks the link that left under a key of its own, the key
    // followed by a dot and the ledger's key of the link (see `LeftByLinkKeyOf`), and an answer
    // takes back only its own link's mark, with the key alone, which versions before wrote. Once
    // an account carries a mark of its own link, the key alone tells nothing more: it is what a
    // leave of any link wrote, and what an answer of any link took back.
    static constexpr const char* LeftByLinkKey = "GemsLeftByLink";
    static std::string LeftByLinkKeyOf(const std::string& link);
    struct LinkMarks {
        bool IsReachedOnlyByLink = false;
        bool IsPlayedThroughSwitch = false;
        // Of the link that the read was asked for, or of any where it was asked for none.
        bool IsLeftByLink = false;
    };
    // On the account in use; true once written. With `isLoggingIn`, also while the login of the
    // start is under way: the requests speak then for a login that stood in for a refused one, read
    // just before it is given up.
    Task<bool> MarkReachedOnlyByLink(bool isLoggingIn = false);
    // Sets or takes back the mark of `PlayedThroughSwitchKey` on the account in use; true once
    // written.
    Task<bool> MarkPlayedThroughSwitch(bool isPlayed);
    // Sets or takes back the mark of `LeftByLinkKey` on the account in use for the link `link` (the
    // ledger's key of it); true once written.
    Task<bool> MarkLeftByLink(std::string link, bool isLeft = true);
    // Of the account in use, as `MarkReachedOnlyByLink` for `isLoggingIn`, the leave as far as the
    // link `link` is concerned; nothing when the backend could not be asked.
    Task<std::optional<LinkMarks>> ReadLinkMarks(bool isLoggingIn = false, std::string link = {});

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    Task<> SetUserAttributes(List<std::pair<std::string, std::string>> attributes);
    // The attributes of the account in use; nothing when the backend could not be asked, or
    // answered without a list.
    Task<std::optional<List<std::pair<std::string, std::string>>>>
    ReadAttributes(bool isLoggingIn = false);
    Task<bool> WriteMark(const char* key, const char* value, bool isLoggingIn);
    Task<bool> WriteMarks(List<std::pair<std::string, std::string>> marks, bool isLoggingIn);

    Shared<ApiClientSdk::Interfaces::IUserAttributesApiClient> _apiClient;
    Shared<UserCredentials> _userCredentials;
    Handle<Source::ProgressStorageService> _progressStorageService;
    bool _isEnabled = false;
    bool _isAuthorized = false;
    bool _isUpdated = false;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiUserAttributesService;
} // namespace Source
