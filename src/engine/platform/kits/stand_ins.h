// What takes the place of the outside kits where there are none. A stand-in sends nothing anywhere:
// it records what it is told, and answers "unavailable" unless a test has scripted its public
// fields. Reach one as `Outside<PublisherKitStandIn>()`. A kit with screens of its own says it is
// unavailable until its `Available` is set, so the game offers none of them.
#pragma once

#include "engine/base/process.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/ad_mediation.h"
#include "engine/platform/kits/advertising_identifier.h"
#include "engine/platform/kits/apple_sign_in.h"
#include "engine/platform/kits/game_services.h"
#include "engine/platform/kits/help_desk.h"
#include "engine/platform/kits/publisher_kit.h"
#include "engine/platform/kits/share_sheet.h"
#include "engine/platform/kits/social_network.h"
#include "engine/platform/kits/store.h"

namespace Engine {

// Provides each stand-in under its interface and under its own class.
void ProvideKitStandIns(Process& process);

class PublisherKitStandIn final : public IPublisherKit, public KitRecorder {
public:
    void Initialize(const PublisherKitConfig& config) override;
    bool IsInitialized() const override { return _wasStarted && IsReady; }
    void ApplicationLoaded() override;
    Json GameConfig() const override { return RemoteValues; }
    std::string BuildVersion() const override { return "stand-in"; }
    int StartCount() const override { return Starts; }
    void SetPlayerId(const std::string& playerId) override;

    void TrackEvent(const std::string& name, const List<KitValue>& arguments) override;
    void TrackTagEvent(const std::string& name, const std::string& tag,
                       const List<KitValue>& arguments) override;
    void TrackLevelStarted(const std::string& tag, int level) override;
    void TrackLevelCompleted(const std::string& tag, int level, int score) override;
    void TrackTutorialStep(const std::string& tutorial, const std::string& step) override;
    void TrackTutorialCompleted() override;
    void TrackRewardedOffer(const std::string& place, const std::string& extra) override;
    void TrackPurchase(const Product& product) override;

    void LogAnalyticsEvent(const std::string& name, const KitParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogCrashLine(const std::string& line) override;

    std::optional<bool> IsGdprApplicable() const override { return GdprApplies; }
    void RevokeGdprConsent() override;
    void ShowCustomRatePopup(int stars) override;

    bool IsRewardedAvailable(const std::string&) const override { return HasRewardedVideo; }
    void ShowRewarded(const std::string& place) override;
    bool IsInterstitialAvailable(const std::string&) const override { return HasInterstitial; }
    void ShowInterstitial(const std::string& place) override;
    void SetPremium(bool isPremium) override;

    // False holds the kit in its start-up.
    bool IsReady = true;
    Json RemoteValues = Json::MakeObject();
    int Starts = 1;
    std::optional<bool> GdprApplies;
    bool HasRewardedVideo = false;
    bool HasInterstitial = false;
    // Plays what the kit is told to show: (place, whether it is a rewarded video). A host that can
    // show an advertisement of its own sets it; without one, a test raises the mediation's signals.
    std::function<void(const std::string&, bool)> Player;

private:
    bool _wasStarted = false;
};

// A test plays an advertisement by raising the signals.
class AdMediationStandIn final : public IAdMediation, public KitRecorder {
public:
    void SetUserConsent(bool hasConsent) override;
};

class SocialNetworkStandIn final : public ISocialNetwork, public KitRecorder {
public:
    bool IsAvailable() const override { return Available; }
    bool IsInitialized() const override { return IsStarted; }
    void Initialize(Action<> onComplete, Action<bool> onGameShown) override;
    void ActivateApp() override;
    void SetAdvertiserTrackingEnabled(bool isEnabled) override;
    void SetAutoLogAppEventsEnabled(bool isEnabled) override;
    void LogAppEvent(const std::string& name, const KitParameters& parameters) override;
    void LogIn(const List<std::string>& readPermissions,
               Action<SocialLoginResult> onResult) override;
    void LogOut() override;
    std::optional<SocialLogin> CurrentLogin() const override { return _login; }

