// The endpoints of the backend stand-in, apart from any socket: one request in, one answer out. The
// stand-in is all hosts at once; each host's addresses lie under a prefix of its own, so that a
// call that reaches the wrong host is refused as the real one would refuse it.
//
//     /v1/apis                                   the balancer's map of the hosts
//     /identity/connect/signup|token, /identity/delete, /identity/api/v1/provideraccounts[...]
//     /worker/api/...                            the game endpoints
#pragma once

#include "backend/stand_in_store.h"

#include <functional>

namespace StandIn {

struct Request {
    std::string Method;
    // Without the query.
    std::string Path;
    Map<std::string, std::string> Query;
    // The bearer token, empty when none came.
    std::string Token;
    std::string Body;
};

struct Reply {
    int Status = 200;
    std::string Body;
};

struct Options {
    // The scope that the game's token requests must name.
    std::string Scope = "openid harthold";
    // Versions below this must update; empty when none must.
    std::string RequiredVersion;
    // The newest version; versions below it are told about it.
    std::string LatestVersion;
    // Rivals that a new bucket starts with, so that a lone player sees a board.
    int Rivals = 9;
    // Players of one bucket, rivals included.
    int BucketSize = 20;
    // The leaderboard events that it ranks, as the game's calendar names them; the backend refuses
    // any other as unsupported, and a stand-in that took them would keep a bucket for each.
    List<std::string> Events = {"EventFishing", "EventWizardry"};
    // The longest run of an event that it takes.
    int MostRunDays = 60;
    // A gems change is weighed by its amount alone, whatever its kind says, as a backend that
    // checks no kinds weighs it: a spend of a positive amount is carried out as an earn. Off, as
    // the backend refuses a change whose sign its kind contradicts.
    bool TakesTheSignAsItComes = false;
};

// "a=1&b=x+y" with its percent escapes undone, as form bodies and queries carry fields.
Map<std::string, std::string> ParseFormText(std::string_view text);

class Routes {
public:
    // `now` gives the stand-in's clock; tests give it the game's.
    Routes(Store& store, Options options, std::function<DateTime()> now);

    // `base` is the address under which the caller reached the stand-in, "http://host:port".
    Reply Answer(const Request& request, const std::string& base);
    // Called with the store's lock held.
    void SetOptions(Options options) { _options = std::move(options); }

private:
    struct Caller;
    Caller Identify(const Request& request) const;
    Reply Balancer(const std::string& base) const;
    Reply Identity(const Request& request, const std::string& path);
    Reply Worker(const Request& request, const std::string& path);

    Reply SignUp(const Request& request);
    Reply IssueToken(const Request& request);
    Reply DeleteUser(const Caller& caller);
    Reply LinkProvider(const Request& request, const Caller& caller);
    Reply UnlinkProvider(const Request& request, const Caller& caller, bool wherever);

    Reply ABTestGroup(const Request& request, Account& user);
    Reply Coins(const Request& request, Account& user);
    Reply Versions(const Caller& caller) const;
    Reply Attributes(const Request& request, Account& user, bool isBatch);
    Reply Progress(const Request& request, const Caller& caller);
    Reply InstallationData(const Request& request, Account& user);
    Reply GameEvent(const Request& request, Account& user, const std::string& what);
    Reply Mailbox(const Request& request, Account& user, const std::string& path);

    std::string NewToken(const Account& user, const std::string& version, std::int64_t install);
    Bucket* FindBucket(const std::string& eventId, std::int64_t start, std::int64_t end,
                       std::int64_t userId);
    Bucket& PlaceInBucket(const std::string& eventId, std::int64_t start, std::int64_t end,
                          std::int64_t userId);
    // A player is ranked in one run of an event at a time: starting another run leaves the old.
    void LeaveOtherRuns(const std::string& eventId, std::int64_t start, std::int64_t end,
                        std::int64_t userId);
    // True when the rivals' points grew, which the caller then saves.
    bool GrowRivals(Bucket& bucket);
    std::string BoardOf(const Bucket& bucket, std::int64_t userId) const;
    std::int64_t NowSeconds() const;

    Store& _store;
    Options _options;
    std::function<DateTime()> _now;
};

} // namespace StandIn
