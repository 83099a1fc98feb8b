/*
 * Answers the game's backend requests from the records in the store. Answer takes the store's
 * lock, strips the host prefix from the path and passes the rest to the identity or the worker
 * host. There a bearer token is turned into a Caller, and one handler reads the body, changes the
 * records, saves the book it touched and builds the reply. The handlers take no lock of their own
 * and hold pointers into the store's lists, so they must run inside Answer and must not keep a
 * pointer past a change to its list. Refused input comes back as a 400 that names the property and
 * an error code.
 */
#include "backend/stand_in_routes.h"

#include "backend_client/records/identity.h"
#include "backend_client/records/wire.h"
#include "engine/base/enum.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <random>

namespace StandIn {

using namespace Corvane::Domain;
using Global::ErrorCode;

// Who sent a request. Both pointers are null without a valid token, and User alone is null when
// the grant's account is gone. They point into the store's lists: NewToken can move the grants,
// and DeleteUser removes the account.
struct Routes::Caller {
    Account* User = nullptr;
    const TokenGrant* Grant = nullptr;
};

namespace {

constexpr std::int64_t TokenLifeSeconds = 60 * 60;
// The count is not stored with an account, so changing it would make every password hash already
// saved fail to match.
constexpr int PasswordRounds = 20'000;
// These prefixes are both announced by Balancer and matched in Answer. The master and chat ones
// are announced only, so a request to them gets a 404.
constexpr const char* IdentityPrefix = "/identity";
constexpr const char* WorkerPrefix = "/worker";
constexpr const char* MasterPrefix = "/master";
constexpr const char* ChatPrefix = "/chat";

const char* const RivalNames[] = {
    "Owl Hall",        "The Copper Kettle", "Mossy Lantern",  "Fern & Feather", "The Sleepy Fox",
    "Brambleby Lodge", "Hearth of Elm",     "The Tipsy Newt", "Starling Rest",  "Willowmere Inn",
    "The Amber Mug",   "Quillstone House",  "Puddle Lane",    "The Gilded Oar", "Thistle Court"};

Reply Text(int status, std::string body = {}) { return {status, std::move(body)}; }
Reply NoContent() { return {204, {}}; }
template <class T> Reply Record(const T& value) { return {200, ToWireText(value)}; }

// Builds a 400 with a single error in it. The handlers return at the first failed check, so a
// request with several mistakes hears of them one at a time.
Reply Invalid(const char* property, ErrorCode code, std::string message) {
    Global::PropertyResult result;
    result.PropertyName = property;
    result.Error = code;
    result.Message = std::move(message);
    Global::ValidationResult answer;
    answer.Errors = List<Global::PropertyResult>{result};
    return {400, ToWireText(answer)};
}

// Writes two lowercase digits a byte, the high half first: 175 is 10 * 16 + 15 and gives "af".
std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 15];
    }
    return text;
}

// The text is twice as long as the count of bytes, so 16 bytes give 32 characters. A failing
// generator throws, and no token or password is made from a half-filled buffer.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw StateError("No random bytes to be had");
    return Hex(buffer.data(), bytes);
}

std::string Sha256(std::string_view text) {
    // The buffer has room for the longest digest that the library knows; length tells how much of
    // it was used, here 32 bytes or 64 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}

// The salt goes in as its hex text, not as the bytes that the text stands for. Sign-up and the
// password check both come through here, so they agree on that.
std::string PasswordHash(std::string_view password, std::string_view salt) {
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), PasswordRounds, EVP_sha256(), sizeof key, key);
    return Hex(key, sizeof key);
}

// The comparison takes the same time wherever the texts differ. The sizes are compared first
// because CRYPTO_memcmp reads a.size() bytes from both.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Gives -1 for a character that is no hex digit, which ParseFormText uses to tell an escape from a
// bare percent sign.
int FromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// "a=1&b=x+y" with percent escapes, as forms and queries carry them.
Map<std::string, std::string> ParseFormText(std::string_view text) {
    Map<std::string, std::string> fields;
    for (const std::string& pair : Split(text, '&')) {
        if (pair.empty()) continue;
        // The pair is cut at its first '=' and decoded only afterwards, so an escaped separator
        // stays part of its value: "a=1%262" gives "1&2", and "a=b=c" gives "b=c".
        const auto equals = pair.find('=');
        auto decode = [](std::string_view piece) {
            std::string out;
            for (std::size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] == '+') {
                    out += ' ';
                } else if (piece[i] == '%' && i + 2 < piece.size() && FromHex(piece[i + 1]) >= 0 &&
                           FromHex(piece[i + 2]) >= 0) {
                    // For "%41" this is 4 * 16 + 1 = 65, the letter A. The index then skips the
                    // two digits, and the loop itself steps past the percent sign. A cut or
                    // malformed escape such as "%4" or "%zz" is copied as it stands.
                    out += static_cast<char>(FromHex(piece[i + 1]) * 16 + FromHex(piece[i + 2]));
                    i += 2;
                } else {
                    out += piece[i];
                }
            }
            return out;
        };
        const std::string_view whole = pair;
        // A name without '=' is kept as a field with an empty value.
        if (equals == std::string::npos)
            fields.Set(decode(whole), "");
        else
            fields.Set(decode(whole.substr(0, equals)), decode(whole.substr(equals + 1)));
    }
    return fields;
}

namespace {

// The longest change id taken: a GUID in its hyphenated form, as the game writes it.
constexpr std::size_t MostCoinsChangeIdLength = 36;

Reply CoinsAnswer(const Account& user) {
    Worker::CoinsViewModel answer;
    answer.HardCoins = user.HardCoins;
    answer.GuildCoins = user.GuildCoins;
    return Record(answer);
}

// Applies the change when the balance allows it; a balance never goes below 0 or past what it
// can hold. With `isSignChecked`, a change whose sign its kind contradicts is refused.
Reply ChangeCoins(const Worker::UpdateCoinsEditModel& change, Account& user, bool isSignChecked) {
    // The pointer picks the balance that the rest of the function works on; any other coins type
    // leaves it null and is refused.
    int* balance = change.CoinsType == Worker::CoinsType::Hard    ? &user.HardCoins
                   : change.CoinsType == Worker::CoinsType::Guild ? &user.GuildCoins
                                                                  : nullptr;
    if (!balance) return Invalid("CoinsType", ErrorCode::UnsupportedCoinsType, "Coins type");
    const auto operation = change.OperationType;
    // An amount of 0 passes for either kind, and an operation that is neither Spend nor Earn has
    // no sign to contradict.
    if (isSignChecked && ((operation == Worker::CoinsOperationType::Spend && change.Amount > 0) ||
                          (operation == Worker::CoinsOperationType::Earn && change.Amount < 0)))
        return Invalid("OperationType", ErrorCode::WrongCoinsOperationType, "Sign");
    // Summed in 64 bits, since 2,147,483,000 + 1,000 would already overflow an int. The balance is
    // written only after both limits are checked, so a refusal leaves it as it was.
    const std::int64_t after = static_cast<std::int64_t>(*balance) + change.Amount;
    if (after < 0) return Invalid("Amount", ErrorCode::NotEnoughCoins, "Not enough coins");
    // Refused for good, as a wrong sign is: the same change can never fit.
    if (after > std::numeric_limits<int>::max())
        return Invalid("Amount", ErrorCode::WrongCoinsOperationType, "Past the largest balance");
    *balance = static_cast<int>(after);
    return CoinsAnswer(user);
}

} // namespace