    bool Available = false;
    bool IsStarted = false;
    // The user whom the next login yields, if any, and the answer that comes with it.
    std::optional<std::string> NextUserId;
    SocialLoginResult NextResult{.Error = "The social network is unavailable"};
    Action<bool> OnGameShown;

private:
    std::optional<SocialLogin> _login;
};

class HelpDeskStandIn final : public IHelpDesk, public KitRecorder {
public:
    bool IsAvailable() const override { return Available; }
    void Install(const std::string& appId, const std::string& domain,
                 const KitOptions& config) override;
    void SetListener(std::shared_ptr<IHelpDeskListener> listener) override;
    void LogIn(const KitOptions& user) override;
    void ShowConversation(const KitOptions& config) override;
    void ShowFaq(const KitOptions& config) override;
    void RequestUnreadMessageCount(bool fromServer) override;

    bool Available = false;
    // While empty, a request for the count goes unanswered.
    std::optional<int> UnreadCount;
    std::shared_ptr<IHelpDeskListener> Listener;
};

class AdvertisingIdentifierStandIn final : public IAdvertisingIdentifier, public KitRecorder {
public:
    void Request(Action<AdvertisingIdentifier> onAnswer) override;

    std::optional<AdvertisingIdentifier> Answer;
};

class ShareSheetStandIn final : public IShareSheet, public KitRecorder {
public:
    bool IsAvailable() const override { return Available; }
    void Share(const std::string& subject, const std::string& text,
               Action<ShareResult, std::string> onResult) override;

    bool Available = false;
};

class GameServicesStandIn final : public IGameServices, public KitRecorder {
public:
    bool IsAvailable() const override { return Available; }
    void SignIn() override;
    void SignOut() override;
    bool IsSignedIn() const override { return _playerId.has_value(); }
    std::string PlayerId() const override { return _playerId.value_or(""); }
    std::string PlayerDisplayName() const override { return IsSignedIn() ? DisplayName : ""; }

    bool Available = false;
    // The player whom a sign-in yields; while empty, it has no effect.
    std::optional<std::string> Account;
    // The name that goes with the signed-in player.
    std::string DisplayName;

private:
    void SetPlayer(std::optional<std::string> playerId);

    std::optional<std::string> _playerId;
};

// A store with no payments behind it. Outside its test mode it cannot be reached, so nothing can
// be bought; in test mode it sells every product at its reference price and completes a purchase
// at once. Tests script the answers through the public fields.
class StoreStandIn final : public IStore, public KitRecorder {
public:
    StoreKind CurrentStore() const override { return StoreKind::GooglePlay; }
    void Initialize(const List<StoreProductDefinition>& products,
                    std::weak_ptr<IStoreListener> listener) override;
    List<Product> Products() const override;
    std::optional<Product> FindProduct(const std::string& id) const override;
    void InitiatePurchase(const Product& product, const std::string& payload) override;
    void RestoreTransactions(Action<bool> onEnd) override;
    void ConfirmPendingPurchase(const Product& product) override;
    StoreSubscriptionInfo SubscriptionInfo(const Product& product,
                                           const std::string& introductoryPrice) const override;

    // The name of the store's record of its sales, in its own folder.
    static constexpr const char* RecordName = "store-deliveries.json";

