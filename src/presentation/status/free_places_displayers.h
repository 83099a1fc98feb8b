// Labels in the world that count the free rooms, beds or parking places.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/scene/component.h"

namespace Source {

class InfoLineWidget;

class FreePlacesDisplayer : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    // Called from OnEnable once the widget is there. Add listeners to the given Disposables, which
    // OnDisable disposes of.
    virtual void Subscribe(Disposables& listeners) = 0;
    void ShowCount(int count);

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<InfoLineWidget> _widgetTemplate;
    Color _negativeColor{1, 0, 0};
    Color _positiveColor{0, 1, 0};
    // Held from OnEnable to OnDisable and null otherwise, which ShowCount checks.
    Handle<InfoLineWidget> _widget;
    Disposables _listeners;
};

class LocationFreeLivingPlacesDisplayer : public FreePlacesDisplayer {
private:
    void Subscribe(Disposables& listeners) override;
};

// Works out its count itself, as capacity less occupancy, where the other two displayers listen to
// a single variable that holds it.
class WizardryLocationFreeLivingPlacesDisplayer : public FreePlacesDisplayer {
private:
    void Subscribe(Disposables& listeners) override;
    void ShowFreeBeds();
};

class LocationFreeParkingPlacesDisplayer : public FreePlacesDisplayer {
private:
    void Subscribe(Disposables& listeners) override;
};

} // namespace Source
