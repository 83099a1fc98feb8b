// Starts the construction steps of a location's landmark. The landmark service makes and drives it.
#pragma once

#include "presentation/model/landmark_building_view_origin.h"

namespace Source {

struct LandmarkModel;

class LandmarkBuilding : public Object {
public:
    LandmarkBuilding(Shared<LandmarkEconomyData> economy,
                     Shared<LandmarkBuildingViewOrigin> viewOrigin);

    const Shared<LandmarkBuildingViewOrigin>& GetViewOrigin() const { return _viewOrigin; }
    void LoadFromModel(const Shared<LandmarkModel>& model);
    // Pays for the next step, when there is one and the stars allow it.
    void TryStartBuild();

    // With the step's end, in UTC.
    Signal<DateTime> OnBuildStart;

private:
    Shared<LandmarkEconomyData> _economy;
    Shared<LandmarkBuildingViewOrigin> _viewOrigin;
};

} // namespace Source