    // Keeps the store's record of its sales in `folder` (the file and its copy), as a store keeps
    // it on its side, per store account: the purchases delivered and not yet confirmed, which
    // every start is given again, and the products bought that are not consumed, which a restore
    // delivers again under the transactions that sold them. It lies outside every data folder, so
    // that all the folders of the machine share one store, which delivers each sale to whichever
    // asks first, and copying, putting back or damaging a data folder leaves what the store sold
    // as it is. Without it the record lasts as long as the process.
    //
    // `olderRecord` is where older versions of the game kept the record, in the data folder, whose
    // device is `deviceId`. One found there is taken over once, and then removed: each of its
    // sales becomes the store's, unless the store took that transaction over already (from a copy
    // of the record in another folder of the machine), so that a record copied between folders
    // delivers its sales once. A record there that names neither its folder nor its device is
    // another device's, copied in its place, and is set aside: its sales are that device's store's.
    void KeepRecordIn(const std::string& folder, const std::string& olderRecord = "",
                      const std::string& deviceId = "");
    // Where the record is kept; empty while it lasts as long as the process.
    const std::string& RecordFolder() const { return _recordFolder; }
    // Completes a purchase that nobody asked for in this run, as a pending one would.
    void Deliver(const std::string& productId);
    // Delivers again the purchases that wait for their confirmation, as a store does when it
    // cannot tell that its first delivery arrived.
    void DeliverUnconfirmed();
    // The transactions delivered and not yet confirmed, oldest first.
    List<std::string> Unconfirmed() const;
    // Whether the player owns the product at the store: bought, and neither consumed nor run out.
    bool IsOwned(const std::string& productId) const;
    // Answers the purchases that wait while `CompletesPurchases` is false.
    void CompletePending();

    // Empty follows the deployment setting.
    std::optional<bool> TestMode;
    // Another game holds the store (see `KeepRecordIn`): it cannot be reached in this run.
    bool IsInUseElsewhere = false;
    // While false, purchases wait for `CompletePending`.
    bool CompletesPurchases = true;
    // The next purchase fails for this reason.
    std::optional<PurchaseFailureReason> NextFailure;
    bool RestoreAnswer = true;
    // How long a bought subscription runs.
    TimeSpan SubscriptionPeriod = TimeSpan::FromDays(30);

    // A sale as the store delivers it.
    struct Delivery {
        Product Sold;
        std::string Receipt;
    };

private:
    void Complete(const Product& product, const std::string& payload);
    void Send(const Delivery& delivery);
    void WriteDeliveries() const;
    void WriteRecordFile() const;
    void ReadRecord(const std::string& text, bool isTaken);
    void TakeOverOlderRecord(const std::string& path, const std::string& deviceId);
    std::shared_ptr<IStoreListener> Listener() const { return _listener.lock(); }

    std::weak_ptr<IStoreListener> _listener;
    std::optional<Files::TwoCopies> _deliveriesFile;
    std::string _recordFolder;
    // The transactions that the store took over from the records of older versions.
    List<std::string> _takenOver;
    List<Delivery> _unconfirmed;
    List<Product> _products;
    List<std::pair<Product, std::string>> _pending;
    // Bought products that are not consumed, with the end of a subscription.
    Map<std::string, DateTime> _owned;
    // The sale of each product that is bought once and kept.
    Map<std::string, Delivery> _kept;
};

// Unsupported until a test sets `Supported`. An answer waits for the next `Update`.
class AppleSignInStandIn final : public IAppleSignIn, public KitRecorder {
public:
    bool IsSupported() const override { return Supported; }
    void Update() override;
    void SetCredentialsRevokedCallback(Action<std::string> onRevoked) override;
    void QuickLogin(Action<AppleCredential> onSuccess, Action<AppleSignInError> onError) override;
    void LoginWithAppleId(bool askFullName, Action<AppleCredential> onSuccess,
                          Action<AppleSignInError> onError) override;
    void GetCredentialState(const std::string& userId, Action<AppleCredentialState> onState,
                            Action<AppleSignInError> onError) override;

    bool Supported = false;
    // What a login yields: the credential, or else the error.
    std::optional<AppleCredential> Credential;
    AppleSignInError LoginError{.Code = AppleAuthorizationErrorCode::Canceled};
    AppleCredentialState State = AppleCredentialState::Authorized;
    Action<std::string> OnRevoked;

private:
    void Answer(Action<AppleCredential> onSuccess, Action<AppleSignInError> onError);

    List<std::function<void()>> _pending;
};

} // namespace Engine