// The clock is passed in, and what is timed here goes by it: the life of tokens, the growth of
// points and the time told to the game.
Routes::Routes(Store& store, Options options, std::function<DateTime()> now)
    : _store(store), _options(std::move(options)), _now(std::move(now)) {}

// Whole seconds since the Unix epoch; a started second is cut off by the division.
std::int64_t Routes::NowSeconds() const {
    return (_now().Ticks() - DateTime::UnixEpoch().Ticks()) / TimeSpan::TicksPerSecond;
}

Reply Routes::Answer(const Request& request, const std::string& base) {
    // Held for the whole request, because the handlers read, change and save the books in several
    // steps and keep pointers into them meanwhile.
    const std::lock_guard lock(_store.Mutex);
    try {
        const std::string& path = request.Path;
        // The map of hosts is answered without a token, as the game needs it to learn where tokens
        // are given out.
        if (path == "/v1/apis") return request.Method == "GET" ? Balancer(base) : Text(405);
        if (path.starts_with(IdentityPrefix))
            return Identity(request, path.substr(std::string_view(IdentityPrefix).size()));
        if (path.starts_with(WorkerPrefix))
            return Worker(request, path.substr(std::string_view(WorkerPrefix).size()));
        return Text(404);
    } catch (const Engine::FormatError& failure) {
        // This handler has to stand before the general one: a body that cannot be read is the
        // sender's mistake and gets a 400, while other exceptions end as a 500.
        return Invalid("Body", ErrorCode::InvalidJsonContent, failure.what());
    } catch (const std::exception& failure) {
        return Text(500, failure.what());
    }
}

Reply Routes::Balancer(const std::string& base) const {
    Balancer::ApiMapViewModel map;
    map.Balancer = base;
    map.Identity = base + IdentityPrefix;
    map.Master = base + MasterPrefix;
    Balancer::ApiRootEndpoint worker;
    worker.Uri = base + WorkerPrefix;
    worker.Weight = 1;
    map.Workers = List<Balancer::ApiRootEndpoint>{worker};
    // The game opens no chat; the addresses are there because every map names them.
    map.ChatWebApi = base + ChatPrefix;
    // Drops the four letters "http" and puts "ws" in their place, so "https" turns into "wss". The
    // base must therefore begin with "http".
    map.ChatSocket = "ws" + base.substr(4) + ChatPrefix + "/api";
    return Record(map);
}

// The grant of a bearer token that has not run out, with its user.
Routes::Caller Routes::Identify(const Request& request) const {
    Caller caller;
    if (request.Token.empty()) return caller;
    // The store keeps hashes of tokens, so the one presented is hashed before it is compared.
    const std::string hash = Sha256(request.Token);
    const std::int64_t now = NowSeconds();
    for (const TokenGrant& grant : _store.TokenBook.Grants) {
        // A grant ends at its very second: given at 1000, it expires at 4600, works at 4599 and is
        // refused at 4600.
        if (!SameText(grant.Hash, hash) || grant.ExpiresAt <= now) continue;
        caller.Grant = &grant;
        // The result may be null even for a valid grant. The hosts check User, not Grant, and
        // answer 401 then.
        caller.User = _store.FindUser(grant.UserId);
    }
    return caller;
}

// Identity host.

Reply Routes::Identity(const Request& request, const std::string& path) {
    // These two paths are where a token is obtained, so they come before the caller is identified.
    if (path == "/connect/signup") return request.Method == "POST" ? SignUp(request) : Text(405);
    if (path == "/connect/token") return request.Method == "POST" ? IssueToken(request) : Text(405);

    const Caller caller = Identify(request);
    const bool known = path == "/delete" || path == "/api/v1/provideraccounts" ||
                       path == "/api/v1/provideraccounts/forceDelete";
    // An unknown path is a 404 with or without a token; the 401 is kept for paths that exist.
    if (!known) return Text(404);
    if (!caller.User) return Text(401);
    if (path == "/delete") return request.Method == "POST" ? DeleteUser(caller) : Text(405);
    if (path == "/api/v1/provideraccounts") {
        if (request.Method == "POST") return LinkProvider(request, caller);
        if (request.Method == "DELETE") return UnlinkProvider(request, caller, false);
        return Text(405);
    }
    return request.Method == "DELETE" ? UnlinkProvider(request, caller, true) : Text(405);
}

namespace {

// The checks that sign-up and token requests share.
std::optional<Reply> CheckClient(const Map<std::string, std::string>& form,
                                 const std::string& scope) {
    // Checks scope, application, platform and version in that order and returns the first refusal;
    // an empty optional means that the request may go on.
    const std::string given = form.GetOr("Scope", "");
    if (IsBlank(given)) return Invalid("Scope", ErrorCode::EmptyScope, "No scope");
    if (given != scope) return Invalid("Scope", ErrorCode::InvalidAuthorizedClaims, "Scope");
    const std::string application = form.GetOr("ApplicationType", "");
    if (IsBlank(application))
        return Invalid("ApplicationType", ErrorCode::EmptyApplicationType, "No application");
    // ParseEnum gives an optional. An empty one equals no value, so a text that names no
    // application is refused here too.
    if (ParseEnum<Identity::ApplicationType>(application) != Identity::ApplicationType::Quenmark)
        return Invalid("ApplicationType", ErrorCode::InvalidApplication, application);
    const std::string platform = form.GetOr("Platform", "");
    if (IsBlank(platform)) return Invalid("Platform", ErrorCode::EmptyPlatform, "No platform");
    const auto parsed = ParseEnum<Identity::Platform>(platform);
    // None is a name that parses, so it has to be turned away separately.
    if (!parsed || *parsed == Identity::Platform::None)
        return Invalid("Platform", ErrorCode::InvalidPlatform, platform);
    const std::string version = form.GetOr("Version", "");
    if (IsBlank(version)) return Invalid("Version", ErrorCode::EmptyVersion, "No version");
    if (!Version::Parse(version)) return Invalid("Version", ErrorCode::InvalidVersion, version);
    return std::nullopt;
}

} // namespace

