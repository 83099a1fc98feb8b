/*
 * Colours the sign of an unbought building by whether the player can afford it now. `SetBuilding`
 * ties the sign to a building, its icon and its price, while `Awake` listens to the player's coins
 * and total energy. Each of these ends in `UpdateMaterials`, which asks `IsAvailable` and sets the
 * materials of sign and border together.
 */
#include "presentation/signs/building_employee_sign.h"

#include "engine/stage/renderer.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/signs/icon_service.h"

namespace Source {

void BuildingUnconstructedBuildingHitbox::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _icon, _renderer, _borderRenderer, _greyMaterial,
                    _greyBorderMaterial, _greenMaterial, _greenBorderMaterial);
}

// Needs a building to be set. Exact amounts are enough: with total energy 10 and consumption 7, a
// building that takes 3 passes and one that takes 4 does not. One with a purchase energy of 0
// counts as unavailable at any price.
bool BuildingUnconstructedBuildingHitbox::IsAvailable() const {
    const ViewCommonVars& vars = Get::ViewVars();
    const BuildingViewOrigin& origin = *BuildingView->Origin();
    const float energy = origin.BuildingPurchaseEnergy;
    return energy > 0 && origin.BuildingPurchasePrice <= vars.Currencies.At(CurrencyType::Soft) &&
           energy <= static_cast<float>(vars.TotalEnergy - vars.TotalConsumption);
}

void BuildingUnconstructedBuildingHitbox::SetBuilding(const Handle<Source::BuildingView>& view) {
    // A sign can be given another building, and without this it would still answer to the price of
    // the former one.
    if (BuildingView) BuildingView->Origin()->BuildingPurchasePrice.RemoveListenersOf(this);
    // Stores the view before the price listener is added, because `UpdateMaterials` reads
    // `BuildingView` and does nothing while it is empty.
    BuildingEmployeeSignHitbox::SetBuilding(view);
    _icon->SetPicture(Get::Service<IconService>()->GetBuildingIcon(view->Origin()->IconId));
    view->Origin()->BuildingPurchasePrice.AddListener(
        this, &BuildingUnconstructedBuildingHitbox::UpdateMaterials, true);
}

// Every change of the coins counts, also the hourly income, which the wallet does not track.
void BuildingUnconstructedBuildingHitbox::Awake() {
    Get::ViewVars().Currencies.Subscribe(
        {this, &BuildingUnconstructedBuildingHitbox::OnCurrencyChanged}, false);
    Get::ViewVars().TotalEnergy.AddListener(
        this, &BuildingUnconstructedBuildingHitbox::UpdateMaterials, false);
}

void BuildingUnconstructedBuildingHitbox::OnCurrencyChanged(CurrencyType type, float) {
    if (type == CurrencyType::Soft) UpdateMaterials();
}

void BuildingUnconstructedBuildingHitbox::UpdateMaterials() {
    // Coins or energy may change before the sign has been given a building.
    if (!BuildingView) return;
    const bool isAvailable = IsAvailable();
    _borderRenderer->SetMaterial(isAvailable ? _greenBorderMaterial : _greyBorderMaterial);
    _renderer->SetMaterial(isAvailable ? _greenMaterial : _greyMaterial);
}

void BuildingEmployeeSign::Describe(Fields& fields) { fields.Required("_hitbox", _hitbox); }

} // namespace Source
