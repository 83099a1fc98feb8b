// Advertises another game once the player has come a little way, as the configuration describes.
#pragma once

#include "core/services/service.h"

namespace Source {

namespace CrossPromo {
struct EventCrossPromoAccepted;
struct EventOpenCrossPromoWindow;
} // namespace CrossPromo

class AnalyticsService;
class BuildingsSystem;
class GameConfigService;
class ProgressStorageService;
struct CrossPromoData;

class CrossPromoService : public Service {
public:
    // The first inn's double room: its second open copy shows the promotion.
    static constexpr auto TargetBuildingEconomyId = "Suite";

    void Init() override;

    // Null while the configuration holds none.
    const Shared<Source::CrossPromoData>& CrossPromoData() const;
    std::string InstallLink() const;

    void CheckCrossPromoButton();

private:
    bool IsActivationConditionMet() const;
    void OpenCrossPromoWindow(const CrossPromo::EventOpenCrossPromoWindow& e);
    void OnCrossPromoAccepted(const CrossPromo::EventCrossPromoAccepted& e);
    void OpenLink();
    std::string PromoId() const;

    Handle<ProgressStorageService> _storage;
    Handle<GameConfigService> _config;
    Handle<BuildingsSystem> _buildings;
    Handle<AnalyticsService> _analytics;
};

} // namespace Source