std::string Routes::NewToken(const Account& user, const std::string& version,
                             std::int64_t install) {
    // Gives out the plain token just once; its hash is what stays in the store. Because grants are
    // removed and added here, a pointer or reference to a grant taken before the call must not be
    // used after it.
    const std::int64_t now = NowSeconds();
    // Spent grants go, so that the file stays small.
    _store.TokenBook.Grants.RemoveAll(
        [now](const TokenGrant& grant) { return grant.ExpiresAt <= now; });
    const std::string token = RandomHex(32);
    TokenGrant grant;
    grant.Hash = Sha256(token);
    grant.UserId = user.UserId;
    // The install goes with the grant so that Progress can tell whether the same install wrote the
    // cloud copy.
    grant.Install = install;
    grant.ExpiresAt = now + TokenLifeSeconds;
    grant.Version = version;
    _store.TokenBook.Grants.Add(std::move(grant));
    _store.SaveTokens();
    return token;
}

Reply Routes::SignUp(const Request& request) {
    const auto form = ParseFormText(request.Body);
    if (auto refusal = CheckClient(form, _options.Scope)) return *refusal;
    Account user;
    // The id comes from a counter that is saved with the accounts and not from the number of
    // users, so deleting an account does not free its id. With LastId at 7 the new user is 8.
    user.UserId = ++_store.AccountBook.LastId;
    user.Login = Format("keeper-{0}-{1}", user.UserId, RandomHex(4));
    // The password is made here and leaves in the answer once. Only its salted hash is kept, so it
    // cannot be read back from the store.
    const std::string password = RandomHex(16);
    user.PasswordSalt = RandomHex(16);
    user.PasswordHash = PasswordHash(password, user.PasswordSalt);
    // Compared exactly: "true" or "1" does not make a test user.
    user.IsTestUser = form.GetOr("IsTestUser", "") == "True";
    user.DeviceId = form.GetOr("DeviceId", "");
    _store.AccountBook.Users.Add(user);
    _store.SaveAccounts();

    Identity::SignUpViewModel answer;
    const std::string version = form.GetOr("Version", "");
    // The install of a fresh sign-up is the new user's own id. The account is saved before this
    // call, so the token refers to a user already on disk.
    answer.AccessToken = NewToken(user, version, user.UserId);
    answer.EncodedUserId = user.UserId;
    answer.AppVersion = version;
    answer.IsTestUser = user.IsTestUser;
    answer.Login = user.Login;
    answer.Password = password;
    return Record(answer);
}

Reply Routes::IssueToken(const Request& request) {
    const auto form = ParseFormText(request.Body);
    const std::string grantType = form.GetOr("Grant_Type", "");
    if (IsBlank(grantType)) return Invalid("Grant_Type", ErrorCode::EmptyGrantType, "No grant");
    if (grantType != "password")
        return Invalid("Grant_Type", ErrorCode::UnsupportedGrantType, grantType);
    if (auto refusal = CheckClient(form, _options.Scope)) return *refusal;
    const std::string login = form.GetOr("Login", "");
    const std::string password = form.GetOr("Password", "");
    if (IsBlank(login)) return Invalid("Login", ErrorCode::EmptyLogin, "No login");
    if (IsBlank(password)) return Invalid("Password", ErrorCode::EmptyPassword, "No password");
    Account* user = _store.FindLogin(login);
    // The null check has to come first, as the salt is read from the account. An unknown login and
    // a wrong password get the same answer, so the reply does not tell which it was.
    if (!user || !SameText(user->PasswordHash, PasswordHash(password, user->PasswordSalt)))
        return Invalid("Password", ErrorCode::InvalidCredentials, "Wrong login or password");

    Identity::TokenViewModel answer;
    const std::string version = form.GetOr("Version", "");
    answer.AccessToken = NewToken(*user, version, user->UserId);
    answer.EncodedUserId = user->UserId;
    answer.AppVersion = version;
    answer.IsTestUser = user->IsTestUser;
    return Record(answer);
}

Reply Routes::DeleteUser(const Caller& caller) {
    // The id is copied first, because caller.User points into the list that the next statement
    // shrinks. The lambdas must not read it through the caller.
    const std::int64_t userId = caller.User->UserId;
    _store.AccountBook.Users.RemoveAll(
        [userId](const Account& user) { return user.UserId == userId; });
    _store.TokenBook.Grants.RemoveAll(
        [userId](const TokenGrant& grant) { return grant.UserId == userId; });
    _store.CopyBook.Copies.RemoveAll(
        [userId](const CloudCopy& copy) { return copy.UserId == userId; });
    // A bucket left without players stays until LeaveOtherRuns next clears such buckets away.
    for (Bucket& bucket : _store.BoardBook.Buckets)
        bucket.Rows.RemoveAll([userId](const BoardRow& row) { return row.UserId == userId; });
    _store.SaveAccounts();
    _store.SaveTokens();
    _store.SaveCopies();
    _store.SaveBoards();
    return NoContent();
}

namespace {

std::optional<Reply> CheckProvider(const Identity::ChangeProviderAccountEditModel& model) {
    if (!model.ProviderId || IsBlank(*model.ProviderId))
        return Invalid("ProviderId", ErrorCode::EmptyProviderId, "No provider id");
    if (model.Type == Identity::ProviderAccountType::None)
        return Invalid("Type", ErrorCode::EmptyProviderAccountType, "No provider");
    // A number on the wire can lie outside the enum, so a type other than None still has to be a
    // defined one.
    if (!IsDefined(model.Type))
        return Invalid("Type", ErrorCode::InvalidProviderAccountType, "Unknown provider");
    return std::nullopt;
}

Identity::ChangeProviderAccountEditModel ProviderModel(const Request& request) {
    auto model = FromWireText<Identity::ChangeProviderAccountEditModel>(request.Body);
    // A body without a model is thrown as a format error, which Answer turns into a 400 just like
    // broken JSON.
    if (!model) throw Engine::FormatError("No provider account");
    return *model;
}

} // namespace

