/*
 * Answers for the outside kits inside the process: each call is noted through `Record`, and the
 * answer comes from fields set beforehand. Many answers are posted to the main thread, the Apple
 * sign-in ones wait for `Update`, and a few reach the caller before the call returns. The store
 * does more: a sale goes through `Complete`, which notes it as unconfirmed, writes the record file
 * and then sends it to the listener, and `ConfirmPendingPurchase` ends it. `KeepRecordIn` loads
 * that file and has to run before `Initialize`, which sends the unconfirmed sales again.
 */
#include "engine/platform/kits/stand_ins.h"

#include "engine/async/threads.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/data/json.h"
#include "engine/platform/deployment_settings.h"

namespace Engine {
namespace {

template <class Interface, class StandIn> void ProvideStandIn(Process& process) {
    const auto standIn = std::make_shared<StandIn>();
    process.Provide<Interface>(standIn);
    process.Provide<StandIn>(standIn);
}

// `first` is taken by value, so the caller's list stays as it was. TrackEvent("win", {3}) is
// therefore recorded as TrackEvent("win", 3), one flat list with the name in front.
List<KitValue> Followed(List<KitValue> first, const List<KitValue>& rest) {
    first.AddRange(rest);
    return first;
}

} // namespace

void ProvideKitStandIns(Process& process) {
    ProvideStandIn<IPublisherKit, PublisherKitStandIn>(process);
    ProvideStandIn<IAdMediation, AdMediationStandIn>(process);
    ProvideStandIn<ISocialNetwork, SocialNetworkStandIn>(process);
    ProvideStandIn<IHelpDesk, HelpDeskStandIn>(process);
    ProvideStandIn<IAdvertisingIdentifier, AdvertisingIdentifierStandIn>(process);
    ProvideStandIn<IGameServices, GameServicesStandIn>(process);
    ProvideStandIn<IShareSheet, ShareSheetStandIn>(process);
    ProvideStandIn<IStore, StoreStandIn>(process);
    ProvideStandIn<IAppleSignIn, AppleSignInStandIn>(process);
}

void PublisherKitStandIn::Initialize(const PublisherKitConfig& config) {
    Record("Initialize", {config.appKey});
    _wasStarted = true;
}

void PublisherKitStandIn::ApplicationLoaded() { Record("ApplicationLoaded"); }

void PublisherKitStandIn::SetPlayerId(const std::string& playerId) {
    Record("SetPlayerId", {playerId});
}

void PublisherKitStandIn::TrackEvent(const std::string& name, const List<KitValue>& arguments) {
    Record("TrackEvent", Followed({name}, arguments));
}

void PublisherKitStandIn::TrackTagEvent(const std::string& name, const std::string& tag,
                                        const List<KitValue>& arguments) {
    Record("TrackTagEvent", Followed({name, tag}, arguments));
}

void PublisherKitStandIn::TrackLevelStarted(const std::string& tag, int level) {
    Record("TrackLevelStarted", {tag, level});
}

void PublisherKitStandIn::TrackLevelCompleted(const std::string& tag, int level, int score) {
    Record("TrackLevelCompleted", {tag, level, score});
}

void PublisherKitStandIn::TrackTutorialStep(const std::string& tutorial, const std::string& step) {
    Record("TrackTutorialStep", {tutorial, step});
}

void PublisherKitStandIn::TrackTutorialCompleted() { Record("TrackTutorialCompleted"); }

void PublisherKitStandIn::TrackRewardedOffer(const std::string& place, const std::string& extra) {
    Record("TrackRewardedOffer", {place, extra});
}

void PublisherKitStandIn::TrackPurchase(const Product& product) {
    // The record keeps the two ids and nothing else of the product, so a price or title cannot be
    // checked from it.
    Record("TrackPurchase", {product.Id, product.TransactionId});
}

void PublisherKitStandIn::LogAnalyticsEvent(const std::string& name,
                                            const KitParameters& parameters) {
    // The parameters go in as named values, apart from the positional name, so the call reads
    // LogAnalyticsEvent("spend", {Amount: 5}) in the record's text.
    Record("LogAnalyticsEvent", {name}, parameters);
}

void PublisherKitStandIn::SetUserProperty(const std::string& name, const std::string& value) {
    Record("SetUserProperty", {name, value});
}

void PublisherKitStandIn::LogCrashLine(const std::string& line) { Record("LogCrashLine", {line}); }

void PublisherKitStandIn::RevokeGdprConsent() { Record("RevokeGdprConsent"); }

void PublisherKitStandIn::ShowCustomRatePopup(int stars) { Record("ShowCustomRatePopup", {stars}); }

void PublisherKitStandIn::ShowRewarded(const std::string& place) {
    Record("ShowRewarded", {place});
    if (Player) Player(place, true);
}

void PublisherKitStandIn::ShowInterstitial(const std::string& place) {
    Record("ShowInterstitial", {place});
    if (Player) Player(place, false);
}

// `KitValue` holds an int, a float or a string but no bool, so flags are recorded as 1 or 0:
// SetPremium(true) reads SetPremium(1). The other flags here follow the same rule.
void PublisherKitStandIn::SetPremium(bool isPremium) { Record("SetPremium", {int{isPremium}}); }

void AdMediationStandIn::SetUserConsent(bool hasConsent) {
    Record("SetUserConsent", {int{hasConsent}});
}

void SocialNetworkStandIn::Initialize(Action<> onComplete, Action<bool> onGameShown) {
    Record("Initialize");
    IsStarted = true;
    OnGameShown = std::move(onGameShown);
    // Posted, not called, so the caller gets control back from `Initialize` first. `IsStarted` and
    // `OnGameShown` are already set when the callback runs.
    MainThread::Current().Post(std::move(onComplete));
}

void SocialNetworkStandIn::ActivateApp() { Record("ActivateApp"); }

void SocialNetworkStandIn::SetAdvertiserTrackingEnabled(bool isEnabled) {
    Record("SetAdvertiserTrackingEnabled", {int{isEnabled}});
}

void SocialNetworkStandIn::SetAutoLogAppEventsEnabled(bool isEnabled) {
    Record("SetAutoLogAppEventsEnabled", {int{isEnabled}});
}

void SocialNetworkStandIn::LogAppEvent(const std::string& name, const KitParameters& parameters) {
    Record("LogAppEvent", {name}, parameters);
}

// The permissions are recorded as one joined text, such as LogIn("email,user_friends"), and all
// those asked for count as granted. The login is in place as soon as this returns, while the
// result comes later on the main thread. Without a `NextUserId` an earlier login stays as it was.
// `NextResult` is copied now, so changing it afterwards affects the next login, not this one.
void SocialNetworkStandIn::LogIn(const List<std::string>& readPermissions,
                                 Action<SocialLoginResult> onResult) {
    Record("LogIn", {Join(readPermissions, ",")});
    if (NextUserId) _login = SocialLogin{*NextUserId, readPermissions};
    MainThread::Current().Post([onResult, result = NextResult] { onResult(result); });
}

void SocialNetworkStandIn::LogOut() {
    Record("LogOut");
    _login.reset();
}

void HelpDeskStandIn::Install(const std::string& appId, const std::string& domain,
                              const KitOptions& config) {
    Record("Install", {appId, domain}, ToParameters(config));
}

void HelpDeskStandIn::SetListener(std::shared_ptr<IHelpDeskListener> listener) {
    Listener = std::move(listener);
}

void HelpDeskStandIn::LogIn(const KitOptions& user) { Record("LogIn", {}, ToParameters(user)); }

void HelpDeskStandIn::ShowConversation(const KitOptions& config) {
    Record("ShowConversation", {}, ToParameters(config));
}

void HelpDeskStandIn::ShowFaq(const KitOptions& config) {
    Record("ShowFaq", {}, ToParameters(config));
}

// The listener is called directly, on the caller's thread and before this returns, so it must cope
// with being entered from inside the request. With no listener or no `UnreadCount` the request is
// recorded and nothing answers. The count travels as text: 3 arrives as "count" with "3".
void HelpDeskStandIn::RequestUnreadMessageCount(bool fromServer) {
    Record("RequestUnreadMessageCount", {int{fromServer}});
    if (!Listener || !UnreadCount) return;
    Listener->HandleEvent(std::string(IHelpDeskListener::UnreadCountEvent),
                          {{"count", ToText(*UnreadCount)}});
}

void AdvertisingIdentifierStandIn::Request(Action<AdvertisingIdentifier> onAnswer) {
    Record("Request");
    // With no `Answer` set the callback never comes, so a caller that waits for it needs its own
    // way on. The answer is copied at the time of asking.
    if (Answer) MainThread::Current().Post([onAnswer, answer = *Answer] { onAnswer(answer); });
}

void ShareSheetStandIn::Share(const std::string& subject, const std::string& text,
                              Action<ShareResult, std::string> onResult) {
    Record("Share", {subject, text});
    // The result is given before `Share` returns, with an empty application name, so the caller
    // must have its own state ready before it calls.
    onResult(ShareResult::NotShared, "");
}

void GameServicesStandIn::SignIn() {
    Record("SignIn");
    SetPlayer(Account);
}

void GameServicesStandIn::SignOut() {
    Record("SignOut");
    SetPlayer(std::nullopt);
}

// Signals changes only: signing in again as the same player does nothing. The new id is stored
// before the signal, so whoever hears it already sees the new state. Going straight from one
// player to another also signals, with "signed in" both times.
void GameServicesStandIn::SetPlayer(std::optional<std::string> playerId) {
    if (playerId == _playerId) return;
    _playerId = std::move(playerId);
    SignedInChanged(IsSignedIn());
}

void AppleSignInStandIn::Update() {
    // The list is emptied before the answers run. An answer that asks something new adds to the
    // fresh list, which waits for the next `Update`, and the list being walked does not change
    // underneath the loop.
    const List<std::function<void()>> answers = std::exchange(_pending, {});
    for (const auto& answer : answers) answer();
}

void AppleSignInStandIn::SetCredentialsRevokedCallback(Action<std::string> onRevoked) {
    Record("SetCredentialsRevokedCallback");
    OnRevoked = std::move(onRevoked);
}

void AppleSignInStandIn::QuickLogin(Action<AppleCredential> onSuccess,
                                    Action<AppleSignInError> onError) {
    Record("QuickLogin");
    Answer(std::move(onSuccess), std::move(onError));
}

void AppleSignInStandIn::LoginWithAppleId(bool askFullName, Action<AppleCredential> onSuccess,
                                          Action<AppleSignInError> onError) {
    Record("LoginWithAppleId", {askFullName ? 1 : 0});
    Answer(std::move(onSuccess), std::move(onError));
}

// The error callback has no name because it is never used: the answer is `State` as it was when
// asked, even if it changes before `Update` delivers it.
void AppleSignInStandIn::GetCredentialState(const std::string& userId,
                                            Action<AppleCredentialState> onState,
                                            Action<AppleSignInError>) {
    Record("GetCredentialState", {userId});
    _pending.Add([onState = std::move(onState), state = State] { onState(state); });
}

// Chooses between success and failure at the time of asking: a `Credential` set now means success,
// none means `LoginError`. Exactly one of the two callbacks is queued, and it runs in `Update`.
void AppleSignInStandIn::Answer(Action<AppleCredential> onSuccess,
                                Action<AppleSignInError> onError) {
    if (Credential)
        _pending.Add([onSuccess = std::move(onSuccess), credential = *Credential] {
            onSuccess(credential);
        });
    else
        _pending.Add([onError = std::move(onError), error = LoginError] { onError(error); });
}

} // namespace Engine

