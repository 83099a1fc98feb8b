// Opens the shop, scrolled to one of its sections.
#pragma once

#include "core/prelude.h"

namespace Source::UIShopLinkUtil {

// `value` is the number of a `ManagerOfferType`.
void OpenShopManager(int value);
// `type` is the number of a `ShopBarType`.
void OpenShopBar(int type);
void OpenShopGems(const std::string& openFrom);

} // namespace Source::UIShopLinkUtil
