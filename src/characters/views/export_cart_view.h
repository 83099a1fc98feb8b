// The cart of an event location. It backs up to its loading point, is loaded piece by piece, and
// drives off forwards.
#pragma once

#include "characters/views/guest_character_view.h"

namespace Source {

class MapWaypointParam_OverrideRotation;

class ExportCartView : public GuestCharacterView {
public:
    void Describe(Fields& fields) override;
    Vec3 GetWidgetPosition() const override;

private:
    void SubscribeToOrigin() override;
    void UnsubscribeFromOrigin() override;
    void UpdateRotation() override;

    void OnMovingChanged(bool isMoving);
    void OnMovingBackwardChanged(bool isBackward) const;
    void OnEndWaypointChanged(const Handle<MapWaypoint>& waypoint);
    void OnLoadingPointChanged(const Handle<InteractableObjectView>& point);
    void ForgetLoadingPoint();
    void LoadPiece() { SetLoadedCargoChanged(++_loadedCargo); }
    void SetLoadedCargoChanged(int count) const;

    Handle<Animator> _cartAnimator;
    // Seconds.
    float _cargoAppearDuration = 0.5f;
    // In loading order.
    List<Handle<Node>> _cargo;
    Handle<Node> _widgetTarget;

    Handle<MapWaypointParam_OverrideRotation> _overrideRotation;
    Handle<InteractableObjectView> _interactableObjectView;
    EventVariable<bool> _isMovingBackward;
    int _loadedCargo = 0;
};

} // namespace Source