// A provider account already linked to another user hands over that user: the answer carries
// their token. Otherwise the link is made or kept, and the answer carries none.
Reply Routes::LinkProvider(const Request& request, const Caller& caller) {
    const auto model = ProviderModel(request);
    if (auto refusal = CheckProvider(model)) return *refusal;
    const int type = static_cast<int>(model.Type);
    // Goes through the users, the caller included, for this very provider account before anything
    // is changed, so one account is not linked twice.
    for (Account& user : _store.AccountBook.Users) {
        for (const ProviderLink& link : user.Providers) {
            if (link.Type != type || link.ProviderId != *model.ProviderId) continue;
            Identity::TokenViewModel answer;
            // When the link is the caller's own already, the answer stays empty and nothing is
            // written.
            if (user.UserId != caller.User->UserId) {
                // A new token may move the grants, the caller's among them: copy first.
                const auto version = caller.Grant->Version;
                const auto install = caller.Grant->Install;
                // The new token is for the other user but keeps the caller's install: the device
                // is the same, and Progress compares installs, not users.
                answer.AccessToken = NewToken(user, version, install);
                answer.EncodedUserId = user.UserId;
                answer.AppVersion = version;
                answer.IsTestUser = user.IsTestUser;
            }
            return Record(answer);
        }
    }
    // A user has at most one link of each type, so linking a second account of a type replaces the
    // first.
    caller.User->Providers.RemoveAll(
        [type](const ProviderLink& link) { return link.Type == type; });
    caller.User->Providers.Add({type, *model.ProviderId});
    _store.SaveAccounts();
    return Record(Identity::TokenViewModel{});
}

// Removes the link from the caller alone, or from whoever has it when wherever is set. In that
// second case finding nothing still counts as success.
Reply Routes::UnlinkProvider(const Request& request, const Caller& caller, bool wherever) {
    const auto model = ProviderModel(request);
    if (auto refusal = CheckProvider(model)) return *refusal;
    const int type = static_cast<int>(model.Type);
    const auto isIt = [&](const ProviderLink& link) {
        return link.Type == type && link.ProviderId == *model.ProviderId;
    };
    bool found = false;
    for (Account& user : _store.AccountBook.Users) {
        if (!wherever && user.UserId != caller.User->UserId) continue;
        // The removal stands first in the condition on purpose: behind "found ||" it would be
        // skipped for the users after the first match.
        found = user.Providers.RemoveAll(isIt) > 0 || found;
    }
    if (!found && !wherever)
        return Invalid("ProviderId", ErrorCode::InvalidUserLoginPair, "Not linked to this user");
    _store.SaveAccounts();
    return Record(Identity::TokenViewModel{});
}

// Worker host.

Reply Routes::Worker(const Request& request, const std::string& path) {
    const Caller caller = Identify(request);
    // Returns a 405 for a wrong method and nothing for the right one, so a handler for a single
    // method can begin with one line.
    const auto needs = [&](const char* method) -> std::optional<Reply> {
        if (request.Method != method) return Text(405);
        return std::nullopt;
    };
    const bool isMailPath = path == "/api/v1/mailbox" ||
                            (path.starts_with("/api/v1/mailbox/") && path.ends_with("/read"));
    // Built once and asked before the token is looked at, so an unknown path gets a 404 even
    // without one. A new path needs an entry here as well as a branch below.
    static const Set<std::string> Known = {"/api/v1/abtestgroups",
                                           "/api/v2/coins",
                                           "/api/v1/currentTime",
                                           "/api/v1/versions",
                                           "/api/v1/userAttributes",
                                           "/api/v1/userAttributes/batch",
                                           "/api/v1/hartholdprogress",
                                           "/api/v1/hartholdprogress/forceDelete",
                                           "/api/v1/installationData",
                                           "/api/v1/gameEvents/check",
                                           "/api/v1/gameEvents/start",
                                           "/api/v1/gameEvents/update",
                                           "/api/v2/gameEvents/updateResult"};
    if (!Known.Contains(path) && !isMailPath) return Text(404);
    if (!caller.User) return Text(401);
    Account& user = *caller.User;

    if (path == "/api/v1/abtestgroups") return ABTestGroup(request, user);
    if (path == "/api/v2/coins") return Coins(request, user);
    if (path == "/api/v1/currentTime") {
        if (auto wrong = needs("GET")) return *wrong;
        return {200, ToWireText(_now().WithKind(DateTimeKind::Utc))};
    }
    if (path == "/api/v1/versions") {
        if (auto wrong = needs("GET")) return *wrong;
        return Versions(caller);
    }
    if (path == "/api/v1/userAttributes") return Attributes(request, user, false);
    if (path == "/api/v1/userAttributes/batch") {
        if (auto wrong = needs("POST")) return *wrong;
        return Attributes(request, user, true);
    }
    if (path == "/api/v1/hartholdprogress") return Progress(request, caller);
    if (path == "/api/v1/hartholdprogress/forceDelete") {
        if (auto wrong = needs("DELETE")) return *wrong;
        _store.CopyBook.Copies.RemoveAll(
            [&](const CloudCopy& copy) { return copy.UserId == user.UserId; });
        _store.SaveCopies();
        return NoContent();
    }
    if (path == "/api/v1/installationData") {
        if (auto wrong = needs("POST")) return *wrong;
        return InstallationData(request, user);
    }
    // The last part of the path names the action, so "/api/v2/gameEvents/updateResult" gives
    // "updateResult". The set above has already limited which of them get this far.
    if (path.starts_with("/api/v1/gameEvents/") || path.starts_with("/api/v2/gameEvents/")) {
        if (auto wrong = needs("POST")) return *wrong;
        return GameEvent(request, user, path.substr(path.rfind('/') + 1));
    }
    // The paths in the set have each returned by now, so what is left is a mailbox path.
    return Mailbox(request, user, path);
}

