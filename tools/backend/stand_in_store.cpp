#include "backend/stand_in_store.h"

#include "engine/data/codec.h"
#include "host/storage/disk.h"

#include <chrono>

#include <fcntl.h>
#include <sys/file.h>

namespace StandIn {

// The quoted names here and in the other Describe methods are the keys in the saved JSON. Renaming
// one cuts the field off from what existing files hold under the old key.
void Attribute::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Value", Value);
}

void ProviderLink::Describe(Fields& fields) {
    fields("Type", Type);
    fields("ProviderId", ProviderId);
}

void CoinsChange::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Status", Status);
    fields("Answer", Answer);
}

void Account::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("Login", Login);
    fields("PasswordSalt", PasswordSalt);
    fields("PasswordHash", PasswordHash);
    fields("IsTestUser", IsTestUser);
    fields("DeviceId", DeviceId);
    fields("HardCoins", HardCoins);
    fields("GuildCoins", GuildCoins);
    fields("ABTestGroup", ABTestGroup);
    fields("Attributes", Attributes);
    fields("Providers", Providers);
    fields("CoinsChanges", CoinsChanges);
}

void TokenGrant::Describe(Fields& fields) {
    fields("Hash", Hash);
    fields("UserId", UserId);
    fields("Install", Install);
    fields("ExpiresAt", ExpiresAt);
    fields("Version", Version);
}

void CloudCopy::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("GeneralStatistic", GeneralStatistic);
    fields("PlayerProgress", PlayerProgress);
    fields("Timestamp", Timestamp);
    fields("Writer", Writer);
    fields("Backup", Backup);
    fields("InstallationData", InstallationData);
}

void BoardRow::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    fields("UserId", UserId);
    fields("PlayerName", PlayerName);
    fields("Scores", Scores);
    fields("OfflineScoresPerHour", OfflineScoresPerHour);
    fields("MaxOfflineDurationHours", MaxOfflineDurationHours);
    fields("LastUpdate", LastUpdate);
}

void Bucket::Describe(Fields& fields) {
    fields("BucketId", BucketId);
    fields("EventId", EventId);
    fields("StartTicks", StartTicks);
    fields("EndTicks", EndTicks);
    fields("Rows", Rows);
}

void StoredMail::Describe(Fields& fields) {
    fields("Id", Id);
    fields("UserId", UserId);
    fields("Subject", Subject);
    fields("Body", Body);
    fields("Created", Created);
    fields("ReadBy", ReadBy);
}

void Accounts::Describe(Fields& fields) {
    fields("LastId", LastId);
    fields("Users", Users);
}
void Tokens::Describe(Fields& fields) { fields("Grants", Grants); }
void CloudCopies::Describe(Fields& fields) { fields("Copies", Copies); }
void Boards::Describe(Fields& fields) {
    fields("LastId", LastId);
    fields("Buckets", Buckets);
}
void Mails::Describe(Fields& fields) {
    fields("LastId", LastId);
    fields("Letters", Letters);
}

