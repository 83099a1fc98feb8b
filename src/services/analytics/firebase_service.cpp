/*
 * Passes analytics events, user properties and crash-log lines to the publisher's kit, posting the
 * kit calls for them to the main thread. Events and properties that come before the kit is
 * initialized wait in two containers, and the next event or property sent after that releases
 * them. A progress load sets the player id, loads the shop economy and then sends the whole set of
 * user properties, some of which also go to the game's backend. Purchase figures are worked out
 * from the installation data and the prices in that economy.
 */
#include "services/analytics/firebase_service.h"

#include "core/storage/utils.h"
#include "core/text/string_utils.h"
#include "engine/platform/kits/game_services.h"
#include "online/api_service.h"
#include "online/api_user_attributes_service.h"
#include "services/analytics/analytics_formats.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/analytics_utils.h"
#include "services/kit/fennow_kit.h"
#include "shop/store/iap_items_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"

namespace Source {
namespace {

// Counted in characters, not bytes: the text is cut in its UTF-32 form, so a character of several
// bytes is never split.
constexpr std::size_t MaxParameterLength = 99;
// The installation data keeps this many of the latest purchases.
constexpr int RecentPurchases = 10;
constexpr auto LastPurchaseDayKey = "LastPurchaseDay";

// Maps each kind of event value to one that the kit takes. An empty result marks a value that
// cannot be sent, which only the valueless monostate gives.
struct KitValueConverter {
    using Result = std::optional<KitValue>;

