/*
 * Ties each button to whatever tells that its offer stands: six flags among the view variables,
 * the egg's view, and three events for the rich guy. OnInit adds the listeners and OnDestroy takes
 * them off the variables again. FollowedValues names the same six flags that OnInit follows, so a
 * flag added to one has to be added to the other.
 */
#include "shop/ad_offers/offer_buttons_group.h"

#include "characters/model/character_events.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void OfferButtonsGroup::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, RichGuyButton, SkipNightButton, SpawnGuestsButton, CleanRoomsButton,
                    PinataButton, EggButton, ImportResourceButton, SpawnCartsButton);
}

void OfferButtonsGroup::Follow(const Handle<UIElement>& button, bool isShown) {
    // The buttons are not required fields, so a layout may lack some of them.
    if (button) button->Toggle(isShown);
}

List<EventVariable<bool>*> OfferButtonsGroup::FollowedValues() const {
    ViewCommonVars& vars = Get::ViewVars();
    return {&vars.SkipNightOfferAvailable,      &vars.SpawnGuestsOfferAvailable,
            &vars.CleanRoomsOfferAvailable,     &vars.IsPinataAvailable,
            &vars.ImportResourceOfferAvailable, &vars.SpawnGuestsOfferAvailable_EventCarts};
}

void OfferButtonsGroup::OnInit() {
    UIElement::OnInit();
    ViewCommonVars& vars = Get::ViewVars();
    const auto follow = [this](EventVariable<bool>& value, Handle<UIElement> button) {
        // The handle is captured by value, since the parameter is gone by the time the listener
        // runs.
        value.AddListener(this, [button](bool isShown) { Follow(button, isShown); }, true);
    };
    follow(vars.SkipNightOfferAvailable, SkipNightButton);
    follow(vars.SpawnGuestsOfferAvailable, SpawnGuestsButton);
    follow(vars.CleanRoomsOfferAvailable, CleanRoomsButton);
    follow(vars.IsPinataAvailable, PinataButton);
    follow(vars.ImportResourceOfferAvailable, ImportResourceButton);
    follow(vars.SpawnGuestsOfferAvailable_EventCarts, SpawnCartsButton);
    // The egg has a view instead of a flag, and its button shows while that view exists. It does
    // not fit into FollowedValues, so OnDestroy removes this listener separately.
    vars.EggView.AddListener(
        this, [this](const auto& egg) { Follow(EggButton, static_cast<bool>(egg)); }, true);
    // No variable is followed for the rich guy, so his button starts hidden and changes only with
    // the events below.
    Follow(RichGuyButton, false);
    Subscribe<EventRichGuyCharacterGotToTarget>(
        [this](const auto&) { Follow(RichGuyButton, true); }, false);
    Subscribe<EventRichGuyCharacterStoppedOffering>(
        [this](const auto&) { Follow(RichGuyButton, false); }, false);
    SubscribeOnView<EventRichGuySkippedByUser>(
        [this](const auto&) { Follow(RichGuyButton, false); }, false);
}

void OfferButtonsGroup::OnDestroy() {
    // The listeners hold a pointer to this element and must be gone before it is.
    for (EventVariable<bool>* value : FollowedValues()) value->RemoveListenersOf(this);
    Get::ViewVars().EggView.RemoveListenersOf(this);
    UIElement::OnDestroy();
}

} // namespace Source