// The backend's group wins; a group that the device drew is taken while there is none.
Reply Routes::ABTestGroup(const Request& request, Account& user) {
    if (request.Method == "POST") {
        const auto offered = ParseInt(request.Query.GetOr("groupId", ""));
        // 0 stands for no group yet. An offer outside 1 to 100, or one that comes when a group is
        // set, is passed over without an error.
        if (user.ABTestGroup == 0 && offered && *offered >= 1 && *offered <= 100)
            user.ABTestGroup = static_cast<int>(*offered);
    } else if (request.Method != "GET") {
        return Text(405);
    }
    // Reached by a GET, and by a POST without a usable offer, so either way the user leaves with a
    // group. It is saved even on a GET, or the next request would draw another.
    if (user.ABTestGroup == 0) {
        std::random_device seed;
        user.ABTestGroup = std::uniform_int_distribution(1, 100)(seed);
    }
    _store.SaveAccounts();
    return {200, std::to_string(user.ABTestGroup)};
}

// A change that carries an id is applied once: sent again, it gets the answer it got the first
// time, however many changes came between. Every id is kept for as long as the account lives, since
// a device may resend one after any time away, so an id longer than a GUID is refused unapplied.
Reply Routes::Coins(const Request& request, Account& user) {
    if (request.Method == "POST") {
        const auto change = FromWireText<Worker::UpdateCoinsEditModel>(request.Body);
        if (!change) throw Engine::FormatError("No coins change");
        // Without an id the change cannot be recognised, so it is applied each time it arrives.
        const std::string id = change->TransactionId.value_or("");
        if (id.size() > MostCoinsChangeIdLength)
            return Invalid("TransactionId", ErrorCode::InvalidJsonContent, "Longer than a GUID");
        if (!IsBlank(id)) {
            // Looked up before the balance is touched. The stored answer shows the balances of
            // that time, not those of now.
            if (const CoinsChange* seen = user.CoinsChanges.Find(
                    [&](const CoinsChange& known) { return known.Id == id; }))
                return {seen->Status, seen->Answer};
        }
        const Reply reply = ChangeCoins(*change, user, !_options.TakesTheSignAsItComes);
        if (!IsBlank(id)) {
            // A refusal is recorded as well: a spend refused for too few coins stays refused under
            // its id, even after the balance has grown. A new attempt needs a new id.
            user.CoinsChanges.Add({id, reply.Status, reply.Body});
        }
        // The balance and the list of ids are saved in one call, so the change and the note of it
        // belong to the same save.
        _store.SaveAccounts();
        return reply;
    }
    if (request.Method != "GET") return Text(405);
    return CoinsAnswer(user);
}

Reply Routes::Versions(const Caller& caller) const {
    // The version is the one named when the token was requested; it stays with the grant until a
    // new token is taken.
    const auto mine = Version::Parse(caller.Grant->Version).value_or(Version{});
    const auto below = [&](const std::string& text) {
        const auto other = Version::Parse(text);
        // A setting that is empty or no version puts nobody below it, so leaving the options out
        // makes every build the latest.
        if (!other) return false;
        // The parts are compared as numbers from the left, so 1.9.0 is below 1.10.0, which a
        // comparison of texts would turn round.
        return std::tie(mine.Major, mine.Minor, mine.Build, mine.Revision) <
               std::tie(other->Major, other->Minor, other->Build, other->Revision);
    };
    Worker::VersionsViewModel answer;
    answer.Version =
        _options.LatestVersion.empty() ? caller.Grant->Version : _options.LatestVersion;
    // The required version is asked first, since a build below both must hear that it has to
    // update and not that it may.
    if (below(_options.RequiredVersion))
        answer.VersionState = Worker::VersionState::NewVersionRequired;
    else if (below(_options.LatestVersion))
        answer.VersionState = Worker::VersionState::NewVersionAvailable;
    else
        answer.VersionState = Worker::VersionState::Latest;
    return Record(answer);
}

Reply Routes::Attributes(const Request& request, Account& user, bool isBatch) {
    if (request.Method == "GET" && !isBatch) {
        Worker::UserAttributesViewModel answer;
        // Makes the list present even for a user without attributes, so the answer holds an empty
        // list and not a missing one.
        answer.Attributes.emplace();
        for (const Attribute& attribute : user.Attributes)
            answer.Attributes->Add({attribute.Name, attribute.Value});
        return Record(answer);
    }
    if (request.Method != "POST") return Text(405);
    List<Worker::UpdateAttributeEditModel> writes;
    if (isBatch) {
        const auto batch = FromWireText<Worker::UpdateAttributesCollectionEditModel>(request.Body);
        if (batch && batch->Attributes) writes = *batch->Attributes;
    } else if (const auto one = FromWireText<Worker::UpdateAttributeEditModel>(request.Body)) {
        writes.Add(*one);
    }
    // The names are checked in a pass of their own before anything is written, so a batch with one
    // bad name changes nothing.
    for (const auto& write : writes) {
        if (!write.AttributeName || IsBlank(*write.AttributeName))
            return Invalid("AttributeName", ErrorCode::EmptyAttributeName, "No name");
    }
    for (const auto& write : writes) {
        // A missing value is stored as an empty text. The writes are applied in order, so of two
        // for the same name the later one stays.
        const std::string value = write.Value.value_or("");
        bool found = false;
        for (Attribute& attribute : user.Attributes) {
            if (attribute.Name != *write.AttributeName) continue;
            attribute.Value = value;
            found = true;
        }
        if (!found) user.Attributes.Add({*write.AttributeName, value});
    }
    _store.SaveAccounts();
    return NoContent();
}

namespace {

bool IsCheater(const Account& user) {
    // The mark is an ordinary attribute, written through Attributes. A user without it, or with
    // any value but "1", is no cheater.
    for (const Attribute& attribute : user.Attributes)
        if (attribute.Name == "Cheater") return attribute.Value == "1";
    return false;
}

// The format version that a save names; 0 for one that names none, or for no save.
std::int64_t SaveVersionOf(const Json& save) {
    const Json* version = save.IsObject() ? save.Find("SaveVersion") : nullptr;
    return version && version->IsInteger() ? version->AsInteger() : 0;
}

std::int64_t SaveVersionOf(const CloudCopy& copy) {
    // A copy can exist without a save, as InstallationData makes one; it counts as version 0, so
    // any upload is new enough for it.
    if (IsBlank(copy.PlayerProgress)) return 0;
    try {
        return SaveVersionOf(Json::Parse(copy.PlayerProgress));
    } catch (const FormatError&) {
        // A stored save that cannot be read counts as 0 too and so does not block its own
        // replacement.
        return 0;
    }
}

} // namespace

