/*
 * Shows the cards of _args, sorted and grouped into holders by rarity. Showing the window,
 * choosing a category, entering the ordering state and leaving it all end in Build, which redraws
 * the whole list from _args and the selected category. Build first returns the widgets to their
 * pools, then filters the cards, brings the toggles in line with what is left, and places a widget
 * for each card that passes. Widgets travel between the holders and _poolRoot, and a holder's
 * visibility is decided last, from the children it ended up with.
 */
#include "cards/ui/cards_collection_window.h"

#include "cards/card.h"
#include "cards/ui/card_item_widget.h"
#include "cards/ui/special_card_item_widget.h"
#include "core/utilities/ui_shop_link_util.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "shop/model/shop_bar_type.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

// Asks for each child's own flag, so the answer does not depend on whether the container itself is
// hidden, as a holder may be after the previous Build.
bool HasShownChild(const Node& container) {
    for (const Handle<Node>& child : container.Children())
        if (child->IsActiveSelf()) return true;
    return false;
}

} // namespace

void CollectionHolders::Describe(Fields& fields) {
    fields("HolderId", HolderId);
    HARTHOLD_FIELDS(fields.Required, Title, Holder);
}

void CardsCollectionWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _titleText, _cardTemplate, _specialCardTemplate);
    fields("_holders", _holders);
    HARTHOLD_FIELDS(fields.Required, _fullyOrderedText, _selectHint, _defaultButtons, _poolRoot,
                    _getCardsButton, _orderingButton);
    HARTHOLD_FIELDS(fields, _orderingObjects, _toggles);
}

CardTypeGroup CardsCollectionWindow::GetCardGroup(CardCategory category) {
    switch (category) {
    case CardCategory::Pets: return CardTypeGroup::Pet;
    case CardCategory::Visitors: return CardTypeGroup::Visitor;
    case CardCategory::Supervisors: return CardTypeGroup::Supervisor;
    // Items and All both land here. For All the group has no effect, because Build tests the
    // category before it compares groups.
    default: return CardTypeGroup::Generic;
    }
}

CardCategory CardsCollectionWindow::GetCardCategory(CardTypeGroup group) {
    switch (group) {
    case CardTypeGroup::Pet: return CardCategory::Pets;
    case CardTypeGroup::Generic: return CardCategory::Items;
    case CardTypeGroup::Visitor: return CardCategory::Visitors;
    case CardTypeGroup::Supervisor: return CardCategory::Supervisors;
    // A group without a category of its own counts as All, so its cards appear only in the
    // unfiltered list.
    default: return CardCategory::All;
    }
}

void CardsCollectionWindow::MapButtonClickCallbacks() {
    MapButton(_getCardsButton, {this, &CardsCollectionWindow::OnGetCards});
    MapButton(_orderingButton, {this, &CardsCollectionWindow::OnOrdering});
}

void CardsCollectionWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _args = args.Or<CardsCollectionWindowArgs>({});
    // The pools are made at the first showing and kept, so later showings reuse their widgets.
    if (!_hasPools) {
        _cardPool = {_poolRoot, _cardTemplate};
        _specialPool = {_poolRoot, _specialCardTemplate};
        _hasPools = true;
    }
    for (int i = 0; i < _toggles.Count(); ++i) {
        // The index of a toggle is its category's value, so the order of _toggles has to match the
        // enum.
        const auto category = static_cast<CardCategory>(i);
        // Set silently, since Build runs once below for all of them. The category chosen in an
        // earlier showing is still selected.
        _toggles[i]->SetOnWithoutNotify(category == _selectedCategory);
        _toggles[i]->ValueChanged.Add(Showing(),
                                      [this, category](bool isOn) { ApplyFilter(category, isOn); });
    }
    Build();
    for (const Handle<Node>& shown : _orderingObjects) shown->SetActive(_args.IsOrderingAvailable);
}

void CardsCollectionWindow::OnHide() {
    AbstractPopupBase::OnHide();
    UINotificationService::SetNotificationStatus(UINotificationType::PetCardUnlocked, false);
}

void CardsCollectionWindow::HandleCloseButton() {
    // Outside the default state the close button goes back to the default list, and only a second
    // press hides the window.
    if (_args.State == CardCollectionWindowState::Default) return Hide();
    _args.State = CardCollectionWindowState::Default;
    Build();
}

void CardsCollectionWindow::ApplyFilter(CardCategory category, bool selected) {
    // Changing category can turn one toggle off and another on. Only the one going on counts,
    // which avoids a second Build for the same choice.
    if (!selected) return;
    _selectedCategory = category;
    _selectedGroup = GetCardGroup(category);
    Build();
}

void CardsCollectionWindow::OnGetCards() {
    // Hides the window when it is in the default state, before the shop opens.
    HandleCloseButton();
    UIShopLinkUtil::OpenShopBar(static_cast<int>(ShopBarType::Chest));
}

void CardsCollectionWindow::OnOrdering() {
    _args.State = CardCollectionWindowState::Ordering;
    Build();
}

