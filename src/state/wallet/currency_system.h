// The wallet: the loaded location's coins and the player's gems. It never refuses a change and
// never saves; the progress writer copies each announced value into the save.
#pragma once

#include "core/services/service.h"
#include "state/model/events/currency_events.h"
#include "state/model/resource_mechanics_naming.h"

namespace Source {

using Corvane::Domain::CoinsOperationType;

class CurrencySystem : public Service {
public:
    void Init() override;

    float GetCurrency(CurrencyType type) const { return _amounts.GetOr(type); }
    // A price of 0 or less is always affordable.
    bool IsEnoughCurrency(CurrencyType type, float price) const;
    // Charges only when the whole amount is there, so a refused purchase changes nothing.
    bool TryWasteCurrency(CurrencyType type, float price, const std::string& resourceEventType,
                          const List<std::string>& resourceEventItemIds);

    // A loss larger than the balance empties the wallet. One item id is written `{id}`.
    void ModifyCurrency(CurrencyType type, float modifier, const std::string& resourceEventType,
                        const List<std::string>& resourceEventItemIds,
                        CoinsOperationType operation = {}, bool isLazyTrack = false);
    void ModifyCurrencyUntracked(CurrencyType type, float modifier, CoinsOperationType operation,
                                 const std::string& source);
    void SetCurrencyUntracked(CurrencyType type, float value, CoinsOperationType operation,
                              const std::string& source, bool validated, bool ignoreFennowTrack);

    // The same, for a change that the gems ledger knows by `transactionId` (see
    // `EventCurrencyChanged`).
    void ModifyCurrency(CurrencyType type, float modifier, const std::string& resourceEventType,
                        CoinsOperationType operation, const std::string& transactionId,
                        const List<std::string>& resourceEventItemIds = {});

    // Takes `price` gems for what `deliver` gives; false, and nothing done, when they are lacking.
    // The goods and a record of the purchase reach the progress on disk in one write before the
    // gems are taken, under the record's id, which the gems ledger keeps; so a game ended between
    // the two finds the record at the next start, and charges it then, once. Every purchase for
    // gems outside the merge board goes through here.
    bool TryBuyWithGems(float price, const std::string& resourceEventType,
                        const List<std::string>& resourceEventItemIds,
                        const std::function<void()>& deliver);

    // Asks the player first, and calls back only when the gems were paid, as `TryBuyWithGems`
    // pays.
    void AskToSpendHardCurrency(float cost, const std::string& analyticKey,
                                Action<> successCallback,
                                const List<std::string>& resourceEventItemIds);
    // Asks the player the same question, and calls back when they agreed and hold the gems; the
    // callback takes them itself.
    void AskToConfirmHardCurrency(float cost, const std::string& analyticKey, Action<> confirmed);

    // With the requested change, for tracked changes only.
    Signal<CurrencyType, float> CurrencyValueChanged;

private:
    void OnLocationLoaded();
    // Charges the purchases whose goods the progress holds but whose gems were not taken.
    void SettleGemPurchases();
    float FlooredSum(CurrencyType type, float modifier) const;
    void Change(EventCurrencyChanged change);

    Map<CurrencyType, float> _amounts;
};

} // namespace Source