// One copy a user. An upload in an older save format than the copy's is refused. Otherwise it
// replaces the copy when the sender had seen it (its last time stamp is the
// copy's), when the same install wrote it and this one is not older (an exchange that failed on
// the way has moved the install's time stamp on), or when the sender forces it; otherwise the
// answer is the copy, and the game decides.
Reply Routes::Progress(const Request& request, const Caller& caller) {
    Account& user = *caller.User;
    const std::int64_t install = caller.Grant->Install;
    CloudCopy* copy = _store.FindCopy(user.UserId);
    // Reads through copy when it is called, so it may be called only where copy is not null.
    const auto answerCopy = [&] {
        Worker::PlayerProgressViewModel answer;
        answer.GeneralStatistic = copy->GeneralStatistic;
        answer.PlayerProgress = copy->PlayerProgress;
        answer.IsCheater = IsCheater(user);
        return Record(answer);
    };
    if (request.Method == "GET") return copy ? answerCopy() : Text(404);
    if (request.Method != "POST") return Text(405);

    const auto upload = FromWireText<Worker::PlayerProgressEditModel>(request.Body);
    if (!upload || !upload->PlayerProgress || IsBlank(*upload->PlayerProgress))
        return Invalid("PlayerProgress", ErrorCode::EmptyContent, "No progress");
    // Text that is no JSON throws here and becomes a 400 in Answer, before the copy is touched.
    const Json save = Json::Parse(*upload->PlayerProgress);
    if (!save.IsObject())
        return Invalid("PlayerProgress", ErrorCode::InvalidJsonContent, "Not a save");
    // An older build would drop what it does not know of the newer format, even when it forces.
    if (copy && SaveVersionOf(save) < SaveVersionOf(*copy))
        return Invalid("PlayerProgress", ErrorCode::OldProgressVersion,
                       "The copy was saved by a newer version");
    // Take a copy stamped 100 by install 1. An upload stamped 120 that last saw 90 replaces it
    // when it comes from install 1, while from install 2 it gets the copy back. Stamped 95 it gets
    // the copy back from install 1 as well.
    if (copy && !upload->ForceUpdate && copy->Timestamp != upload->LastUpdateTimestamp &&
        !(copy->Writer == install && upload->Timestamp >= copy->Timestamp))
        return answerCopy();

    if (!copy) {
        _store.CopyBook.Copies.Add(CloudCopy{.UserId = user.UserId});
        // Looked up again after the Add, since the pointer must refer to the element in the list
        // and not to the temporary.
        copy = _store.FindCopy(user.UserId);
    }
    // Must come before the new progress is written, or the backup would hold the new save and not
    // the one it replaces.
    if (upload->NeedBackup) copy->Backup = copy->PlayerProgress;
    copy->GeneralStatistic = upload->GeneralStatistic.value_or("");
    copy->PlayerProgress = *upload->PlayerProgress;
    copy->Timestamp = upload->Timestamp;
    copy->Writer = install;
    _store.SaveCopies();
    return NoContent();
}

Reply Routes::InstallationData(const Request& request, Account& user) {
    const auto upload = FromWireText<Worker::InstallationDataEditModel>(request.Body);
    if (!upload || !upload->Data) return Invalid("Data", ErrorCode::EmptyContent, "No data");
    CloudCopy* copy = _store.FindCopy(user.UserId);
    // The data may arrive before any save does, so a copy is made for it. Only InstallationData is
    // set; the progress and its time stamp are left to Progress.
    if (!copy) {
        _store.CopyBook.Copies.Add(CloudCopy{.UserId = user.UserId});
        copy = _store.FindCopy(user.UserId);
    }
    copy->InstallationData = *upload->Data;
    _store.SaveCopies();
    return NoContent();
}

// Leaderboards.

Bucket* Routes::FindBucket(const std::string& eventId, std::int64_t start, std::int64_t end,
                           std::int64_t userId) {
    // A run is an event with its exact start and end. The bucket is returned only when the user
    // has a row in it, so null means that they have not joined this run.
    for (Bucket& bucket : _store.BoardBook.Buckets) {
        if (bucket.EventId != eventId || bucket.StartTicks != start || bucket.EndTicks != end)
            continue;
        for (const BoardRow& row : bucket.Rows)
            if (row.UserId == userId) return &bucket;
    }
    return nullptr;
}

namespace {

// Rows with user id 0 are rivals, and the rest are players.
int PlayersIn(const Bucket& bucket) {
    return bucket.Rows.CountIf([](const BoardRow& row) { return row.UserId != 0; });
}

std::int64_t UnixSecondsOf(std::int64_t ticks) {
    return (ticks - DateTime::UnixEpoch().Ticks()) / TimeSpan::TicksPerSecond;
}

} // namespace

void Routes::LeaveOtherRuns(const std::string& eventId, std::int64_t start, std::int64_t end,
                            std::int64_t userId) {
    for (Bucket& bucket : _store.BoardBook.Buckets) {
        // Rows are taken only from other runs of the same event; the bucket of this run and those
        // of other events keep theirs.
        if (bucket.EventId != eventId || (bucket.StartTicks == start && bucket.EndTicks == end))
            continue;
        bucket.Rows.RemoveAll([userId](const BoardRow& row) { return row.UserId == userId; });
    }
    // Drops the buckets with nobody but rivals left, whatever their event. This can move the
    // others, so pointers to buckets taken earlier no longer hold.
    _store.BoardBook.Buckets.RemoveAll([](const Bucket& bucket) { return PlayersIn(bucket) == 0; });
}

