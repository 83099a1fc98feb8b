/*
 * Shows the stamps and the claim button from two view variables, StampCards and
 * StampCardAvailable, and keeps no claim state of its own. A click on a stamp or the button
 * publishes a claim request; the outcome comes back through changes of those variables. Either
 * change runs UpdateContent, which refills the stamps, scrolls to the next one due and highlights
 * it if it can be claimed.
 */
#include "shop/daily/stamp_card_window.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/daily/stamp_card_item.h"
#include "shop/model/shop_events.h"
#include "state/model/balance/global_records.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void StampCardWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields("_items", _items);
    HARTHOLD_FIELDS(fields.Required, _claimButton, _claimButtonText, _contentPanel, _scrollRect,
                    _claimSFX);
    fields.Handler("OnClaimReward", &StampCardWindow::OnClaimReward);
}

void StampCardWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    for (const Handle<StampCardItem>& item : _items)
        item->ItemClicked.Add(Showing(), [this] { OnClaimReward(); });
    Get::ViewVars().StampCards.AddListener(
        Showing(), [this](const auto& cards) { UpdateContent(cards); }, true);
    Get::ViewVars().StampCardAvailable.AddListener(
        Showing(), [this](bool isAvailable) { UpdateButton(isAvailable); }, true);
}

void StampCardWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _claimSFX->SetActive(false);
}

void StampCardWindow::UpdateContent(const List<Shared<CardRewardData>>& list) {
    if (list.IsEmpty()) return;
    // The highlight is taken off every item first, even one without a stamp in the list, so that
    // at most one is lit at the end.
    for (int i = 0; i < _items.Count(); i++) {
        _items[i]->SetRewardAvailable(false);
        if (list.HasIndex(i)) _items[i]->Initialize(*list[i]);
    }
    // The last stamp is the fallback for a card that is fully collected; otherwise the first
    // uncollected one is the target.
    Shared<CardRewardData> target = list.Last();
    for (const Shared<CardRewardData>& stamp : list) {
        if (stamp->IsCollected) continue;
        target = stamp;
        break;
    }
    // Items stand in day order, so day 4 is item 3. A day without an item is neither scrolled to
    // nor highlighted.
    const int index = target->Day - 1;
    if (!_items.HasIndex(index)) return;
    SnapTo(*_items[index]->GetNode().GetComponent<RectTransform>());
    if (Get::ViewVars().StampCardAvailable.Value()) _items[index]->SetRewardAvailable(true);
}

void StampCardWindow::SnapTo(const RectTransform& target) {
    // The layout is rebuilt first, because the position is measured from the rects and the stamps
    // may just have been refilled.
    _contentPanel->RebuildLayout();
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        target, *_scrollRect, *_scrollRect->GetNode().GetComponent<RectTransform>(),
        ScrollRectCentering::Top);
    _scrollRect->SetNormalizedPosition(Axis::Vertical, position.y);
}

void StampCardWindow::UpdateButton(bool isAvailable) {
    // The highlight depends on availability too, so the stamps are refilled even when their list
    // has not changed.
    UpdateContent(Get::ViewVars().StampCards.Value());
    _claimButton->SetInteractable(isAvailable);
    if (const Handle<Image> image = _claimButton->GetNode().GetComponent<Image>())
        image->SetGrey(!isAvailable);
    Get::LocalizationUtils().SetLocalizeText(
        _claimButtonText,
        LocalizationPair(isAvailable ? "StampCardClaimButton" : "StampCardClaimedButton",
                         Localization::ESheet::Interface));
}

void StampCardWindow::OnClaimReward() {
    _claimSFX->SetActive(true);
    ViewEventBus::Publish(EventClaimStampCard{});
}

} // namespace Source
