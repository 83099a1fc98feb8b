// Each location's showpiece, built in steps that cost money and take real time. A finished landmark
// unlocks its feature everywhere. The records lie apart from the locations', so prestige keeps
// them.
#pragma once

#include "core/services/service.h"

namespace Source {
class LandmarkBuilding;
class LandmarkBuildingViewOrigin;
struct LandmarkEconomyData;
struct LandmarkModel;
struct LocationInfo;
} // namespace Source

namespace Source::Landmarks {

class LandmarkService : public Service {
public:
    void Init() override;

    // For the location that is loading.
    Shared<LandmarkBuilding>
    CreateBuilding(const Shared<LandmarkEconomyData>& landmarkBuildingEconomy);
    // Empty for a location without a landmark, and while its balance data is not installed.
    Shared<LandmarkBuildingViewOrigin> GetViewOriginForLandmark(const std::string& locationId);
    // Unlocks the feature of a finished landmark.
    void UpdateLocationStatus(const LocationInfo& location);

    // A paused step keeps the time it has left until its location is loaded again.
    bool TryPauseLandmarkConstruction(const std::string& locationId);
    bool TryResumeLandmarkConstruction(const std::string& locationId);
    void PauseAllLandmarkConstructions();
    bool IsLandmarkConstructionPaused(const std::string& locationId) const;

private:
    void OnProgressLoaded();
    void OnUpgradeRequest();
    void OnBuildingStart(DateTime endTime);
    void OnHardCurrencySkip();
    void CheckIsTimePassed();
    // True for a location found without a landmark since the content last changed. Checked once a
    // second, an inn whose balance data are not installed would otherwise ask the disk each time.
    bool IsKnownWithoutLandmark(const std::string& locationId);
    // True when the landmark waits for the player to start its next step.
    bool Check(const LocationInfo& location, LandmarkBuildingViewOrigin& origin,
               LandmarkModel& model);
    void FinishStep(const LocationInfo& location, LandmarkBuildingViewOrigin& origin,
                    LandmarkModel& model);

    Shared<LandmarkBuilding> _building;
    Set<std::string> _foundWithout;
    // The content's installations when `_foundWithout` was begun.
    int _installationsSeen = -1;
};

} // namespace Source::Landmarks

namespace Source {
using Landmarks::LandmarkService;
}
