// The HUD's buttons of the video offers and of the pinata: each shows while its offer stands.
#pragma once

#include "core/observables/event_variable.h"
#include "ui/elements/ui_element.h"

namespace Source {

class OfferButtonsGroup : public UIElement {
public:
    void Describe(Fields& fields) override;

    Handle<UIElement> RichGuyButton, SkipNightButton, SpawnGuestsButton, CleanRoomsButton,
        PinataButton, EggButton, ImportResourceButton, SpawnCartsButton;

protected:
    void OnInit() override;
    void OnDestroy() override;

private:
    static void Follow(const Handle<UIElement>& button, bool isShown);
    List<EventVariable<bool>*> FollowedValues() const;
};

} // namespace Source
