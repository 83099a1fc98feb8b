#include "shop/bundles/bundle_view_container.h"

#include "core/events/buses.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/widgets/currency_reward_display_widget.h"
#include "ui/elements/ui_element.h"

namespace Source {

void BundleViewContainer::Describe(Fields& fields) {
    fields.Required("_icons", _icons);
    fields.Required("_rewards", _rewards);
    fields.Required("_prices", _prices);
    fields.Required("_buttons", _buttons);
}

void BundleViewContainer::SetData(const BundleCollection& pairs) {
    _data = pairs;
    // A view may be filled before it has woken: its lines must not close themselves afterwards.
    for (const auto& element : GetNode().GetComponentsBelow<UIElement>(Inactive::Include))
        element->Init();
    for (int slot = 0; slot < _buttons.Count(); ++slot) {
        const bool isUsed = slot < pairs.Count();
        _buttons[slot]->GetNode().Parent()->SetActive(isUsed);
        if (!isUsed) continue;
        const BundlePair& pair = pairs[slot];
        // A bundle without a picture of its own keeps the view's.
        if (const Sprite icon =
                IconOf(Get::Settings().IconSettings->ShopIcons, pair.Entry->StoreId))
            _icons[slot]->SetSprite(icon);
        const Shared<RewardDataEntity> first = pair.Entry->Reward->FirstOrNone();
        _rewards[slot]->Set(first ? first->GetRewardType() : RewardType::Pet,
                            first ? first->Amount() : 0);
        const Shared<IAPItemInfo> item =
            Get::ViewVars().IapItems.Value().FirstOrDefault([&](const Shared<IAPItemInfo>& each) {
                return each->StoreId() == pair.Entry->StoreId;
            });
        _prices[slot]->SetText(item ? item->LocalizePriceWithCurrencyCode()
                                    : ToText(pair.Entry->Price));
        _buttons[slot]->Clicked.Clear();
        _buttons[slot]->Clicked.Add(this, [this, slot] { Buy(slot); });
    }
}

void BundleViewContainer::Buy(int slot) {
    if (slot >= _data.Count()) return;
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = _data[slot].Entry->StoreId});
}

} // namespace Source
