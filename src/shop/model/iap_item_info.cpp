/*
 * Turns a balance record into a catalogue entry and formats its price for display.
 */
#include "shop/model/iap_item_info.h"

#include "core/services/get.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"

namespace Source {

// The record must not be null. `_item` is declared last, so the record is moved only after its
// price and icon id are read.
IAPItemInfo::IAPItemInfo(Shared<IapEconomyData> item)
    : LocalizePrice(item->Price),
      Icon(IconOf(Get::Settings().IconSettings->ShopIcons, item->StoreId)), _item(std::move(item)) {
}

std::string IAPItemInfo::LocalizePriceWithCurrencyCode() const {
    return Outside<Application>().LocalPrice(ToText(LocalizePrice), CurrencyCode);
}

} // namespace Source
