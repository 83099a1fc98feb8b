/*
 * Writes consumption and total energy as one text and runs a warning animation once consumption
 * reaches the total. Refresh runs on enabling and when either value changes. It writes the text at
 * once and leaves the animation to UpdateWarning on the next update.
 */
#include "screens/hud/counters/energy_widget.h"

#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/resource_events.h"

namespace Source {

void EnergyWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _text, _warningTweenAnimation);
    fields.Handler("OnShowEnergyBuildingClicked", &EnergyWidget::OnShowEnergyBuildingClicked);
}

void EnergyWidget::OnInit() {
    Get::ViewVars().TotalEnergy.AddListener(this, &EnergyWidget::Refresh, false);
    Get::ViewVars().TotalConsumption.AddListener(this, &EnergyWidget::Refresh, false);
}

void EnergyWidget::Refresh() {
    const ViewCommonVars& vars = Get::ViewVars();
    _text->SetText(Format("{0}/{1}", vars.TotalConsumption.Value(), vars.TotalEnergy.Value()));
    CoroutineHelper::NextUpdate({this, &EnergyWidget::UpdateWarning});
}

void EnergyWidget::UpdateWarning() {
    // Both values are read afresh, so the warning follows what they are by now, not what they were
    // in Refresh.
    const ViewCommonVars& vars = Get::ViewVars();
    // Equality already warns: 10 of 10 restarts the animation, 9 of 10 rewinds it.
    if (vars.TotalConsumption.Value() < vars.TotalEnergy.Value())
        _warningTweenAnimation->Rewind();
    else
        _warningTweenAnimation->Restart();
}

void EnergyWidget::OnShowEnergyBuildingClicked() {
    ViewEventBus::Publish(EventRequestShowEnergyBuilding{});
}

} // namespace Source
