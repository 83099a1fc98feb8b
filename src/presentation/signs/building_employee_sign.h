// The tappable signs that hang over buildings: for missing or absent staff, and for a building that
// is not bought yet.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "state/model/currency_type.h"

namespace Engine {
class Material;
class Renderer;
class SpriteRenderer;
} // namespace Engine

namespace Source {

class BuildingView;

class BuildingEmployeeSignHitbox : public Component {
public:
    virtual bool IsAvailable() const { return true; }
    virtual void SetBuilding(const Handle<Source::BuildingView>& view) { BuildingView = view; }

    Handle<Source::BuildingView> BuildingView;
};

// Green while the player has the coins and the energy for the building, else grey.
class BuildingUnconstructedBuildingHitbox : public BuildingEmployeeSignHitbox {
public:
    void Describe(Fields& fields) override;

    bool IsAvailable() const override;
    void SetBuilding(const Handle<Source::BuildingView>& view) override;

private:
    void Awake() override;
    void OnCurrencyChanged(CurrencyType type, float amount);
    void UpdateMaterials();

    Handle<SpriteRenderer> _icon;
    Handle<Renderer> _renderer;
    Handle<Renderer> _borderRenderer;
    Shared<Material> _greyMaterial, _greyBorderMaterial;
    Shared<Material> _greenMaterial, _greenBorderMaterial;
};

class BuildingEmployeeSign : public SimpleScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void SetBuilding(const Handle<BuildingView>& view) { _hitbox->SetBuilding(view); }

private:
    Handle<BuildingEmployeeSignHitbox> _hitbox;
};

} // namespace Source
