#include "merge/views/merge_energy_widget.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_service.h"
#include "state/balance/economy_utils.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

void RequestEnergy() { ViewEventBus::Publish(EventRequestAddMergeEnergy{}); }

} // namespace

std::string ShownMergeEnergy() {
    const auto& energy = Get::Service<MergeEnergyService>();
    if (energy && energy->IsServiceInited()) return ToText(energy->EnergyAmount());
    const auto economy = EconomyUtils::GetEconomy<MergeEconomy>(MergeEnergyWidget::_mergeEventId);
    const std::optional<int> max =
        economy ? MergeConstants::GetInt(*economy, MergeConstants::Economy_EnergyMax)
                : std::nullopt;
    return ToText(max.value_or(0));
}

// With no countdown the store is full; a reward or a refill can lift it above its top, and then
// the line names the top, so that the amount does not read as the store's size.
std::string ShownMergeEnergyTop() {
    const auto& energy = Get::Service<MergeEnergyService>();
    if (energy && energy->IsServiceInited() && energy->EnergyAmount() > energy->MaxEnergy())
        return Format(Lang::Get("MergeEvent.AboveMaxText", ESheet::Merge),
                      ToText(energy->MaxEnergy()));
    return Lang::Get("MergeEvent.FullText", ESheet::Merge);
}

std::string ShownMergeEnergyTimer() {
    const auto& energy = Get::Service<MergeEnergyService>();
    const std::optional<std::string> text = energy ? energy->TimerText() : std::nullopt;
    return text && !text->empty() ? *text : ShownMergeEnergyTop();
}

void MergeEnergyWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _addButton, _energyText, _timerText);
}

void MergeEnergyWidget::OnEnable() {
    _energyText->SetText(ShownMergeEnergy());
    _timerText->SetText(ShownMergeEnergyTimer());
    Subscribe(&MergeEnergyWidget::OnEnergyChanged, true);
    Subscribe(&MergeEnergyWidget::OnTimerChanged, true);
    _addButton->Clicked.Add(this, [] { RequestEnergy(); });
    // At the top the clock sends nothing, so "Full" is written again after a switch of language.
    Lang::OnSuccessSwitch().Add(this, [this] { _timerText->SetText(ShownMergeEnergyTimer()); });
}

void MergeEnergyWidget::OnDisable() {
    UIElement::OnDisable();
    if (_addButton) _addButton->Clicked.RemoveAllOf(this);
    Lang::OnSuccessSwitch().RemoveAllOf(this);
}

void MergeEnergyWidget::OnEnergyChanged(const EventOnEnergyValueChanged& e) {
    _energyText->SetText(ToText(e.CurrentValue));
    // At or above the top the clock stands still and sends nothing, so the line follows here.
    const auto& energy = Get::Service<MergeEnergyService>();
    if (energy && e.CurrentValue >= energy->MaxEnergy()) _timerText->SetText(ShownMergeEnergyTop());
}

// The clock sends the countdown, or its own word at the top, which the player's language replaces.
void MergeEnergyWidget::OnTimerChanged(const EventOnEnergyTimerChanged& e) {
    const bool isFull =
        !e.TimerText || e.TimerText->empty() || *e.TimerText == MergeEnergyService::FullTimerText;
    _timerText->SetText(isFull ? ShownMergeEnergyTop() : *e.TimerText);
}

void MergeEnergyPanel::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _addButton, _energyText, _timerText);
}

void MergeEnergyPanel::SetEnergyText(const std::string& energy, const std::string& timer) {
    _energyText->SetText(energy);
    _timerText->SetText(timer);
}

void MergeEnergyPanel::OnEnable() {
    _addButton->Clicked.Add(this, [] { RequestEnergy(); });
}

void MergeEnergyPanel::OnDisable() {
    if (_addButton) _addButton->Clicked.RemoveAllOf(this);
}

} // namespace Source
