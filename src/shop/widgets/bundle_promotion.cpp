/*
 * Looks up a store product in the shop economy and shows its localized promotion text, or switches
 * the node off.
 */
#include "shop/widgets/bundle_promotion.h"

#include "engine/widgets/text.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void BundlePromotion::Describe(Fields& fields) { fields.Required("_text", _text); }

void BundlePromotion::SetValue(const std::string& storeId) {
    const auto entry = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.FirstOrDefault(
        [&](const auto& item) { return item->StoreId == storeId; });
    // An unknown product and an empty text are treated alike. The same node is switched on again
    // when a later product has a promotion.
    const bool hasPromotion = entry && !entry->PromotionText.empty();
    GetNode().SetActive(hasPromotion);
    if (hasPromotion)
        Get::LocalizationUtils().SetLocalizeText(_text, {entry->PromotionText, ESheet::Bundles});
}

} // namespace Source
