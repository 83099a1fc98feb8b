/*
 * Shows the prestige offer from an origin that is handed in through SetOrigin, and asks for the
 * prestige window on a click. OnInit announces the button on the view bus, and the origin may come
 * later. Each enable and each new origin redraws everything through UpdateData, the one place that
 * sets what is visible.
 */
#include "features/prestige/prestige_button.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "features/model/prestige_events.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"

namespace Source {

void PrestigeButton::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _root, _buttonAttend, _starsRequireHolder, _starsRequireText,
                    _titleText);
    fields.Optional("_cheatButton", _cheatButton);
}

void PrestigeButton::OnInit() {
    _buttonAttend->Clicked.Add(this, &PrestigeButton::OnClick);
    ViewEventBus::Publish(EventRegisterPrestigeButton{.PrestigeButton = this});
    if (_cheatButton) _cheatButton->GetNode().SetActive(false);
}

void PrestigeButton::OnEnable() { UpdateData(); }

void PrestigeButton::SetOrigin(Shared<PrestigeOrigin> origin) {
    _origin = std::move(origin);
    UpdateData();
}

bool PrestigeButton::IsAvailable() const { return _origin && _origin->IsAvailable; }

void PrestigeButton::UpdateData() {
    // Hidden without an origin, and also at level 0 while prestige is not available; a player who
    // has ranked up before keeps seeing it.
    _root->SetActive(_origin && (_origin->PrestigeLevel > 0 || _origin->IsAvailable));
    if (!_origin) return;
    // The title names the level to be gained, so level 2 shows 3.
    Get::LocalizationUtils().SetLocalizeText(
        _titleText,
        {"LocationsWindow.PrestigeTitle", ESheet::Interface, _origin->PrestigeLevel + 1});
    _starsRequireText->SetText(Format("{0} <sprite=2> {1}",
                                      Lang::Get("LocationsWindow.RequiredStars", ESheet::Interface),
                                      _origin->RequireStars));
    // The button and the star requirement replace each other.
    _buttonAttend->GetNode().SetActive(_origin->IsAvailable);
    _starsRequireHolder->SetActive(!_origin->IsAvailable);
}

void PrestigeButton::OnClick() {
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::PrestigeWindow});
}

} // namespace Source
