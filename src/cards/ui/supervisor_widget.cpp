/*
 * Draws one supervisor card and reports presses of its assign and unassign buttons. Set stores the
 * supervisor and fills in the widget, and the state decides which button, name and tavern details
 * appear. A press goes through Raise, which sends the stored supervisor's card to the signal's
 * listeners and changes nothing itself.
 */
#include "cards/ui/supervisor_widget.h"

#include "cards/card.h"
#include "cards/model/card_save_records.h"
#include "cards/ui/card_item_widget.h"
#include "core/scene/engine_object_extensions.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/location_info.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/localization_pair.h"
#include "world/locations/locations_cache_system.h"

namespace Source {

void SupervisorWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _card, _name, _title, _bonusDescription);
    // A template may leave out either button, hence the null checks wherever the two are used.
    fields.Optional("_assignButton", _assignButton);
    fields.Optional("_unassignButton", _unassignButton);
    HARTHOLD_FIELDS(fields.Required, _tavernIcon, _tavernName);
}

void SupervisorWidget::Set(const Shared<SupervisorViewOrigin>& supervisor,
                           SupervisorWidgetState state) {
    _supervisor = supervisor;
    // Without a supervisor or a card nothing is redrawn.
    if (!_supervisor || !_supervisor->Card) return;
    const Card& card = *_supervisor->Card;
    const CardViewOrigin& origin = *card.GetPetViewOrigin();
    _card->SetOrigin(card.GetPetViewOrigin(), CardCollectionWindowState::Supervisor, false);

    if (_assignButton) _assignButton->GetNode().SetActive(state == SupervisorWidgetState::Slim);
    if (_unassignButton) _unassignButton->GetNode().SetActive(state == SupervisorWidgetState::Full);

    // Emptied rather than left alone in the other states, since a reused widget still holds its
    // last supervisor's name.
    _name->SetText(state == SupervisorWidgetState::Slim ? origin.CardName.Localized() : "");
    Get::LocalizationUtils().SetLocalizeText(_title, origin.CardTitle);
    _bonusDescription->SetText(
        card.CardBonus.Value() ? card.CardBonus.Value()->GetBonusDescription() : "");

    const Shared<SupervisorAssignation>& assignation = _supervisor->Assignation;
    const bool full = state == SupervisorWidgetState::Full;
    _tavernName->GetNode().SetActive(full);
    // The location id becomes a key on the Locations sheet: "Harbor" would look up "Harbor.Name".
    // Without an assignation the text is empty.
    _tavernName->SetText(full && assignation ? LocalizationPair(assignation->LocationId + ".Name",
                                                                Localization::ESheet::Locations)
                                                   .Localized()
                                             : "");
    // Big hides the emblem even for a supervisor who serves somewhere, and without an assignation
    // no state shows it.
    const bool showIcon = assignation && state != SupervisorWidgetState::Big;
    _tavernIcon->GetNode().SetActive(showIcon);
    if (showIcon) {
        if (const auto location =
                Get::Service<LocationsCacheSystem>()->GetData(assignation->LocationId))
            _tavernIcon->SetSprite(location->GetLocationEmblem());
    }
}

void SupervisorWidget::OnEnable() {
    UIElement::OnEnable();
    if (_assignButton) _assignButton->Clicked.Add(this, &SupervisorWidget::OnAssign);
    if (_unassignButton) _unassignButton->Clicked.Add(this, &SupervisorWidget::OnUnassign);
}

void SupervisorWidget::OnDisable() {
    if (_assignButton) _assignButton->Clicked.RemoveAllOf(this);
    if (_unassignButton) _unassignButton->Clicked.RemoveAllOf(this);
    UIElement::OnDisable();
}

void SupervisorWidget::Raise(bool isAssigned) {
    if (_supervisor) OnSupervisorAssignationChanged(_supervisor->Card, isAssigned);
}

void SupervisorWidget::PoolReset() {
    UIElement::PoolReset();
    // Otherwise a widget taken from the pool again would still call the listeners of its last use.
    RemoveAllListeners();
}

} // namespace Source