// The pool leaves a widget where it was; the pool's own root keeps the idle ones out of sight.
void CardsCollectionWindow::ReturnWidgets() {
    _cardPool.PutAll();
    _specialPool.PutAll();
    for (const Handle<Node>& node : _poolRoot->Children()) node->SetActive(false);
    // Widgets put back in the pool still hang under their holders. The inactive ones are moved to
    // the pool's root; an active child stays and still counts for HasShownChild.
    for (const CollectionHolders& holder : _holders) {
        for (const Handle<Node>& child : holder.Holder->Children())
            if (!child->IsActiveSelf()) child->SetParent(_poolRoot);
    }
}

// Besides finding the holder, this moves the widget into it and resets its scale, which the change
// of parent may have altered. An unknown id is logged, and the widget keeps its parent.
Handle<Node> CardsCollectionWindow::FindHolder(const std::string& id, const Handle<Node>& widget) {
    const CollectionHolders* holder =
        _holders.Find([&](const CollectionHolders& entry) { return entry.HolderId == id; });
    if (!holder) {
        Log::Error("Don't have holders for this type of card");
        return nullptr;
    }
    widget->SetParent(holder->Holder);
    widget->SetLocalScale(Vec3{1, 1, 1});
    return holder->Holder;
}

void CardsCollectionWindow::Build() {
    const bool isDefault = _args.State == CardCollectionWindowState::Default;
    // Bound, so that the template's own title cannot overwrite it when the window first shows.
    Get::LocalizationUtils().SetLocalizeText(
        _titleText,
        LocalizationPair(isDefault ? "PetCardsWindow.Title" : "PetCardsWindow.OrderTitle",
                         ESheet::Interface));
    _defaultButtons->SetActive(isDefault);
    // Before any widget is taken, so that those of the last list can be reused and do not mix with
    // the new ones.
    ReturnWidgets();

    List<Shared<Card>> cards;
    const bool isOrdering = _args.State == CardCollectionWindowState::Ordering;
    for (const Shared<Card>& card : _args.Pets) {
        const CardViewOrigin& origin = *card->GetPetViewOrigin();
        // A card without a price, or with a CardsToMax of 0, cannot be ordered and is left out of
        // the ordering list.
        if (isOrdering && (origin.OrderPrice <= 0 || origin.CardsToMax == 0)) continue;
        cards.Add(card);
    }

    // Taken from the filtered cards, so a category whose cards all dropped out of the ordering
    // list loses its toggle as well. All is there from the start, even for an empty list.
    List<CardCategory> present{CardCategory::All};
    for (const Shared<Card>& card : cards) {
        const CardCategory category = GetCardCategory(card->CardTypeGroup());
        if (!present.Contains(category)) present.Add(category);
    }
    for (int i = 0; i < _toggles.Count(); ++i)
        _toggles[i]->GetNode().SetActive(present.Contains(static_cast<CardCategory>(i)));
    // The selected category may have just vanished. With Pets selected and only Visitors left to
    // order, the Pets toggle goes off, the first one goes on and the filter falls back to All. The
    // toggles are set silently, because a notification would reach ApplyFilter and start another
    // Build inside this one.
    if (!present.Contains(_selectedCategory)) {
        const int selected = static_cast<int>(_selectedCategory);
        if (_toggles.HasIndex(selected)) _toggles[selected]->SetOnWithoutNotify(false);
        if (!_toggles.IsEmpty()) _toggles.First()->SetOnWithoutNotify(true);
        _selectedCategory = CardCategory::All;
        _selectedGroup = GetCardGroup(CardCategory::All);
    }

    // Sorted before the widgets are placed, since they join their holders in this order.
    cards.SortBy([](const Shared<Card>& card) { return card->GetSortingOrder(); });
    for (const Shared<Card>& card : cards) {
        if (_selectedCategory != CardCategory::All && card->CardTypeGroup() != _selectedGroup)
            continue;
        const Handle<CardItemWidget> widget = _cardPool.Get();
        // ReturnWidgets left the pooled widgets inactive, and HasShownChild counts active ones
        // only.
        widget->GetNode().SetActive(true);
        widget->SetOrigin(card->GetPetViewOrigin(), _args.State, false);
        // The holder ids have to equal the names of the rarities, apart from the one used for
        // special cards below.
        FindHolder(NameOf(card->RarityType()), &widget->GetNode());
    }
    if (isDefault) {
        // Special cards skip the category filter, so they appear under whichever category is
        // selected.
        for (const std::string& id : _args.SpecialCards) {
            const Handle<SpecialCardItemWidget> widget = _specialPool.Get();
            widget->GetNode().SetActive(true);
            widget->SetOrigin(id);
            FindHolder("Cards", &widget->GetNode());
        }
    }

    bool anyShown = false;
    // Runs after all widgets are placed. A holder without a shown child is hidden along with its
    // title.
    for (const CollectionHolders& holder : _holders) {
        const bool isShown = HasShownChild(*holder.Holder);
        holder.Title->SetActive(isShown);
        holder.Holder->SetActive(isShown);
        anyShown = anyShown || isShown;
    }
    // In the ordering state exactly one of the two texts shows: this one when nothing is left in
    // view, the hint otherwise. In the other states both stay hidden.
    _fullyOrderedText->SetActive(isOrdering && !anyShown);
    _selectHint->SetActive(isOrdering && anyShown);
}

} // namespace Source
