// Settles what the loaded location earned and spent while the player was away, and reports it in
// the offline income window.
#pragma once

#include "core/services/service.h"
#include "state/model/currency_type.h"
#include "state/model/service_type_resign_info.h"
#include "ui/model/popup_type.h"
#include "world/model/location_type.h"

#include <array>
#include <functional>
#include <optional>

namespace Source {

struct EventLocationLoaded;
struct FishingPostEventCalculationData;
struct LocationModel;
class OfflineIncomeWindow;

class OfflineIncomeSystem : public Service {
public:
    void Init() override;
    void OnApplicationFocus(bool isFocused) override;
    void OnApplicationPause(bool isPaused) override;

    // From a payout until an offer has multiplied it.
    bool IsBonusMultiplierAvailable() const { return _isBonusMultiplierAvailable; }
    void ConsumeBonusMultiplier();
    // Of the last payout, before spending.
    float CurrentReceivedIncome() const { return _currentReceivedIncome; }

    // The player has just bought the manager who lengthens the offline window: pays the time beyond
    // the default window at the rate of the income that was shown.
    void CompensateAfterIap(float income, float time);

    // An event location that ended while the player was away keeps counting its event's progress
    // from its last stamp up to `eventEndTime`, within the offline window. No coins are paid.
    void CheckOfflineBonusForCloseEvent(int eventEndTime, LocationModel& location);
    // The event points that the fishing or wizardry location earns in a real hour while the player
    // is away, from the figures its last estimate saved: what the credit above counts. None for
    // another kind, or before the location has saved its figures.
    std::optional<float> EventPointsPerHourAway(const LocationModel& location) const;

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnReturn();
    void CopyVipCampaignTime();
    // `time` is in real seconds.
    void ProduceOfflineIncome(float time);
    void PayRegular(float time);
    float RegularIncome(float hours) const;
    // Also lands the fish, drops the rare ones and leaves the bread that the absence did not use.
    void PayFishing(float time);
    void PayWizardry(float time);
    void CreditSales(LocationModel& location, float hours, ResourceType type,
                     const std::array<std::string_view, 3>& keys);
    void CreditFishing(LocationModel& location, float hours);
    void CreditWizardry(LocationModel& location, float hours);
    // The brewery and the chocolate kitchen also sell their product while the player is away.
    void PaySales(float time, ResourceType product, PopupType window);
    // The coins before a payout, and the hours of the absence that it pays.
    struct Absence {
        float Coins = 0;
        float Hours = 0;
        float GameHours = 0;
    };
    struct Settlement {
        float Spending = 0;
        float Result = 0;
    };
    // Opens the multiplier offer, and bounds the absence by the location's offline window.
    Absence BeginPayout(float time);
    // What an event location brings in: `earned`, its rate over the absence, with the hours of the
    // VIP campaign, the manager's double profit and the cards' offline bonuses.
    float EventIncome(float earned, float hours, LocationType kind) const;
    // Pays the income less what the absence spent (never more than the player had with the
    // income), stamps the payout and announces it.
    Settlement Settle(const Absence& absence, float income);
    // Opens the report of the absence once the screen is free, and fills it then.
    void OpenReport(PopupType type, std::function<void(OfflineIncomeWindow&)> fill);
    // The report of an event location, which also shows `amount` of its product.
    void OpenEventReport(PopupType type, int amount, float income, const Settlement& paid,
                         float time, const ResignLookup& resignations);
    // Moves the save's stamps to now, so that the absence is never paid twice.
    void StampPayout();

    bool _isBonusMultiplierAvailable = false;
    float _currentReceivedIncome = 0;
    // Copied on return, before the campaign's own timer takes off the time away.
    float _vipCampaignTimeToConsume = 0;
};

} // namespace Source
