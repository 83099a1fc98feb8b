// What the backend stand-in remembers: accounts, their tokens, cloud copies, leaderboard buckets
// and mails, each area in a JSON file of one folder. Every change is written at once, by temporary
// file, sync and rename, so a stand-in that is killed and started again finds what it had said.
// One store at a time holds the folder: a second would write over what the first keeps in memory.
#pragma once

#include "backend_client/records/worker.h"
#include "core/prelude.h"
#include "host/descriptor.h"

#include <mutex>

namespace StandIn {

using namespace Engine;

struct Attribute {
    void Describe(Fields& fields);
    std::string Name;
    std::string Value;
};

struct ProviderLink {
    void Describe(Fields& fields);
    int Type = 0;
    std::string ProviderId;
};

// A change of the coins that carried an id, with the answer it was given, so that the same change
// sent again is answered alike and applied once.
struct CoinsChange {
    void Describe(Fields& fields);
    std::string Id;
    int Status = 200;
    std::string Answer;
};

// A password is kept only as a salted, stretched hash.
struct Account {
    void Describe(Fields& fields);
    std::int64_t UserId = 0;
    std::string Login;
    std::string PasswordSalt;
    std::string PasswordHash;
    bool IsTestUser = false;
    std::string DeviceId;
    int HardCoins = 0;
    int GuildCoins = 0;
    // 0 until a group is settled.
    int ABTestGroup = 0;
    List<Attribute> Attributes;
    List<ProviderLink> Providers;
    // Every change that carried an id, with its first answer, oldest first.
    List<CoinsChange> CoinsChanges;
};

// A token is kept only as its hash, with the application version that asked for it. `Install` is
// the account whose own login began the chain of tokens: an install that a provider account moved
// to another user keeps its own.
struct TokenGrant {
    void Describe(Fields& fields);
    std::string Hash;
    std::int64_t UserId = 0;
    std::int64_t Install = 0;
    std::int64_t ExpiresAt = 0;
    std::string Version;
};

struct CloudCopy {
    void Describe(Fields& fields);
    std::int64_t UserId = 0;
    std::string GeneralStatistic;
    std::string PlayerProgress;
    // The sender's time stamp of the copy, Unix seconds.
    std::int64_t Timestamp = 0;
    // The install that wrote it, as its token says.
    std::int64_t Writer = 0;
    // The copy it replaced, when the sender asked for a backup.
    std::string Backup;
    std::string InstallationData;
};

// A row of a bucket. Rivals have no user; their points grow at their offline rate.
struct BoardRow {
    void Describe(Fields& fields);
    std::int64_t PlayerId = 0;
    std::int64_t UserId = 0;
    std::string PlayerName;
    int Scores = 0;
    int OfflineScoresPerHour = 0;
    double MaxOfflineDurationHours = 0;
    // Unix seconds of the last points.
    std::int64_t LastUpdate = 0;
};

struct Bucket {
    void Describe(Fields& fields);
    std::int64_t BucketId = 0;
    std::string EventId;
    // Of the event's run, in ticks as the game sends them.
    std::int64_t StartTicks = 0;
    std::int64_t EndTicks = 0;
    List<BoardRow> Rows;
};

struct StoredMail {
    void Describe(Fields& fields);
    std::int64_t Id = 0;
    // 0 for every player.
    std::int64_t UserId = 0;
    std::string Subject;
    std::string Body;
    std::int64_t Created = 0;
    List<std::int64_t> ReadBy;
};

struct Accounts {
    void Describe(Fields& fields);
    std::int64_t LastId = 0;
    List<Account> Users;
};
struct Tokens {
    void Describe(Fields& fields);
    List<TokenGrant> Grants;
};
struct CloudCopies {
    void Describe(Fields& fields);
    List<CloudCopy> Copies;
};
struct Boards {
    void Describe(Fields& fields);
    std::int64_t LastId = 0;
    List<Bucket> Buckets;
};
struct Mails {
    void Describe(Fields& fields);
    std::int64_t LastId = 0;
    List<StoredMail> Letters;
};

class Store {
public:
    // Reads what the folder holds. A file that cannot be read is set aside under a new name. Throws
    // a FileError when another store holds the folder.
    explicit Store(std::string folder);

    const std::string& Folder() const { return _folder; }

    // Everything is read and changed under this lock; the Save calls are made with it held.
    std::mutex Mutex;
    Accounts AccountBook;
    Tokens TokenBook;
    CloudCopies CopyBook;
    Boards BoardBook;
    Mails MailBook;

    void SaveAccounts();
    void SaveTokens();
    void SaveCopies();
    void SaveBoards();
    void SaveMails();

    Account* FindUser(std::int64_t userId);
    Account* FindLogin(std::string_view login);
    CloudCopy* FindCopy(std::int64_t userId);

    // Adds a mail for one player by login, or for every player with no login. False when there is
    // no such player.
    bool AddMail(const std::string& subject, const std::string& body, const std::string& login,
                 std::int64_t now);

private:
    template <class T> void Load(const char* name, T& record);
    template <class T> void Save(const char* name, const T& record);
    void Claim();
    void ContinueIds();

    std::string _folder;
    Host::Descriptor _claim;
};

} // namespace StandIn
