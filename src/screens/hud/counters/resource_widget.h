// The counters of the goods that event locations make and store.
#pragma once

#include "presentation/model/building_view_origin.h"
#include "screens/hud/counters/count_up.h"
#include "state/model/currency_type.h"
#include "ui/elements/ui_element.h"
#include "world/model/location_type.h"

namespace Engine {
class ParticleSystem;
class Text;
} // namespace Engine

namespace Source {

struct EventResourceCapacityChanged;
struct EventResourceChanged;

// Effects for each time that a rising amount passes a multiple of the target value.
class ValueCompleteParticles {
public:
    void Describe(Fields& fields);
    void ActivateObjects(float oldValue, float toValue) const;

private:
    List<Handle<ParticleSystem>> _particleSystems;
    float _targetValue = 0;
};

class ResourceWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetValue(float value);
    void SetText(int value, int maxValue);
    void AnimateValue(float from, float to, float duration);
    void OnShowResourceBuildingClicked();

    Source::ResourceType ResourceType{};

private:
    void OnEnable() override;
    void OnResourceChanged(const EventResourceChanged& e);
    void OnCapacityChanged(const EventResourceCapacityChanged& e);
    void PrintWithCapacity(int value);

    bool _withCap = true;
    Handle<Text> _amountText;
    BuildingViewType _requestBuildingType = BuildingViewType::Storage;
    ValueCompleteParticles _valueCompleteParticles;
    CountUp _countUp;
};

// Shows only the counters of the goods that belong to the kind of location.
class CurrencyPanelWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void UpdatePanelForLocation(LocationType locationType);

private:
    void OnInit() override { UpdateForCurrentLocation(); }
    void OnEnable() override { UpdateForCurrentLocation(); }
    void UpdateForCurrentLocation();

    List<Handle<ResourceWidget>> _resourceWidgets;
    Handle<RectTransform> _contentRectTransform;
};

} // namespace Source