// Into a bucket of the run with room, where the rivals make way for players; a new bucket gets its
// rivals first.
Bucket& Routes::PlaceInBucket(const std::string& eventId, std::int64_t start, std::int64_t end,
                              std::int64_t userId) {
    // Done before a bucket is chosen, because it can move the buckets in their list.
    LeaveOtherRuns(eventId, start, end, userId);
    const auto players = [](const Bucket& bucket) { return PlayersIn(bucket); };
    Bucket* chosen = nullptr;
    for (Bucket& bucket : _store.BoardBook.Buckets) {
        // Room is counted in players, not rows: a bucket filled up by rivals still takes a player.
        // There is no break, so the last bucket with room is chosen.
        if (bucket.EventId == eventId && bucket.StartTicks == start && bucket.EndTicks == end &&
            players(bucket) < _options.BucketSize)
            chosen = &bucket;
    }
    if (!chosen) {
        Bucket bucket;
        bucket.BucketId = ++_store.BoardBook.LastId;
        bucket.EventId = eventId;
        bucket.StartTicks = start;
        bucket.EndTicks = end;
        // Seeded by the event and the bucket rather than the clock, so the draws depend on which
        // bucket this is and not on when it was made.
        std::mt19937 draw(static_cast<std::uint32_t>(std::hash<std::string>{}(eventId) ^
                                                     static_cast<std::size_t>(bucket.BucketId)));
        const int names = static_cast<int>(std::size(RivalNames));
        const int first = std::uniform_int_distribution(0, names - 1)(draw);
        for (int i = 0; i < _options.Rivals; ++i) {
            BoardRow rival;
            // Buckets, rivals and players draw their ids from the same counter, so no two of them
            // share a number.
            rival.PlayerId = ++_store.BoardBook.LastId;
            // Takes neighbours from a random start and wraps round at the end, so names repeat
            // only with more than 15 rivals.
            rival.PlayerName = RivalNames[(first + i) % names];
            // From a dawdler to a keen one, so that a new player overtakes some soon.
            rival.OfflineScoresPerHour = std::uniform_int_distribution(2 + 4 * i, 6 + 9 * i)(draw);
            rival.Scores = std::uniform_int_distribution(0, 3 * i)(draw);
            rival.LastUpdate = NowSeconds();
            bucket.Rows.Add(rival);
        }
        _store.BoardBook.Buckets.Add(std::move(bucket));
        // The pointer is taken after the move into the list, since the local bucket is empty of
        // its rows by then and ends with this block.
        chosen = &_store.BoardBook.Buckets[_store.BoardBook.Buckets.Count() - 1];
    }
    const int rivals = chosen->Rows.Count() - players(*chosen);
    // With room for 10 and 9 rivals beside 1 player, one rival goes and the new row makes it 10
    // again. Rivals stand in rising order of pace, so the last one, who goes, is the keenest. The
    // search backwards ends because at least one rival is there.
    if (rivals > 0 && chosen->Rows.Count() >= _options.BucketSize) {
        int last = chosen->Rows.Count() - 1;
        while (chosen->Rows[last].UserId != 0) --last;
        chosen->Rows.RemoveAt(last);
    }
    // The row has no name yet; GameEvent fills it in right after the placing.
    BoardRow row;
    row.PlayerId = ++_store.BoardBook.LastId;
    row.UserId = userId;
    row.LastUpdate = NowSeconds();
    chosen->Rows.Add(row);
    return *chosen;
}

// The rivals play on through the run: their points grow with its hours, and the game reckons their
// points at the end the same way.
bool Routes::GrowRivals(Bucket& bucket) {
    // Growth stops at the end of the run, however late the board is asked for.
    const std::int64_t until = std::min(NowSeconds(), UnixSecondsOf(bucket.EndTicks));
    bool isGrown = false;
    for (BoardRow& row : bucket.Rows) {
        if (row.UserId != 0) continue;
        const std::int64_t hours = (until - row.LastUpdate) / 3600;
        if (hours <= 0) continue;
        row.Scores += static_cast<int>(hours * row.OfflineScoresPerHour);
        // Moved on by the counted hours and not to the present, so the rest is not lost: 9000
        // seconds after the last update give 2 hours, and the remaining 1800 seconds count next
        // time.
        row.LastUpdate += hours * 3600;
        isGrown = true;
    }
    // Tells the caller whether there is anything to save.
    return isGrown;
}

// A player away earns at the rate that their game last sent, for no longer than the limit that it
// sent with it, as the game itself credits the time away. Answered as the points of now, with the
// rate only while the limit has time left, so that the game's own reckoning to the end of the run
// does not count the same hours again.
std::string Routes::BoardOf(const Bucket& bucket, std::int64_t userId) const {
    const std::int64_t now = std::min(NowSeconds(), UnixSecondsOf(bucket.EndTicks));
    List<BoardRow> ranked;
    // Each row is copied, so the points added here are only shown. The stored row keeps its points
    // and time, and the next board starts from them again.
    for (BoardRow row : bucket.Rows) {
        if (row.UserId != 0 && row.OfflineScoresPerHour > 0 && now > row.LastUpdate) {
            const double limit = std::max(0.0, row.MaxOfflineDurationHours);
            const double hours = static_cast<double>(now - row.LastUpdate) / 3600;
            // With 10 points an hour and a limit of 2 hours, 1.5 hours away add 15 and keep the
            // rate; 3 hours away add 20 and set the rate to 0. Parts of a point are cut off.
            row.Scores += static_cast<int>(std::min(hours, limit) * row.OfflineScoresPerHour);
            if (hours >= limit) row.OfflineScoresPerHour = 0;
            row.LastUpdate = now;
        }
        ranked.Add(row);
    }
    ranked.Sort([](const BoardRow& a, const BoardRow& b) { return a.Scores > b.Scores; });

    Worker::EventLeaderboardViewModel<> board;
    board.BucketId = bucket.BucketId;
    board.BucketConfigId = 1;
    board.BucketSize = bucket.Rows.Count();
    board.Results.emplace();
    for (const BoardRow& row : ranked) {
        // Tells the game which row is its own, as the rows carry player ids and not user ids.
        if (row.UserId == userId) board.PlayerId = row.PlayerId;
        Worker::GameEventResultViewModel result;
        result.PlayerId = row.PlayerId;
        result.PlayerName = row.PlayerName;
        result.Scores = row.Scores;
        result.OfflineScoresPerHour = row.OfflineScoresPerHour;
        result.MaxOfflineDurationHours = row.MaxOfflineDurationHours;
        // The row keeps seconds since the Unix epoch, and the wire type wants a date, so they are
        // turned back into ticks.
        result.LastUpdateTimestamp =
            DateTime(DateTime::UnixEpoch().Ticks() + row.LastUpdate * TimeSpan::TicksPerSecond,
                     DateTimeKind::Utc);
        board.Results->Add(result);
    }
    return ToWireText(board);
}

