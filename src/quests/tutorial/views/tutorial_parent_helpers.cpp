/*
 * Places a tutorial element over a control in the entry that `_index` picks from a list. Each
 * `Refresh` collects the active entries below `_contentParent`, reparents the element and adjusts
 * its position. An index of 2 needs at least three entries; with fewer the element stays where it
 * was, so `Refresh` has to run again once the list is filled.
 */
#include "quests/tutorial/views/tutorial_parent_helpers.h"

#include "engine/data/codec.h"
#include "merge/views/merge_order_views.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "quests/windows/quest_task_widget.h"
#include "screens/management/building/building_upgrade_widget.h"
#include "screens/windows/locations/location_window_items.h"

namespace Source {

void TutorialListElement::Describe(Fields& fields) {
    // Optional, unlike the content parent: without it `OwnRect` falls back to the rectangle of the
    // node itself.
    fields("_rectTransform", _rectTransform);
    fields.Required("_contentParent", _contentParent);
    fields("_index", _index);
}

void TutorialElementLocationsParentHelper::Refresh() {
    const auto entry = MoveInto(Entries<LocationWindowItemWidget>(), Keep::WorldPose);
    if (!entry) return;
    const RectTransform& action = entry->ActionRectTransform();
    OwnRect().GetNode().SetPosition(action.GetNode().Position());
    OwnRect().SetSize(action.Size());
}

void TutorialElementMergeOrderParentHelper::Describe(Fields& fields) {
    TutorialListElement::Describe(fields);
    fields.Required("_tutorialElement", _tutorialElement);
}

void TutorialElementMergeOrderParentHelper::Refresh() {
    const List<Handle<MergeOrderViewRewarded>> orders = Entries<MergeOrderViewRewarded>();
    if (!orders.HasIndex(Index())) return;
    const Handle<MergeOrderViewRewarded>& order = orders[Index()];
    const Handle<RectTransform>& button = order->CompleteButtonRect;
    if (!button) return;
    // Becomes a sibling of the button, not a child of the entry as with `MoveInto`, so that the
    // button's anchors and anchored position mean the same for both.
    GetNode().SetParent(button->GetNode().Parent(), Keep::LocalPose);
    OwnRect().SetAnchors(button->AnchorMin(), button->AnchorMax());
    OwnRect().SetAnchoredPosition(button->AnchoredPosition());
    // Each refresh replaces the callback, as another order may now stand at this index. The order
    // can also be gone by the time of the tap, hence the check inside.
    _tutorialElement->SetActivationEvent({this, [order] {
                                              if (order) order->OnCompleteClicked();
                                          }});
}

void TutorialElementQuestsParentHelper::Refresh() {
    const auto line = MoveInto(Entries<QuestTaskWidget>());
    if (!line) return;
    const RectTransform& claim = line->ClaimButtonRT();
    // The anchored position is measured from the anchors, so copying one without the other would
    // put the element elsewhere.
    OwnRect().SetAnchors(claim.AnchorMin(), claim.AnchorMax());
    OwnRect().SetAnchoredPosition(claim.AnchoredPosition());
}

void TutorialElementUpgradeParentHelper::Refresh() {
    // Zero puts the element at the origin of the entry, its new parent.
    if (MoveInto(Entries<BuildingUpgradeWidget>())) GetNode().SetLocalPosition({});
}

} // namespace Source