    Result operator()(std::monostate) const { return std::nullopt; }
    Result operator()(const std::string& text) const {
        return ToUtf8(ToUtf32(text).substr(0, MaxParameterLength));
    }
    Result operator()(int value) const { return value; }
    // Sent as text, so a large number keeps all its digits, which a float would round.
    Result operator()(std::int64_t value) const { return ToText(value); }
    Result operator()(float value) const { return value; }
    Result operator()(double value) const { return static_cast<float>(value); }
    // Flags go out as the numbers 1 and 0.
    Result operator()(bool value) const { return value ? 1 : 0; }
    Result operator()(const AnalyticsEnumValue& value) const { return value.Name; }
};

void LogInGreen(const std::string& line) { Log::Info(StringUtils::AddColorTag(line, "00FF00")); }

} // namespace

// One value that cannot be converted gives up the whole event, so an event is never sent with some
// of its parameters left out.
std::optional<KitParameters> ToKitParameters(const AnalyticsEventData& eventData) {
    KitParameters parameters;
    for (const auto& [name, value] : eventData.Data) {
        std::optional<KitValue> converted = std::visit(KitValueConverter(), value);
        if (!converted) {
            Log::Error("Firebase unsupported parameter type  in event " + eventData.Title +
                       " parameter name is " + name);
            return std::nullopt;
        }
        parameters.Add(name, std::move(*converted));
    }
    return parameters;
}

void FirebaseService::PreInit(EventVariable<int>&) {
    _utils = Make<AnalyticsUtils>();
    if (const auto& store = Get::Service<IapItemsService>())
        store->ServiceInitialized.Add(this, &FirebaseService::IapItemsServiceOnServiceInitialized);
    // Tells only that this service is set up. Whether the kit is ready is asked anew at each send.
    IsInited = true;
    Subscribe<EventProgressLoaded>(&FirebaseService::OnEventProgressLoaded);
    Outside<IGameServices>().SignedInChanged.Add(this, &FirebaseService::OnCloudSignedInChanged);
}

// Suppose events A and B and property P are held, and C is sent once the kit is ready. A is sent
// again from the held list and releases P first, so the order of posting is P, A, B, C.
void FirebaseService::SendEvent(const AnalyticsEventData& eventData) {
    if (!FennowKit().IsInitialized()) {
        _untrackedEvents.Add(eventData);
        Log::Info(StringUtils::AddColorTag("FirebaseApp is not initialized", "FF0000"));
        return;
    }
    // The first held event comes back through here, and so lets the held properties go before it.
    SendUntrackedEvents();
    SetUntrackedProperties();

    std::optional<KitParameters> parameters = ToKitParameters(eventData);
    if (!parameters) return;
    // The task owns its title and parameters, because the caller's event may be gone by the time
    // it runs.
    _mainThread.Post([title = eventData.Title, parameters = std::move(*parameters)] {
        FennowKit().LogAnalyticsEvent(title, parameters);
    });
}

void FirebaseService::SendUntrackedEvents() {
    // The list is emptied before the loop starts. SendEvent calls back into this method, and with
    // the list still full it would send the same events again without end.
    for (const AnalyticsEventData& held : std::exchange(_untrackedEvents, {})) {
        LogInGreen("FirebaseApp SendUntrackedEvents " + held.Title + ".");
        SendEvent(held);
    }
}

void FirebaseService::SetFirebaseUserProperty(const std::string& name,
                                              const std::string& property) {
    // Held by name, so a property set several times before the kit is ready is sent once, with its
    // last value.
    if (!FennowKit().IsInitialized()) return _untrackedFirebaseProperties.Set(name, property);
    SetUntrackedProperties();
    Log::Info("Set Firebase Analytics User Property name: " + name + " : property " + property);
    _mainThread.Post([name, property] { FennowKit().SetUserProperty(name, property); });
}

void FirebaseService::SetUntrackedProperties() {
    // Emptied first for the same reason as the held events: SetFirebaseUserProperty calls this
    // method again.
    for (const auto& [name, value] : std::exchange(_untrackedFirebaseProperties, {})) {
        LogInGreen("FirebaseApp SetUntrackedProperties " + name + " " + value + ".");
        SetFirebaseUserProperty(name, value);
    }
}

// Readiness is checked inside the posted task, on the main thread. Unlike events, a line that
// finds the kit not ready is dropped, not held.
void FirebaseService::SendCrashlyticsLog(std::string log) const {
    _mainThread.Post([log = std::move(log)] {
        if (FennowKit().IsInitialized()) FennowKit().LogCrashLine(log);
    });
}

void FirebaseService::OnEventProgressLoaded() {
    try {
        // Must come before UpdateUserProperty, whose median price looks products up in this
        // economy.
        _shopEconomy = EconomyUtils::GetEconomy<ShopEconomy>();
        FennowKit().SetPlayerId(_utils->Progress().UserID.value_or(""));
        // The flag is cleared before the sends, so a later progress load does not report the old
        // user again.
        if (std::exchange(IsNeedSendOldUserEvent, false)) {
            FennowKit().TrackEvent("OldUserEvent");
            Get::Service<AnalyticsService>()->Events->SendOldUserEvent();
        }
        UpdateUserProperty();
    } catch (const std::exception&) {
        Log::Error("Error during setup user id in to firebase");
    }
}

// The figures that go to both the kit and the backend are worked out once at the top, so both
// receive the same values.
void FirebaseService::UpdateUserProperty() {
    const PlayerProgressData& progress = _utils->Progress();
    const std::string retentionDay =
        ToText(_utils->DaysSince(PlayerProgressData::RegistrationDayKey));
    // Call this once per update: it also moves the login stamp to now, so a second call would give
    // 0.
    const std::string sinceLogin = ToText(TakeDaysSinceLastLogin());
    const bool hasPurchased = progress.ActionEventUnixTime.Contains(LastPurchaseDayKey);
    const std::string sincePurchase =
        ToText(hasPurchased ? _utils->DaysSince(LastPurchaseDayKey) : 0);
    const std::string prestige = ToText(progress.PrestigeLevel);
    // Adds up the counts of all products: 2 of one and 3 of another give 5.
    const std::string purchases =
        ToText(_utils->Installation().IapPurchaseData.Values().Sum(std::identity()));
    const std::string stars = ToText(_utils->ProgressSurfing->GetTotalLocationStars());

    if (const Handle<BackendApi::ApiService> api = Get::Service<BackendApi::ApiService>();
        api->IsApiEnabled()) {
        SetFirebaseUserProperty("LoginID", api->Login());
        SetFirebaseUserProperty("FacebookID", api->FacebookId());
    }
    SetFirebaseUserProperty("ServerABGroup", ToText(progress.ABTestGroups->GroupId));
    SetFirebaseUserProperty("ServerABGroupInfo", ToText(progress.ABTestGroups->ServerGroupInfo));
    SetFirebaseUserProperty("RetentionDay", retentionDay);
    SetFirebaseUserProperty("IsCheater", ToText(progress.IsCheater));
    SetFirebaseUserProperty("HasNoAds", ToText(_utils->HasNoAds()));
    SetFirebaseUserProperty("PrestigeRank", prestige);
    SetFirebaseUserProperty("IApsTransactions", purchases);
    SetFirebaseUserProperty("StarsAmount", stars);
    SetFirebaseUserProperty("DaysSinceLastLogin", sinceLogin);
    SetFirebaseUserProperty("DaysSinceLastTransaction", sincePurchase);
    SetFirebaseUserProperty("CustomUserID", progress.UserID.value_or(""));
    SetFirebaseUserProperty("SubVersion", FennowKit().BuildVersion());
    ClaclulateMedianIapPrice();

    // Some keys and formats differ from the kit's: the purchase count is "IapTransactions" here
    // but "IApsTransactions" there, and HasNoAds is written as "1" or "0". Renaming one side does
    // not rename the other.
    Get::Service<ApiUserAttributesService>()->UpdateUserPropertiesAsync(
        {{"RetentionDay", retentionDay},
         {"HasNoAds", _utils->HasNoAds() ? "1" : "0"},
         {"PrestigeRank", prestige},
         {"IapTransactions", purchases},
         {"StarsAmount", stars},
         {"DaysSinceLastLogin", sinceLogin},
         {"DaysSinceLastTransaction", sincePurchase},
         {"AdRevenue", AnalyticsFormats::Amount(_utils->Statistic().AdRevenue)}});
}

// Reads the age of the last login stamp, then replaces the stamp with the current Unix time in
// seconds. With a stamp 50 hours old it returns 2, and the next call counts from now. Without a
// stamp it returns 0 and creates none.
int FirebaseService::TakeDaysSinceLastLogin() {
    constexpr auto key = PlayerProgressData::LastLoginDayKey;
    std::int64_t* lastLogin = _utils->Progress().ActionEventUnixTime.Find(key);
    if (!lastLogin) return 0;
    const int days = _utils->DaysSince(key);
    *lastLogin = (DateTime::UtcNow() - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
    return days;
}

void FirebaseService::ClaclulateMedianIapPrice() {
    SetFirebaseUserProperty("MedianComfortPrice", AnalyticsFormats::DeviceAmount(static_cast<float>(
                                                      Utils::Median(PurchasePrices()))));
}

// One price per purchase, for the median. A full list of recent purchases is used alone; with
// fewer, the counts of the whole history are spread out, so 2 purchases at 0.99 and 1 at 4.99 give
// 0.99, 0.99, 4.99.
List<float> FirebaseService::PurchasePrices() const {
    const InstallationDataModel& installation = _utils->Installation();
    List<float> prices;
    const auto add = [&](const std::string& storeId, int count) {
        const std::optional<float> price = PriceOf(storeId);
        // A product that the economy no longer lists adds no price, rather than a 0 that would
        // pull the median down.
        for (int i = 0; price && i < count; ++i) prices.Add(*price);
    };
    if (installation.LastTenIaps.Count() == RecentPurchases) {
        for (const std::string& storeId : installation.LastTenIaps) add(storeId, 1);
    } else {
        for (const auto& [storeId, count] : installation.IapPurchaseData) add(storeId, count);
    }
    return prices;
}

std::optional<float> FirebaseService::PriceOf(const std::string& storeId) const {
    const auto product = _shopEconomy->IapsEconomy.FirstOrDefault(
        [&](const auto& iap) { return iap->StoreId == storeId; });
    return product ? std::optional(product->Price) : std::nullopt;
}

void FirebaseService::IapItemsServiceOnServiceInitialized() {
    float revenue = 0;
    // Count times current price, summed: 2 at 0.99 and 1 at 4.99 make 6.97. A product without a
    // price adds 0.
    for (const auto& [storeId, count] : _utils->Installation().IapPurchaseData)
        revenue += PriceOf(storeId).value_or(0) * static_cast<float>(count);
    SetFirebaseUserProperty("IApsRevenue", AnalyticsFormats::DeviceAmount(revenue));
    Get::Service<ApiUserAttributesService>()->UpdateUserPropertiesAsync(
        {{"IapRevenue", AnalyticsFormats::Amount(revenue)}});
}

void FirebaseService::OnCloudSignedInChanged(bool status) {
    const std::string playerId = Outside<IGameServices>().PlayerId();
    // Signing out leaves the last "TeamID" in place, and a blank player id never overwrites it.
    if (status && !IsBlank(playerId)) SetFirebaseUserProperty("TeamID", playerId);
}

} // namespace Source
