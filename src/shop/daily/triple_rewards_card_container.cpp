/*
 * Draws the parts of one card into the slots of its picture and follows the card's OpenSteps. Init
 * binds the container to a view origin, and each change of the open steps runs UpdateInfo, which
 * sets up covers, buttons and prices again. A press only publishes the card and part ids; the slot
 * changes once the opened part comes back through OpenSteps.
 */
#include "shop/daily/triple_rewards_card_container.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "state/model/balance/global_records.h"

namespace Source {
namespace {

// The store's localized price wins when an item's store id equals the part id. Otherwise the price
// from the balance is used, written with two decimals: 4.5 is passed on as "4.50".
std::string PriceOf(const TripleRewardsCardPartEconomy& part) {
    for (const Shared<IAPItemInfo>& item : Get::ViewVars().IapItems.Value())
        if (item->StoreId() == part.PartID) return item->LocalizePriceWithCurrencyCode();
    return Outside<Application>().LocalPrice(ToFixed(static_cast<double>(part.Price), 2), "$");
}

void ShowEnabled(Button& button, bool isEnabled) {
    button.SetInteractable(isEnabled);
    if (const Handle<Image> image = button.GetNode().GetComponent<Image>())
        image->SetGrey(!isEnabled);
}

} // namespace

void TripleCardRewardPart::Describe(Fields& fields) {
    fields.Required("Container", Container);
    fields.Required("RVButtonObject", RVButtonObject);
    fields.Required("IAPButtonObject", IAPButtonObject);
    fields.Required("IAPPriceText", IAPPriceText);
    fields.Required("UnlockInfo", UnlockInfo);
}

void TripleRewardsCardContainer::Describe(Fields& fields) { fields("_parts", _parts); }

void TripleRewardsCardContainer::Init(const Shared<TripleRewardsCardViewOrigin>& viewOrigin) {
    // A container can be given another card; without this the former card's steps would still
    // redraw it.
    if (_viewOrigin) _viewOrigin->OpenSteps.RemoveListenersOf(this);
    _viewOrigin = viewOrigin;
    _viewOrigin->OpenSteps.AddListener(this, &TripleRewardsCardContainer::UpdateInfo, true);
}

void TripleRewardsCardContainer::OnDestroy() {
    // The view origin is shared and can outlive this component, so its listener must not stay
    // behind with a dead pointer.
    if (_viewOrigin) _viewOrigin->OpenSteps.RemoveListenersOf(this);
}

void TripleRewardsCardContainer::InitPreviewState() {
    for (const TripleCardRewardPart& slot : _parts) slot.Container->SetActive(false);
}

void TripleRewardsCardContainer::UpdateInfo(const List<std::string>& list) {
    // Stops at the shorter of the two lists; slots beyond the card's parts are left as they are.
    const int count = std::min(_viewOrigin->Parts.Count(), _parts.Count());
    for (int i = 0; i < count; i++) {
        const TripleRewardsCardPartEconomy& part = *_viewOrigin->Parts[i];
        const TripleCardRewardPart& slot = _parts[i];
        const bool isOpen = list.Contains(part.PartID);
        // Free parts open in order, paid ones at any time. With free parts A, B and C and only A
        // open, B's button works, while C's is grey and shows the unlock hint.
        const bool isPreviousOpen = i == 0 || list.Contains(_viewOrigin->Parts[i - 1]->PartID);

        slot.Container->SetActive(!isOpen);
        slot.RVButtonObject->GetNode().SetActive(part.IsFree());
        ShowEnabled(*slot.RVButtonObject, isPreviousOpen);
        slot.IAPButtonObject->GetNode().SetActive(!part.IsFree());
        slot.IAPButtonObject->SetInteractable(true);
        for (const Handle<Button>& button : {slot.RVButtonObject, slot.IAPButtonObject}) {
            // UpdateInfo runs again on every opened part; without the removal one click would
            // publish the action several times.
            button->Clicked.RemoveAllOf(this);
            button->Clicked.Add(this,
                                [this, id = part.PartID] { OnPressButton(_viewOrigin->Id, id); });
        }
        slot.IAPPriceText->SetText(PriceOf(part));
        slot.UnlockInfo->SetActive(part.IsFree() && !isPreviousOpen);
    }
}

void TripleRewardsCardContainer::OnPressButton(const std::string& viewOriginId,
                                               const std::string& partId) {
    ViewEventBus::Publish(EventTripleRewardsCardUseAction{.Id = viewOriginId, .Step = partId});
}

} // namespace Source
