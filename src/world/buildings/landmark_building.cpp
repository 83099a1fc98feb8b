/*
 * Sells the next construction step of a landmark and signals when that step will end. The view
 * origin's current level selects the step, the wallet takes the price, and OnBuildStart carries
 * the end time to its listeners. The level is only read here, not raised.
 */
#include "world/buildings/landmark_building.h"

#include "features/model/feature_save_records.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/model/view_common_vars.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

// The management window is closed even when the view or the camera is missing; only the camera
// movement is skipped then.
void ShowConstructionSite() {
    PopupManager::Instance()->HidePopupByType(PopupType::ManagementWindow);
    const Handle<LandmarkBuildingView> view = Get::ViewVars().LandmarkBuildingView;
    const Handle<GameCamera> camera = GameCamera::Instance();
    if (!view || !camera) return;
    camera->MoveToPosition(view->CameraPoint()->Position(), true, false);
    camera->ZoomTo(camera->ZoomMaxSize);
}

} // namespace

LandmarkBuilding::LandmarkBuilding(Shared<LandmarkEconomyData> economy,
                                   Shared<LandmarkBuildingViewOrigin> viewOrigin)
    : _economy(std::move(economy)), _viewOrigin(std::move(viewOrigin)) {}

void LandmarkBuilding::LoadFromModel(const Shared<LandmarkModel>& model) {
    if (model) model->IsLocationContainLandmark = true;
}

void LandmarkBuilding::TryStartBuild() {
    // The current level doubles as the index of the next step. With three steps, levels 0 to 2
    // select one, and level 3 has no entry and is refused.
    const int index = _viewOrigin->CurrentLevel;
    if (!_economy->LandmarkUpgrades.HasIndex(index)) {
        return Log::Warning("Landmark  already has max level. Could not increment.");
    }
    // Having exactly the required stars is enough. Both refusals come before any payment.
    if (Get::ViewVars().GlobalLocationStars.Value() < _economy->RequiredStar) {
        return Log::Warning("Landmark  locked by stars.");
    }
    const LandmarkUpgradeEconomy& step = _economy->LandmarkUpgrades[index];
    const CurrencyType currency = step.HardCurrency ? CurrencyType::Hard : CurrencyType::Soft;
    const auto price = static_cast<float>(step.PurchasePrice);
    const auto start = [&] {
        OnBuildStart(DateTime::UtcNow().AddMinutes(static_cast<double>(step.Minutes)));
    };
    CurrencySystem& wallet = *Get::Service<CurrencySystem>();
    // With gems the wallet receives the start action along with the price; with soft currency it
    // is called here after the charge succeeds. A refused payment returns before the camera moves.
    if (currency == CurrencyType::Hard) {
        if (!wallet.TryBuyWithGems(price, "Landmark", {}, start)) return;
    } else {
        if (!wallet.TryWasteCurrency(currency, price, "Landmark", {})) return;
        start();
    }
    ShowConstructionSite();
}

} // namespace Source
