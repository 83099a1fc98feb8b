/*
 * Decides when the promotion's button shows, and takes the player from that button to the store. A
 * loaded location or a purchased building runs the check again, and its result goes to a view
 * variable rather than to the widget. The events from the button and the window come back through
 * the view bus: the first opens the window, the second marks the promotion as passed, saves and
 * opens the link.
 */
#include "services/cross_promo/cross_promo_service.h"

#include "engine/platform/device.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/cross_promo/cross_promo_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_manager.h"
#include "world/boot/game_config_service.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/model/game_config.h"

namespace Source {

void CrossPromoService::Init() {
    _storage = Get::Service<ProgressStorageService>();
    _config = Get::Service<GameConfigService>();
    _buildings = Get::Service<BuildingsSystem>();
    _analytics = Get::Service<AnalyticsService>();
    Subscribe<EventLocationLoaded>([this](const auto&) { CheckCrossPromoButton(); });
    Subscribe<EventBuildingPurchased>([this](const auto&) { CheckCrossPromoButton(); });
    SubscribeOnView(&CrossPromoService::OpenCrossPromoWindow);
    SubscribeOnView(&CrossPromoService::OnCrossPromoAccepted);
}

const Shared<CrossPromoData>& CrossPromoService::CrossPromoData() const {
    return _config->GetCrossPromoData();
}

std::string CrossPromoService::InstallLink() const {
    const auto& data = CrossPromoData();
    return data ? data->AndroidLink : std::string();
}

std::string CrossPromoService::PromoId() const {
    const auto& data = CrossPromoData();
    return data ? data->CrossPromoId : std::string();
}

void CrossPromoService::CheckCrossPromoButton() {
    const auto& data = CrossPromoData();
    // The null test must stand before IsActive is read. The walk over locations and buildings
    // comes last, so it is skipped once the promotion has been passed or is switched off.
    const bool isOn = !_storage->ProgressData()->IsCrossPromoPassed && data && data->IsActive &&
                      IsActivationConditionMet();
    Get::ViewVars().IsActiveCrossPromo.SetValue(isOn);
}

// Two purchased locations are enough wherever the player is. With fewer, the player must be in
// Location0 with two open buildings of the target id: one purchased location and two open suites
// pass, one open suite does not.
bool CrossPromoService::IsActivationConditionMet() const {
    const ViewCommonVars& vars = Get::ViewVars();
    int purchased = 0;
    for (const auto& location : vars.AllLocations.Value())
        if (location && location->IsPurchased.Value()) ++purchased;
    if (purchased > 1) return true;
    if (vars.CurrentLocationId.Value() != "Location0") return false;
    int open = 0;
    for (const auto& building : _buildings->GetBuildingsByEconomyId(TargetBuildingEconomyId))
        if (building && building->IsOpen()) ++open;
    return open > 1;
}

void CrossPromoService::OpenCrossPromoWindow(const CrossPromo::EventOpenCrossPromoWindow&) {
    PopupManager& popups = *PopupManager::Instance();
    // A second press while the window is up neither opens it again nor counts another opening in
    // analytics.
    if (popups.IsPopupShowed(PopupType::CrossPromoWindow)) return;
    _analytics->Events->OpenCrossPromoWindow(PromoId());
    popups.ShowPopup(PopupType::CrossPromoWindow);
}

void CrossPromoService::OnCrossPromoAccepted(const CrossPromo::EventCrossPromoAccepted&) {
    // Hides the button at once; the flag set next keeps later checks from showing it again.
    Get::ViewVars().IsActiveCrossPromo.SetValue(false);
    _storage->ProgressData()->IsCrossPromoPassed = true;
    // Saved before the browser opens, because the system may end the game while it is in the
    // background.
    _storage->SaveProgress(false, false, "");
    OpenLink();
}

void CrossPromoService::OpenLink() {
    _analytics->Events->AcceptCrossPromo(PromoId());
    Outside<IBrowser>().Open(InstallLink());
}

} // namespace Source
