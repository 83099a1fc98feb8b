// Tap targets on buildings. Each sits beside a box collider.
#pragma once

#include "core/prelude.h"
#include "core/scene/caching_object.h"
#include "engine/scene/component.h"
#include "presentation/input/clickable_view.h"
#include "ui/model/popup_type.h"

namespace Engine {
class BoxCollider;
}

namespace Source {

class BuildingView;

// Selects the building above it.
class BuildingViewHitbox : public Component, public ICachingObject {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override { CacheFromEditor(); }
    void CacheFromEditor() override;

    Handle<BuildingView> View;
    Handle<BoxCollider> Collider;
};

class OpenPopupHitbox : public Component, public IClickableView {
public:
    void Describe(Fields& fields) override;
    void ProcessClick() override;

private:
    PopupType _popupType = PopupType::ManagementWindow;
    std::string _customTab;
};

} // namespace Source
