/*
 * Turns the current location's progress into a bar and a number of lit stars. A change of progress
 * refills the bar and recounts at once, but the star nodes change only in RedrawStars, which runs
 * when a location is shown or when EventUpdateViewStars arrives. Between the two, _starValue holds
 * the new count.
 */
#include "screens/hud/location_stars_widget.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/model/screen_events.h"
#include "state/model/balance/global_economy.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

List<float> StarThresholds() {
    return Get::GlobalEconomy().GetStarsDistribution(Get::ViewVars().CurrentLocationId);
}

} // namespace

void LocationStarsWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _root, _progressImage);
    fields("_stars", _stars);
    HARTHOLD_FIELDS(fields.Required, _clickButton, _debugProgressText);
}

float LocationStarsWidget::CulculateCurrentStarProgress(float progress) {
    float lower = 0;
    // Thresholds must ascend, as the first one not below progress ends the search. With 10 and 30,
    // a progress of 15 passes 10 and gives (15 - 10) / (30 - 10) = 0.25.
    for (const float threshold : StarThresholds()) {
        // A threshold equal to the lower bound, such as a first one of 0 at progress 0, would
        // divide zero by zero, so it gives 0.
        if (progress <= threshold)
            return threshold == lower ? 0 : (progress - lower) / (threshold - lower);
        lower = threshold;
    }
    return 0;
}

void LocationStarsWidget::OnEnable() {
    const ViewCommonVars& vars = Get::ViewVars();
    vars.CurrentLocationStarsProgress.AddListener(this, &LocationStarsWidget::OnProgressChanged,
                                                  false);
    ShowLocation(vars.CurrentLocationType);
    _clickButton->Clicked.Add(this, &LocationStarsWidget::RequestCheapUpgrade);
    SetActiveSafe(_debugProgressText, false);
    Subscribe(&LocationStarsWidget::OnLocationLoaded, true);
    SubscribeOnView<EventUpdateViewStars>(&LocationStarsWidget::RedrawStars, true);
}

void LocationStarsWidget::OnDisable() {
    UIElement::OnDisable();
    Get::ViewVars().CurrentLocationStarsProgress.RemoveListenersOf(this);
    // The button is tested first, so that disabling gets through even when it is gone.
    if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
}

void LocationStarsWidget::OnLocationLoaded(const EventLocationLoaded& e) {
    ShowLocation(e.Info->LocationType);
}

void LocationStarsWidget::ShowLocation(LocationType type) {
    _root->SetActive(type == LocationType::Regular);
    // Must come before RedrawStars, which reads the _starValue counted here.
    OnProgressChanged(Get::ViewVars().CurrentLocationStarsProgress);
    RedrawStars();
}

void LocationStarsWidget::OnProgressChanged(float progress) {
    _progressImage->SetFillAmount(CulculateCurrentStarProgress(progress));
    const List<float> thresholds = StarThresholds();
    _starValue = 0;
    // Bounded by both lists, since the template's stars and the economy's thresholds may differ in
    // number. With 10, 30 and 60, a progress of 30 counts two stars, as reaching a threshold is
    // enough.
    for (int i = 0; i < std::min(_stars.Count(), thresholds.Count()); ++i) {
        if (progress >= thresholds[i]) ++_starValue;
    }
    _debugProgressText->SetText("Progress: " + ToFixed(static_cast<double>(progress), 2));
}

void LocationStarsWidget::RedrawStars() {
    for (int i = 0; i < _stars.Count(); ++i) _stars[i]->SetActive(i < _starValue);
}

void LocationStarsWidget::RequestCheapUpgrade() {
    ViewEventBus::Publish(EventRequestShowCheapUpgrade{});
}

} // namespace Source
