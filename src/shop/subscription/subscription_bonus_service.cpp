/*
 * Turns the store's subscription reports into lasting records and answers which bonuses they
 * bring. A status event is matched to a subscription through the shop's balance, written to or
 * removed from the installation data, and saved. UpdateSubscriptionViewOrigins then rebuilds the
 * shared list of running subscriptions from those records, and the bonus queries read only that
 * list. The balance that supplies the bonuses is fetched when the progress has loaded, so a list
 * built earlier carries none and is rebuilt then.
 */
#include "shop/subscription/subscription_bonus_service.h"

#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/statistics/installation_data_storage_service.h"

namespace Source {
namespace {

// The store reports a product under its custom id when it has one.
std::optional<std::string> SubscriptionSoldAs(const std::string& productId) {
    // Both ids lead to the same product. The empty custom id is left out, since an empty productId
    // would otherwise match products that have none.
    const auto product =
        EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.FirstOrDefault([&](const auto& iap) {
            return iap->StoreId == productId ||
                   (!iap->CustomStoreId.empty() && iap->CustomStoreId == productId);
        });
    // A product that sells no subscription is treated like an unknown one. Of several subscription
    // rewards only the first counts.
    if (!product || product->Reward->SubscriptionRewards.IsEmpty()) return std::nullopt;
    return product->Reward->SubscriptionRewards.First()->Id;
}

} // namespace

void SubscriptionBonusService::PreInit(EventVariable<int>&) {
    _installation = Get::Service<Data::InstallationDataStorageService>();
    Subscribe(&SubscriptionBonusService::OnSubscriptionStatusUpdate);
    Subscribe<EventProgressLoaded>(&SubscriptionBonusService::OnEventProgressLoaded);
}

void SubscriptionBonusService::OnEventProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<SubscriptionsEconomy>();
    UpdateSubscriptionViewOrigins();
}

void SubscriptionBonusService::OnSubscriptionStatusUpdate(
    const Shop::View::EventSubscriptionStatusUpdate& e) {
    const SubscriptionIAPData& status = e.SubscriptionIapData;
    const std::optional<std::string> id = SubscriptionSoldAs(status.IapID);
    if (!id) return Log::Error("The product " + status.IapID + " grants no subscription");

    // Records are kept by the subscription's id, not the product's, so a renewal replaces the old
    // date instead of adding a second record.
    auto& records = _installation->Model()->SubscriptionModel;
    if (status.IsActive) {
        Get::Service<TutorialSystem>()->SetTutorialCompleted(TutorialId);
        // The store's active flag and the clock can disagree. An active status dated an hour ago
        // is still recorded, but marked expired, and the rebuild below leaves it out of the
        // running list.
        const bool isExpired = status.ExpiredDate < DateTime::UtcNow();
        records.Set(*id, Make<SubscriptionModel>(*id, status.ExpiredDate, isExpired));
    } else {
        records.Remove(*id);
    }
    // Rebuilt before the save, because the rebuild may mark other records as expired and those
    // marks then go into the same save.
    UpdateSubscriptionViewOrigins();
    _installation->Save();
}

void SubscriptionBonusService::UpdateSubscriptionViewOrigins() {
    auto& running = Get::ViewVars().SubscriptionViewOrigins;
    // The list is emptied and refilled in place; ForceEvent at the end announces it once it is
    // complete.
    running.Edit().Clear();
    for (const auto& record : _installation->Model()->SubscriptionModel.Values()) {
        // An expired record is marked and kept in the installation data, only missing from the
        // list. The mark is not saved here; that is up to the caller.
        if (record->ExpiredDate < DateTime::UtcNow()) {
            record->IsExpired = true;
            continue;
        }
        running.Edit().Add(Make<SubscriptionViewOrigin>(
            record->Id.value_or(""), record->ExpiredDate, BonusesOf(record->Id.value_or(""))));
    }
    running.ForceEvent();
}

// None before the first progress load, and for a subscription that the balance no longer lists.
List<Shared<SubscriptionBonus>> SubscriptionBonusService::BonusesOf(const std::string& id) const {
    if (!_economy) return {};
    const auto data = _economy->SubscriptionData.FirstOrDefault(
        [&](const auto& other) { return other->Id == id; });
    return data ? data->SubscriptionBonuses : List<Shared<SubscriptionBonus>>();
}

std::optional<float> SubscriptionBonusService::FindBonus(SubscriptionBonusType bonusType,
                                                         const std::string& param) const {
    // The first match wins and bonuses do not add up: with 1.2 in one running subscription and 1.5
    // in the next, the answer is 1.2. The param must be equal, so an empty one does not match a
    // bonus that names an offer.
    for (const auto& subscription : Get::ViewVars().SubscriptionViewOrigins.Value()) {
        for (const auto& bonus : subscription->Bonuses) {
            if (bonus->SubscriptionBonusType == bonusType && bonus->Param == param)
                return bonus->Value;
        }
    }
    return std::nullopt;
}

bool SubscriptionBonusService::IsBonusActive(SubscriptionBonusType bonusType,
                                             const std::string& param) const {
    return FindBonus(bonusType, param).has_value();
}

float SubscriptionBonusService::GetBonusValue(SubscriptionBonusType bonusType,
                                              const std::string& param) const {
    // A factor of 1 leaves an amount unchanged, so callers can multiply without asking first. A
    // running bonus worth exactly 1 looks the same; IsBonusActive tells the two apart.
    return FindBonus(bonusType, param).value_or(1);
}

} // namespace Source
