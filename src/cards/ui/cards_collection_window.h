// Every card, grouped by rarity, with category toggles, a way to the card chests of the shop and
// the ordering view, which lists only the cards whose shards can still be bought with Piastres.
// Below the cards come the special cards the player owns. Its argument is a
// `CardsCollectionWindowArgs`.
#pragma once

#include "cards/model/card_category.h"
#include "core/pools/ui_pool.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
class Toggle;
} // namespace Engine

namespace Source {

class CardItemWidget;
class SpecialCardItemWidget;

// One section of the window: the cards of one rarity, or "Cards" for the special cards.
struct CollectionHolders {
    void Describe(Fields& fields);

    std::string HolderId;
    Handle<Node> Title;
    Handle<Node> Holder;
};

class CardsCollectionWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::CardsCollectionWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    void HandleCloseButton() override;

    void ApplyFilter(CardCategory category, bool selected);
    static CardTypeGroup GetCardGroup(CardCategory category);
    static CardCategory GetCardCategory(CardTypeGroup group);

    CardCategory SelectedCategory() const { return _selectedCategory; }
    CardCollectionWindowState ViewState() const { return _args.State; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void Build();
    void ReturnWidgets();
    Handle<Node> FindHolder(const std::string& id, const Handle<Node>& widget);
    void OnGetCards();
    void OnOrdering();

    Handle<Text> _titleText;
    Handle<CardItemWidget> _cardTemplate;
    Handle<SpecialCardItemWidget> _specialCardTemplate;
    List<CollectionHolders> _holders;
    Handle<Node> _fullyOrderedText, _selectHint, _defaultButtons, _poolRoot;
    Handle<Button> _getCardsButton, _orderingButton;
    List<Handle<Node>> _orderingObjects;
    List<Handle<Toggle>> _toggles;

    CardsCollectionWindowArgs _args;
    CardCategory _selectedCategory = CardCategory::All;
    CardTypeGroup _selectedGroup = CardTypeGroup::Generic;
    bool _hasPools = false;
    UIPool<CardItemWidget> _cardPool;
    UIPool<SpecialCardItemWidget> _specialPool;
};

} // namespace Source