namespace Engine {

namespace {

// A store shows its own name of each product. The stand-in has no price list or names of its
// own, so it reads the id as words: "gems_purse" is sold as "Gems purse".
std::string TitleOf(const std::string& id) {
    std::string title = id;
    for (char& c : title)
        if (c == '_' || c == '-' || c == '.') c = ' ';
    // The emptiness test guards `title[0]`. Just a first letter from a to z is raised, so
    // "coin-pack.big" becomes "Coin pack big", while an id that begins with a separator keeps a
    // leading space and a small letter.
    if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
    return title;
}

} // namespace

void StoreStandIn::Initialize(const List<StoreProductDefinition>& products,
                              std::weak_ptr<IStoreListener> listener) {
    Record("Initialize", {static_cast<int>(products.Count())});
    _listener = std::move(listener);
    // A set `TestMode` overrides the deployment's setting, but the argument of `value_or` is
    // worked out either way, so the settings must be reachable even then. On this path the earlier
    // product list stays and no unconfirmed sale is sent.
    if (IsInUseElsewhere || !TestMode.value_or(Outside<DeploymentSettings>().StoreTestMode)) {
        MainThread::Current().Post([this] {
            if (auto listener = Listener())
                listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        });
        return;
    }
    _products.Clear();
    for (const StoreProductDefinition& definition : products) {
        // The id serves as the store's own id too, and the reference price is shown as it stands.
        // `HasReceipt` comes from `_owned`, so purchases of earlier runs show up here if
        // `KeepRecordIn` has loaded them.
        _products.Add(Product{.Id = definition.Id,
                              .StoreSpecificId = definition.Id,
                              .LocalizedPrice = definition.ReferencePrice,
                              .IsoCurrencyCode = "USD",
                              .LocalizedTitle = TitleOf(definition.Id),
                              .Kind = definition.Kind,
                              .AvailableToPurchase = true,
                              .HasReceipt = _owned.Contains(definition.Id)});
    }
    MainThread::Current().Post([this] {
        if (auto listener = Listener()) listener->OnInitialized();
    });
    // Comes after the post of `OnInitialized`, so the notice is queued ahead of the sales that
    // earlier runs left unconfirmed.
    DeliverUnconfirmed();
}

List<Product> StoreStandIn::Products() const { return _products; }

std::optional<Product> StoreStandIn::FindProduct(const std::string& id) const {
    for (const Product& product : _products)
        if (product.Id == id || product.StoreSpecificId == id) return product;
    return std::nullopt;
}

void StoreStandIn::InitiatePurchase(const Product& product, const std::string& payload) {
    Record("InitiatePurchase", {product.Id});
    // A set failure serves one purchase: it is copied and cleared first, so the next attempt goes
    // the normal way. It also wins over `CompletesPurchases`, so a failing purchase never lands in
    // `_pending`.
    if (NextFailure) {
        const PurchaseFailureReason reason = *NextFailure;
        NextFailure.reset();
        MainThread::Current().Post([this, product, reason] {
            if (auto listener = Listener()) listener->OnPurchaseFailed(product, reason);
        });
        return;
    }
    if (!CompletesPurchases) {
        _pending.Add({product, payload});
        return;
    }
    Complete(product, payload);
}

void StoreStandIn::CompletePending() {
    // Walks a copy, so the loop does not depend on `_pending` staying unchanged while `Complete`
    // runs.
    for (const auto& [product, payload] : List<std::pair<Product, std::string>>(_pending))
        Complete(product, payload);
    _pending.Clear();
}

void StoreStandIn::Deliver(const std::string& productId) {
    // An id that is not in the product list is dropped silently, so before `Initialize` has filled
    // the list nothing can be delivered. The sale has an empty payload, since no purchase was
    // started for it.
    const std::optional<Product> product = FindProduct(productId);
    if (product) Complete(*product, "");
}

// Turns a product into a paid sale. A consumable is never entered in `_owned`; a subscription is
// owned until its period from now has passed, and a non-consumable until the largest date there
// is. The caller's product is left alone: the new transaction id is on the copy that is sent, and
// the listing gains just the receipt mark.
void StoreStandIn::Complete(const Product& product, const std::string& payload) {
    Product sold = product;
    // A store's transactions are unique across runs and devices.
    sold.TransactionId = "test." + Random::NewGuid();
    if (sold.Kind != StoreProductKind::Consumable) {
        const DateTime end = sold.Kind == StoreProductKind::Subscription
                                 ? DateTime::UtcNow() + SubscriptionPeriod
                                 : DateTime::MaxValue();
        _owned.Set(sold.Id, end);
        sold.HasReceipt = true;
        for (Product& listed : _products)
            if (listed.Id == sold.Id) listed.HasReceipt = true;
    }
    Json receipt = Json::MakeObject();
    receipt.Set("Store", "GooglePlay");
    receipt.Set("TransactionID", sold.TransactionId);
    receipt.Set("PurchaseToken", "token." + sold.TransactionId);
    receipt.Set("Payload", payload);
    // Paid from here on: kept until the game confirms it, whatever ends the run meanwhile.
    const Delivery delivery{sold, receipt.ToString()};
    _unconfirmed.Add(delivery);
    // A non-consumable is held twice: `_unconfirmed` loses it on confirmation, `_kept` does not,
    // so a restore can send the same sale with the same transaction id.
    if (sold.Kind == StoreProductKind::NonConsumable) _kept.Set(sold.Id, delivery);
    // Written before it is sent, so that the file already holds the sale when the listener grants
    // it.
    WriteDeliveries();
    Send(delivery);
}

// The listener is looked up when the post runs, not now. If it has gone by then the sale is not
// lost: an unconfirmed one stays in `_unconfirmed` and is sent again at the next successful
// `Initialize`.
void StoreStandIn::Send(const Delivery& delivery) {
    MainThread::Current().Post([this, delivery] {
        if (auto listener = Listener()) listener->ProcessPurchase(delivery.Sold, delivery.Receipt);
    });
}

void StoreStandIn::DeliverUnconfirmed() {
    for (const Delivery& delivery : List<Delivery>(_unconfirmed)) Send(delivery);
}

List<std::string> StoreStandIn::Unconfirmed() const {
    return _unconfirmed.Select([](const Delivery& d) { return d.Sold.TransactionId; });
}

bool StoreStandIn::IsOwned(const std::string& productId) const {
    const DateTime* end = _owned.Find(productId);
    // Being in `_owned` is not enough, because an expired subscription stays there with its past
    // end.
    return end && *end > DateTime::UtcNow();
}

void StoreStandIn::ConfirmPendingPurchase(const Product& product) {
    Record("ConfirmPendingPurchase", {product.Id, product.TransactionId});
    // Matched by transaction, not by product, so of two unconfirmed sales of one consumable just
    // the confirmed one goes. Confirming again, or confirming a restored sale that was confirmed
    // long ago, removes nothing and leaves the file untouched.
    if (_unconfirmed.RemoveAll(
            [&](const Delivery& d) { return d.Sold.TransactionId == product.TransactionId; }) > 0)
        WriteDeliveries();
}

namespace {

// Reads what `ListOf` writes, so the entry names in the two must stay the same. One entry without
// an id or transaction refuses the whole list instead of being skipped. An unknown kind is read as
// a consumable. Price and title are not in the file, so products read here have neither.
List<StoreStandIn::Delivery> DeliveriesIn(const Json& list) {
    List<StoreStandIn::Delivery> read;
    for (const Json& entry : list.Items()) {
        Product sold{.Id = entry.At("Id").AsString(),
                     .StoreSpecificId = entry.At("Id").AsString(),
                     .TransactionId = entry.At("TransactionId").AsString(),
                     .Kind = ParseEnum<StoreProductKind>(entry.At("Kind").AsString())
                                 .value_or(StoreProductKind::Consumable),
                     .AvailableToPurchase = true};
        if (sold.Id.empty() || sold.TransactionId.empty())
            throw FormatError("A delivery without its product or transaction");
        read.Add({std::move(sold), entry.At("Receipt").AsString()});
    }
    return read;
}

// The end of each subscription that the file keeps, by its product.
Map<std::string, DateTime> EndsIn(const Json& list) {
    Map<std::string, DateTime> ends;
    for (const Json& entry : list.Items()) {
        const std::optional<DateTime> end = DateTime::Parse(entry.At("Ends").AsString());
        if (entry.At("Id").AsString().empty() || !end)
            throw FormatError("A subscription without its product or end");
        ends.Set(entry.At("Id").AsString(), *end);
    }
    return ends;
}

Json ListOf(const List<StoreStandIn::Delivery>& deliveries) {
    Json list = Json::MakeArray();
    for (const StoreStandIn::Delivery& delivery : deliveries) {
        Json entry = Json::MakeObject();
        entry.Set("Id", delivery.Sold.Id);
        entry.Set("TransactionId", delivery.Sold.TransactionId);
        entry.Set("Kind", NameOf(delivery.Sold.Kind));
        entry.Set("Receipt", delivery.Receipt);
        list.Items().Add(std::move(entry));
    }
    return list;
}

} // namespace

void StoreStandIn::KeepRecordIn(const std::string& folder, const std::string& olderRecord,
                                const std::string& deviceId) {
    _recordFolder = folder;
    _deliveriesFile.emplace(Files::Combine(folder, RecordName));
    // All four collections are emptied before reading because `ReadRecord` adds to `_owned` and
    // `_kept` instead of replacing them; sales of a folder used before would otherwise mix with
    // this one's.
    _unconfirmed.Clear();
    _owned.Clear();
    _kept.Clear();
    _takenOver.Clear();
    Guarded([&] { Files::CreateFolder(folder); });
    // The first sound copy is taken; the other is only checked.
    bool isTaken = false;
    Guarded([&] {
        _deliveriesFile->Read([&](const std::string& text) {
            ReadRecord(text, !std::exchange(isTaken, true));
            return true;
        });
    });
    // Runs after the store's own record is loaded, since it compares each older sale with what is
    // already known here, and after `_deliveriesFile` is set, since it writes the merged result
    // there.
    if (!olderRecord.empty()) TakeOverOlderRecord(olderRecord, deviceId);
    if (!_unconfirmed.IsEmpty())
        Log::Info(Format("The store holds {0} purchases delivered and not confirmed",
                         _unconfirmed.Count()));
}

// Throws on a record that is not whole, before it changes anything; takes it when `isTaken`.
void StoreStandIn::ReadRecord(const std::string& text, bool isTaken) {
    const Json json = Json::Parse(text);
    List<Delivery> unconfirmed = DeliveriesIn(json.At("Unconfirmed"));
    List<Delivery> kept = DeliveriesIn(json.At("Owned"));
    // "Subscribed" and "TakenOver" may be absent and then count as empty, unlike the two lists
    // above. Everything is read into locals, so a throw on the way leaves the store's state as it
    // was.
    const Json* subscribed = json.Find("Subscribed");
    Map<std::string, DateTime> ends =
        subscribed ? EndsIn(*subscribed) : Map<std::string, DateTime>();
    List<std::string> takenOver;
    if (const Json* taken = json.Find("TakenOver")) {
        for (const Json& id : taken->Items()) {
            if (!id.IsString() || id.AsString().empty())
                throw FormatError("A transaction taken over without its id");
            takenOver.Add(id.AsString());
        }
    }
    if (!isTaken) return;
    _unconfirmed = std::move(unconfirmed);
    for (const Delivery& sale : kept) {
        _owned.Set(sale.Sold.Id, DateTime::MaxValue());
        _kept.Set(sale.Sold.Id, sale);
    }
    for (const auto& [id, end] : ends) _owned.Set(id, end);
    _takenOver = std::move(takenOver);
}

void StoreStandIn::TakeOverOlderRecord(const std::string& path, const std::string& deviceId) {
    Files::TwoCopies older(path);
    const std::string olderFolder = Files::FolderOf(path);
    // An empty own name matches nothing, so a missing device id cannot make a record with an empty
    // "Device" look like this device's.
    const auto names = [](const Json* name, const std::string& own) {
        return name && name->IsString() && !own.empty() && name->AsString() == own;
    };
    const auto namesFolder = [&](const std::string& text) {
        const Json json = Json::Parse(text);
        return !json.IsArray() && names(json.Find("Folder"), olderFolder);
    };
    // A copy that names its folder is that folder's record beyond doubt. Where one does, the
    // other must too: naming another folder, it is that folder's record, put in this one's place
    // after that folder's device id was, and its sales are that folder's.
    bool isFolderNamed = false;
    // A copy that cannot be read names nothing; the read below sets it aside.
    for (const std::string& each : {older.Path(), older.CopyPath()}) {
        try {
            const std::optional<std::string> text = Files::Read(each, Files::MostKeptFileBytes);
            if (text && namesFolder(*text)) isFolderNamed = true;
        } catch (const std::exception&) {
        }
    }
    List<Delivery> unconfirmed;
    List<Delivery> kept;
    Map<std::string, DateTime> ends;
    bool isTaken = false;
    const auto isSound = [&](const std::string& text) {
        const Json json = Json::Parse(text);
        // The oldest files hold only the deliveries not confirmed.
        const bool isList = json.IsArray();
        // Either name will do: a folder moved elsewhere keeps its device's id with it, and a
        // device whose id was lost keeps its folder. The oldest records name neither, and are
        // taken.
        const Json* folder = isList ? nullptr : json.Find("Folder");
        const Json* device = isList ? nullptr : json.Find("Device");
        if ((folder || device) && !names(folder, olderFolder) && !names(device, deviceId))
            throw FormatError("The record of the store's deliveries is another device's");
        // Say one copy names this folder and the other names another folder but has this device's
        // id. The device check above lets the second through, and this one refuses it. It also
        // refuses a copy that names no folder at all when its neighbour names this one.
        if (isFolderNamed && !names(folder, olderFolder))
            throw FormatError("The record of the store's deliveries is another folder's, beside "
                              "a copy of this folder's");
        List<Delivery> readUnconfirmed = DeliveriesIn(isList ? json : json.At("Unconfirmed"));
        List<Delivery> readKept = isList ? List<Delivery>() : DeliveriesIn(json.At("Owned"));
        // Files of before the subscriptions were kept hold none.
        const Json* subscribed = isList ? nullptr : json.Find("Subscribed");
        Map<std::string, DateTime> readEnds =
            subscribed ? EndsIn(*subscribed) : Map<std::string, DateTime>();
        // The first sound copy is taken; the other is only checked.
        if (std::exchange(isTaken, true)) return true;
        unconfirmed = std::move(readUnconfirmed);
        kept = std::move(readKept);
        ends = std::move(readEnds);
        return true;
    };
    bool isRead = false;
    Guarded([&] { isRead = older.Read(isSound).has_value(); });
    if (!isRead) return;

    // Each transaction is taken over once, from whichever folder's copy of the record a start
    // finds first: delivered again from a second copy, it would be granted in both folders.
    const auto isKnown = [&](const Delivery& sale) {
        const auto isIt = [&](const Delivery& d) {
            return d.Sold.TransactionId == sale.Sold.TransactionId;
        };
        // `_takenOver` is needed beside the other two: a consumable that was taken over and then
        // confirmed is in neither `_unconfirmed` nor `_kept`, and a second copy of the older
        // record would bring it back.
        return _takenOver.Contains(sale.Sold.TransactionId) || _unconfirmed.Any(isIt) ||
               _kept.Values().Any(isIt);
    };
    int taken = 0;
    // Must come before the loop over `kept`. An unconfirmed non-consumable stands in both older
    // lists with one transaction id; were `_kept` filled first, `isKnown` would find it there and
    // it would never be delivered.
    for (const Delivery& sale : unconfirmed) {
        if (isKnown(sale)) continue;
        _unconfirmed.Add(sale);
        _takenOver.Add(sale.Sold.TransactionId);
        ++taken;
    }
    // What was bought to be kept stays the player's, for a restore; a subscription runs to the
    // later of the ends known.
    for (const Delivery& sale : kept) {
        if (_kept.Contains(sale.Sold.Id)) continue;
        _kept.Set(sale.Sold.Id, sale);
        _owned.Set(sale.Sold.Id, DateTime::MaxValue());
    }
    for (const auto& [id, end] : ends) {
        const DateTime* known = _owned.Find(id);
        // With an end of 1 March known here and 1 May in the older record, 1 May is set; the other
        // way round nothing changes. A product owned for good has the largest date and so is never
        // shortened.
        if (!known || *known < end) _owned.Set(id, end);
    }
    // The older record goes once the store's own holds what it brought; a start that ends
    // before takes it over again, and finds its sales taken.
    bool isKeptHere = false;
    Guarded([&] {
        if (!_deliveriesFile) return;
        // Calls `WriteRecordFile` directly because `WriteDeliveries` would hide a failed write. A
        // throw skips the next line, the flag stays false and the older record is not deleted.
        WriteRecordFile();
        isKeptHere = true;
    });
    if (isKeptHere) Guarded([&] { older.Delete(); });
    Log::Info(Format("The store took over {0} purchases not confirmed from the record kept in {1}",
                     taken, olderFolder));
}

void StoreStandIn::WriteDeliveries() const {
    // Without `KeepRecordIn` there is no file, and the sales live in memory for this run alone.
    if (!_deliveriesFile) return;
    Guarded([&] { WriteRecordFile(); });
}

// Throws a FileError when the record could not be written.
void StoreStandIn::WriteRecordFile() const {
    Json file = Json::MakeObject();
    file.Set("Unconfirmed", ListOf(_unconfirmed));
    file.Set("Owned", ListOf(_kept.Values()));
    // A subscription is the store's to know across runs, as the sale of a kept product is.
    Json subscribed = Json::MakeArray();
    for (const auto& [id, end] : _owned) {
        // What is in `_kept` is already written under "Owned". The rest of `_owned` are
        // subscriptions, expired ones included, as a consumable never gets in.
        if (_kept.Contains(id)) continue;
        Json entry = Json::MakeObject();
        entry.Set("Id", id);
        entry.Set("Ends", end.ToIso8601());
        subscribed.Items().Add(std::move(entry));
    }
    file.Set("Subscribed", std::move(subscribed));
    Json takenOver = Json::MakeArray();
    for (const std::string& id : _takenOver) takenOver.Items().Add(Json(id));
    file.Set("TakenOver", std::move(takenOver));
    _deliveriesFile->Write(file.ToString());
}

// A product that is not consumed comes again as it was sold; a subscription as a new sale.
void StoreStandIn::RestoreTransactions(Action<bool> onEnd) {
    Record("RestoreTransactions");
    if (RestoreAnswer) {
        for (const std::string& id : _owned.Keys()) {
            if (const Delivery* sale = _kept.Find(id))
                Send(*sale);
            else
                Deliver(id);
        }
    }
    MainThread::Current().Post([onEnd, answer = RestoreAnswer] { onEnd(answer); });
}

// A product without an entry in `_owned` gets the default answer with just its id filled in. A
// subscription that has run out still has `IsSubscribed` set, together with `IsExpired`, so a
// caller has to look at both.
StoreSubscriptionInfo StoreStandIn::SubscriptionInfo(const Product& product,
                                                     const std::string&) const {
    StoreSubscriptionInfo info{.ProductId = product.Id};
    const DateTime* end = _owned.Find(product.Id);
    if (!end) return info;
    info.IsSubscribed = true;
    info.ExpireDate = *end;
    info.IsExpired = *end < DateTime::UtcNow();
    return info;
}

} // namespace Engine
