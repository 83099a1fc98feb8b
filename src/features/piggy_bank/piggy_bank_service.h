// The piggy bank: a share of the coins spent on buildings is saved up in it, up to a capacity, and
// the player may buy it open once it is full enough. The regular locations share one bank, kept in
// the progress; each event location has its own, kept with that location's event data.
#pragma once

#include "core/services/service.h"
#include "features/model/piggy_bank_open_source.h"
#include "world/model/location_type.h"

namespace Source {

class IngameHud;
class LocationEconomy;
class PiggyBankEconomyData;
class PiggyBankSceneView;
class PiggyBankViewOrigin;
class PiggyBankWindow;
class RewardDataEntity;
struct EventCurrencyChanged;
struct EventHidePiggyBank;
struct EventLocationLoaded;
struct EventRegisterPiggyBankScene;
struct EventRequestLocationPurchase;
struct EventShowPiggyBank;
struct PiggyBankModel;

class PiggyBankService : public Service {
public:
    static constexpr std::string_view IapId = "piggy_bank";
    static constexpr std::string_view IapId_event = "piggy_bank_event";
    static constexpr std::string_view PiggyBankShowUser = "PiggyBankShowUser";
    static constexpr std::string_view PiggyBankAvailableKey = "PiggyBankAvailable";
    static constexpr std::string_view PiggyBankLockedKey = "PiggyBankLockedKey";
    static constexpr std::string_view SceneName = "PiggyBank";

    PiggyBankService();

    void Init() override;

    // The bank of that kind of location. An event location that has no saved record gets one that
    // lasts for the run only.
    Shared<PiggyBankModel> GetModel(LocationType type);
    // After a prestige rank-up: the capacity is recounted and the saved coins kept within it.
    void UpdatePiggyAmountAfterPrestige();
    // Empty until the window manager has loaded it.
    Handle<Source::PiggyBankWindow> PiggyBankWindow();
    void SetNotifyPurchaseAvailable(bool value);

    const Shared<PiggyBankViewOrigin>& Origin() const { return _origin; }

private:
    void PrepareBank(const EventLocationLoaded& e);
    void ApplyLocationSettings(const EventLocationLoaded& e);
    void InitPiggyBank(LocationType type);
    void UpdatePiggyBankCapacity();
    void UpdateMaxValue();
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void CheckPurchaseAvailable();
    void WritePurchaseMessage(bool available);
    void CheckForceShowToUser();
    void UpdateIap();
    void ShowPiggyBank(const EventShowPiggyBank& e);
    void HidePiggyBank(const EventHidePiggyBank& e);
    void ClaimReward();
    void OnRequestLocationPurchase(const EventRequestLocationPurchase& e);
    void OnPiggyBankRewarded();
    Routine PayOut(Shared<RewardDataEntity> coins, Shared<RewardDataEntity> additional,
                   bool isEvent);
    static List<Shared<PiggyBankModel>> SavedBanks();
    LocationType BoughtType();
    static bool IsStandingIn(LocationType type);
    static void PayIntoInn(LocationType type, int coins);
    void OnRegisterScene(const EventRegisterPiggyBankScene& e);
    void QueueOpening(PiggyBankOpenSource source, Action<> afterOpening = {});

    void StoreFlag(std::string_view key, bool value);
    bool ReadFlag(std::string_view key) const;
    const PiggyBankEconomyData& Economy();
    static LocationType CurrentType();
    float Fill() const;
    bool IsFull() const;

    Shared<PiggyBankViewOrigin> _origin;
    Shared<LocationEconomy> _locationEconomy;
    Shared<PiggyBankEconomyData> _economy;
    Map<LocationType, Shared<PiggyBankModel>> _unsavedModels;
    float _cashBackPercent = 0;
    PiggyBankOpenSource _openSource = PiggyBankOpenSource::openByUser;
    bool _notified = false;
    bool _isSceneOpen = false;
    bool _isSceneLoading = false;
    bool _isUnlocked = false;
    // Pay-out shows running: the origin still shows the broken bank's coins meanwhile.
    int _payOuts = 0;
    Handle<PiggyBankSceneView> _sceneView;
    Handle<IngameHud> _hud;
    Handle<Source::PiggyBankWindow> _window;
};

} // namespace Source