Reply Routes::GameEvent(const Request& request, Account& user, const std::string& what) {
    std::string eventId;
    DateTime start, end;
    std::optional<Worker::UpdateGameEventResultEditModelV2> points;
    std::optional<std::string> playerName;
    // This action sends its own model with points and no name; the other three share one with a
    // name and no points.
    if (what == "updateResult") {
        points = FromWireText<Worker::UpdateGameEventResultEditModelV2>(request.Body);
        if (!points) throw Engine::FormatError("No points");
        eventId = points->EventId.value_or("");
        start = points->StarTime;
        end = points->EndTime;
    } else {
        const auto model = FromWireText<Worker::GameEventEditModel>(request.Body);
        if (!model) throw Engine::FormatError("No event");
        eventId = model->EventId.value_or("");
        start = model->StarTime;
        end = model->EndTime;
        playerName = model->PlayerName;
    }
    if (IsBlank(eventId)) return Invalid("EventId", ErrorCode::UnsupportedEvent, "No event");
    // A run of no length is refused along with one that ends before it starts.
    if (end.Ticks() <= start.Ticks())
        return Invalid("EndTime", ErrorCode::InvalidEventDate, "The event ends before it starts");
    if (!_options.Events.Contains(eventId))
        return Invalid("EventId", ErrorCode::UnsupportedEvent, "No such event");
    if (end - start > TimeSpan::FromDays(_options.MostRunDays))
        return Invalid("EndTime", ErrorCode::InvalidEventDate, "The run is longer than any event");
    // A check ends here: it goes through the same tests as the other actions and leaves the boards
    // alone.
    if (what == "check") return NoContent();

    if (what == "start") {
        if (!playerName || IsBlank(*playerName))
            return Invalid("PlayerName", ErrorCode::EmptyContent, "No name");
        // A start that is repeated finds the bucket of the first one, so the player keeps their
        // place and points and may only change name.
        Bucket* bucket = FindBucket(eventId, start.Ticks(), end.Ticks(), user.UserId);
        bool isChanged = !bucket;
        if (!bucket) bucket = &PlaceInBucket(eventId, start.Ticks(), end.Ticks(), user.UserId);
        for (BoardRow& row : bucket->Rows) {
            if (row.UserId != user.UserId || row.PlayerName == *playerName) continue;
            row.PlayerName = *playerName;
            isChanged = true;
        }
        // GrowRivals stands first so that it runs even when a change is already known; behind
        // isChanged it would be skipped.
        if (GrowRivals(*bucket) || isChanged) _store.SaveBoards();
        return {200, BoardOf(*bucket, user.UserId)};
    }

    Bucket* bucket = FindBucket(eventId, start.Ticks(), end.Ticks(), user.UserId);
    // Both remaining actions need a start for the same run before them.
    if (!bucket) return Text(404);
    BoardRow* mine = nullptr;
    // This finds a row for certain, since FindBucket returns only buckets that hold one of this
    // user; hence mine is used without a null check.
    for (BoardRow& row : bucket->Rows)
        if (row.UserId == user.UserId) mine = &row;
    if (what == "update") {
        if (!playerName || IsBlank(*playerName))
            return Invalid("PlayerName", ErrorCode::EmptyContent, "No name");
        mine->PlayerName = *playerName;
        _store.SaveBoards();
        return NoContent();
    }
    // Only "updateResult" gets this far, so points is set. The score sent replaces the stored one
    // and is not added to it.
    mine->Scores = points->Scores;
    mine->OfflineScoresPerHour = points->OfflineScoresPerHour;
    mine->MaxOfflineDurationHours = points->MaxOfflineDurationHours;
    // BoardOf counts the player's time away from this moment.
    mine->LastUpdate = NowSeconds();
    // The result is not needed, as the new points have to be saved in any case.
    GrowRivals(*bucket);
    _store.SaveBoards();
    return {200, BoardOf(*bucket, user.UserId)};
}

// Mail that a player has read does not come again.
Reply Routes::Mailbox(const Request& request, Account& user, const std::string& path) {
    const auto isMine = [&](const StoredMail& mail) {
        // User id 0 marks a letter for every player.
        return mail.UserId == 0 || mail.UserId == user.UserId;
    };
    if (path == "/api/v1/mailbox") {
        if (request.Method != "GET") return Text(405);
        const std::string since = request.Query.GetOr("lastReceivedMailTimestamp", "");
        // Without a time stamp the search starts at the default date. A text that is given but is
        // no date is refused and not read as "from the start".
        const auto after = since.empty() ? std::optional(DateTime{}) : DateTime::Parse(since);
        if (!after) return Invalid("lastReceivedMailTimestamp", ErrorCode::EmptyTimestamp, since);
        List<Worker::Mail> mails;
        for (const StoredMail& stored : _store.MailBook.Letters) {
            const DateTime created(DateTime::UnixEpoch().Ticks() +
                                       stored.Created * TimeSpan::TicksPerSecond,
                                   DateTimeKind::Utc);
            // Strictly later: a letter created at the very moment that the game names is not sent
            // again.
            if (!isMine(stored) || stored.ReadBy.Contains(user.UserId) ||
                created.Ticks() <= after->Ticks())
                continue;
            Worker::Mail mail;
            mail.Id = stored.Id;
            mail.ContentId = stored.Id;
            mail.UserId = user.UserId;
            mail.MailType = Worker::MailType::GeneralInformation;
            mail.Subject = List<Worker::LocalizedEntry>{{"EN", stored.Subject}};
            mail.Body = List<Worker::LocalizedEntry>{{"EN", stored.Body}};
            mail.NamedProperties.emplace();
            mail.CreationDate = created;
            mails.Add(std::move(mail));
        }
        return {200, ToWireText(mails)};
    }
    if (request.Method != "PUT") return Text(405);
    // Cuts out what stands between the fixed parts: "/api/v1/mailbox/12/read" has 23 characters,
    // 21 of them fixed, so 2 are taken from position 16 and give "12".
    const std::string id =
        path.substr(std::string_view("/api/v1/mailbox/").size(),
                    path.size() - std::string_view("/api/v1/mailbox//read").size());
    const auto mailId = ParseInt(id);
    for (StoredMail& stored : _store.MailBook.Letters) {
        // Another player's letter is passed over like a missing one, so both end in the same
        // answer, as does an id that is no number.
        if (!mailId || stored.Id != *mailId || !isMine(stored)) continue;
        // Marking a letter twice adds the reader once and succeeds both times. A letter to all
        // players keeps one list of readers, so it disappears only for those who have read it.
        if (!stored.ReadBy.Contains(user.UserId)) stored.ReadBy.Add(user.UserId);
        _store.SaveMails();
        return NoContent();
    }
    return Invalid("id", ErrorCode::MailNotFound, id);
}

} // namespace StandIn