namespace {

constexpr const char* AccountsFile = "accounts.json";
constexpr const char* TokensFile = "tokens.json";
constexpr const char* CopiesFile = "progress.json";
constexpr const char* BoardsFile = "leaderboards.json";
constexpr const char* MailsFile = "mails.json";

// One disk object serves every load and save; it is made at the first call.
Host::Disk& Disk() {
    static Host::Disk disk;
    return disk;
}

// Unix seconds from the machine's clock, used here only to name files that are set aside.
std::int64_t WallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// The order matters. The folder must exist before it can be opened for the claim, and the claim
// must come before the loads, because a load may rename a file that another store is using. The
// ids come last, since they are worked out from all the books.
Store::Store(std::string folder) : _folder(std::move(folder)) {
    Disk().CreateFolder(_folder);
    Claim();
    Load(AccountsFile, AccountBook);
    Load(TokensFile, TokenBook);
    Load(CopiesFile, CopyBook);
    Load(BoardsFile, BoardBook);
    Load(MailsFile, MailBook);
    ContinueIds();
}

void Store::Claim() {
    // The folder itself is opened and locked, so no separate lock file is left behind. The lock
    // lasts as long as this descriptor is open, and the system drops it when the process dies,
    // even by a kill. O_CLOEXEC keeps a program started from here from inheriting the descriptor
    // and holding the folder on.
    _claim = Host::Descriptor(open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!_claim) Host::ThrowFileError("open", _folder);
    // LOCK_NB makes a held lock fail at once instead of waiting for the other holder to end.
    if (flock(_claim.Number(), LOCK_EX | LOCK_NB) == 0) return;
    // EWOULDBLOCK alone means that someone else has the lock; any other error is reported as a
    // failure of the file system. A second store in this same process is refused too, as it opens
    // the folder anew.
    if (errno != EWOULDBLOCK) Host::ThrowFileError("lock", _folder);
    throw FileError("Another stand-in holds the state folder " + _folder +
                    "; stop it first, or give this one a folder of its own");
}

// Tokens, copies, boards and mails name players by id. When the accounts were set aside, or
// restored from an older file, a new player must not take an id that those still name: they would
// hand the new player another one's inn, and an old token would pass as theirs.
void Store::ContinueIds() {
    // Takes the highest id found anywhere. With accounts.json gone LastId is 0, but a grant with
    // UserId 7 and Install 9 raises it to 9, so the ids up to 9 count as taken.
    std::int64_t last = AccountBook.LastId;
    const auto see = [&last](std::int64_t id) { last = std::max(last, id); };
    for (const Account& user : AccountBook.Users) see(user.UserId);
    for (const TokenGrant& grant : TokenBook.Grants) {
        see(grant.UserId);
        // An install is an account's id as well, and may belong to another account than the
        // grant's user.
        see(grant.Install);
    }
    for (const CloudCopy& copy : CopyBook.Copies) {
        see(copy.UserId);
        see(copy.Writer);
    }
    for (const Bucket& bucket : BoardBook.Buckets)
        for (const BoardRow& row : bucket.Rows) see(row.UserId);
    for (const StoredMail& mail : MailBook.Letters) {
        // A mail for every player has 0 here, and a rival's row has 0 above; neither can raise the
        // maximum.
        see(mail.UserId);
        for (const std::int64_t reader : mail.ReadBy) see(reader);
    }
    // Changed in memory only; it reaches the disk with the next save of the accounts.
    AccountBook.LastId = last;

    // Buckets and the players in their rows draw on one counter. With LastId 3, a bucket 5 and a
    // row of player 8, it goes on from 8.
    std::int64_t lastBoardId = BoardBook.LastId;
    for (const Bucket& bucket : BoardBook.Buckets) {
        lastBoardId = std::max(lastBoardId, bucket.BucketId);
        for (const BoardRow& row : bucket.Rows) lastBoardId = std::max(lastBoardId, row.PlayerId);
    }
    BoardBook.LastId = lastBoardId;
    for (const StoredMail& mail : MailBook.Letters)
        MailBook.LastId = std::max(MailBook.LastId, mail.Id);
}

// A missing file is no error and leaves the record as it was constructed, which is how a new
// folder starts.
template <class T> void Store::Load(const char* name, T& record) {
    const std::string path = Files::Combine(_folder, name);
    const std::optional<std::string> text = Disk().Read(path);
    if (!text) return;
    try {
        Engine::FillFromJson(record, Json::Parse(*text));
    } catch (const std::exception&) {
        // Kept for whoever wants to look at it; the stand-in starts that area afresh.
        record = T{};
        // Moved out of the way because the next save would replace it. The time in the name, as in
        // "accounts.json.unreadable-1700000000", keeps it apart from one set aside at another
        // second.
        Disk().Rename(path, Format("{0}.unreadable-{1}", path, WallSeconds()));
    }
}

template <class T> void Store::Save(const char* name, const T& record) {
    const std::string path = Files::Combine(_folder, name);
    const std::string temporary = path + ".new";
    Disk().Write(temporary, Engine::ToJsonText(record));
    // The contents must be on the disk before the rename. Otherwise a crash could leave the real
    // name pointing at an empty or partial file.
    Disk().Sync(temporary);
    // Both names are in one folder, so the rename replaces the old file in a single step: a reader
    // finds either the old record or the new one.
    Disk().Rename(temporary, path);
}

void Store::SaveAccounts() { Save(AccountsFile, AccountBook); }
void Store::SaveTokens() { Save(TokensFile, TokenBook); }
void Store::SaveCopies() { Save(CopiesFile, CopyBook); }
void Store::SaveBoards() { Save(BoardsFile, BoardBook); }
void Store::SaveMails() { Save(MailsFile, MailBook); }

// The pointer leads into the list itself, so a change made through it is a change of the book,
// still to be saved. Don't keep it past a change of the list, which may move the accounts. The
// other finders work alike.
Account* Store::FindUser(std::int64_t userId) {
    for (Account& user : AccountBook.Users)
        if (user.UserId == userId) return &user;
    return nullptr;
}

// The comparison is exact, including case. An empty login would match an account that has none, so
// AddMail checks for that first.
Account* Store::FindLogin(std::string_view login) {
    for (Account& user : AccountBook.Users)
        if (user.Login == login) return &user;
    return nullptr;
}

CloudCopy* Store::FindCopy(std::int64_t userId) {
    for (CloudCopy& copy : CopyBook.Copies)
        if (copy.UserId == userId) return &copy;
    return nullptr;
}

bool Store::AddMail(const std::string& subject, const std::string& body, const std::string& login,
                    std::int64_t now) {
    std::int64_t userId = 0;
    if (!login.empty()) {
        const Account* user = FindLogin(login);
        // Refused before an id is taken, so an unknown login changes nothing and writes nothing.
        if (!user) return false;
        userId = user->UserId;
    }
    StoredMail mail;
    // Raised before use, so the first mail in an empty book gets id 1.
    mail.Id = ++MailBook.LastId;
    mail.UserId = userId;
    mail.Subject = subject;
    mail.Body = body;
    mail.Created = now;
    MailBook.Letters.Add(std::move(mail));
    SaveMails();
    return true;
}

} // namespace StandIn
