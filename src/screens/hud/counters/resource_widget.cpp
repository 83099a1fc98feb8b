/*
 * Shows the stored amounts of resources, and lays out the panel that holds their counters. A
 * ResourceWidget reads its amount on enabling and then follows change events: a rise runs through
 * CountUp, other changes are written at once, and both end in SetText. CurrencyPanelWidget decides
 * which counters are active by looking up each one's resource in the settings.
 */
#include "screens/hud/counters/resource_widget.h"

#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "state/wallet/resource_system.h"

namespace Source {
namespace {

// A resource that is listed for several kinds of location counts only for the first.
bool IsResourceOf(ResourceType resource, LocationType locationType) {
    const LocationResourcePair* pair = Get::Settings().EventSettings->LocationResources.Find(
        [&](const LocationResourcePair& candidate) { return candidate.ResourceType == resource; });
    // A resource without a pair in the settings belongs to no location type, so its counter stays
    // hidden.
    return pair && pair->LocationType == locationType;
}

} // namespace

void ValueCompleteParticles::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _particleSystems, _targetValue);
}

// Counts how many whole targets fit in each amount and plays when that count grows. With a target
// of 100, going from 95 to 105 moves it from 0 to 1 and plays; 105 to 195 stays at 1 and does not.
// A jump over several multiples still plays once.
void ValueCompleteParticles::ActivateObjects(float oldValue, float toValue) const {
    // Zero is the default target; it turns the effects off and must not reach the divisions below.
    if (_targetValue == 0) return;
    if (ToInt(oldValue / _targetValue) >= ToInt(toValue / _targetValue)) return;
    for (const Handle<ParticleSystem>& particles : _particleSystems) particles->Play();
}

void ResourceWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, ResourceType, _withCap);
    fields.Required("_amountText", _amountText);
    HARTHOLD_FIELDS(fields, _requestBuildingType, _valueCompleteParticles);
    fields.Handler("OnShowResourceBuildingClicked", &ResourceWidget::OnShowResourceBuildingClicked);
}

void ResourceWidget::OnEnable() {
    SetValue(Get::Service<ResourceSystem>()->GetResource(ResourceType));
    Subscribe(&ResourceWidget::OnResourceChanged, true);
    Subscribe(&ResourceWidget::OnCapacityChanged, true);
}

void ResourceWidget::OnResourceChanged(const EventResourceChanged& e) {
    if (e.Type != ResourceType) return;
    if (e.Value > e.PreviousValue)
        AnimateValue(e.PreviousValue, e.Value, CountUp::UsualDuration);
    else
        SetValue(e.Value);
}

void ResourceWidget::OnCapacityChanged(const EventResourceCapacityChanged& e) {
    if (e.Type == ResourceType) SetText(ToInt(e.Value), ToInt(e.MaxValue));
}

void ResourceWidget::SetValue(float value) {
    _countUp.Finish();
    PrintWithCapacity(ToInt(value));
}

void ResourceWidget::SetText(int value, int maxValue) {
    std::string text = StringUtils::GetNumberWithCommas(value);
    if (_withCap) text += "/" + StringUtils::GetNumberWithCommas(maxValue);
    _amountText->SetText(std::move(text));
}

void ResourceWidget::AnimateValue(float from, float to, float duration) {
    // The effects start together with the run, not when the printed number reaches the multiple.
    _valueCompleteParticles.ActivateObjects(from, to);
    _countUp.Start(from, to, duration, {this, &ResourceWidget::PrintWithCapacity});
}

void ResourceWidget::PrintWithCapacity(int value) {
    // The capacity is read at each print, so a change during a run shows with the next number.
    SetText(value, ToInt(Get::Service<ResourceSystem>()->GetResourceCapacity(ResourceType)));
}

void ResourceWidget::OnShowResourceBuildingClicked() {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.Values().FirstOrDefault(
        [&](const Handle<BuildingView>& candidate) {
            // Views without an origin are passed over. The first match is selected, and without a
            // match the click does nothing.
            return candidate->Origin() &&
                   candidate->Origin()->GetBuildingViewType() == _requestBuildingType;
        });
    if (view) ViewEventBus::Publish(EventBuildingViewSelection{.View = view});
}

void CurrencyPanelWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields("_resourceWidgets", _resourceWidgets);
    fields.Required("_contentRectTransform", _contentRectTransform);
}

void CurrencyPanelWidget::UpdateForCurrentLocation() {
    UpdatePanelForLocation(Get::ViewVars().CurrentLocationType);
}

void CurrencyPanelWidget::UpdatePanelForLocation(LocationType locationType) {
    const LocationType current = Get::ViewVars().CurrentLocationType;
    for (const Handle<ResourceWidget>& widget : _resourceWidgets)
        SetActiveSafe(widget, IsResourceOf(widget->ResourceType, current));

    const bool hasResources = _resourceWidgets.Any([&](const Handle<ResourceWidget>& widget) {
        return IsResourceOf(widget->ResourceType, locationType);
    });
    // One matching counter is enough for the top anchor; with none, the panel goes to the top
    // left.
    _contentRectTransform->SetAnchor(hasResources ? Anchor::Top : Anchor::TopLeft);
    // Zeroing the position leaves no offset from the former anchor.
    _contentRectTransform->SetAnchoredPosition({});
}

} // namespace Source
