/*
 * Draws a landmark's building state for one location: two pictures that share the finished part
 * between them, and a countdown for the running step. `Set` picks the landmark and draws it at
 * once; while the widget is enabled, each game tick draws it again so that the countdown moves.
 */
#include "features/landmarks/landmark_location_window_widget.h"

#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/landmark_building_view_origin.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "world/clock/game_time_service.h"

namespace Source {

void LandmarkLocationWindowWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _lockObject, _progressBar, _sketch, _finalSprite, _progress,
                    _landmarkProcessTime);
}

void LandmarkLocationWindowWidget::Set(const Shared<RegularLocationItemViewOrigin>& origin) {
    // A location without a landmark gives an empty result; the node is then switched off and
    // `Redraw` returns early.
    _landmark = Get::ViewVars().AllLandmarksOrigin.GetOr(origin->LocationId);
    GetNode().SetActive(static_cast<bool>(_landmark));
    Redraw();
}

void LandmarkLocationWindowWidget::OnEnable() {
    _gameTimeService = Get::Service<GameTimeService>();
    _gameTimeService->OnGameTimeTick.Add(this, &LandmarkLocationWindowWidget::Redraw);
}

void LandmarkLocationWindowWidget::OnDisable() {
    // Matches the hook in `OnEnable`, so a hidden widget gets no ticks and enabling it again does
    // not hook it twice.
    if (_gameTimeService) _gameTimeService->OnGameTimeTick.RemoveAllOf(this);
}

void LandmarkLocationWindowWidget::Redraw() {
    if (!_landmark) return;
    _lockObject->SetActive(!_landmark->IsLocationContainLandmark);
    _progressBar->SetActive(_landmark->IsBildInProgress);

    const auto steps = static_cast<float>(_landmark->Upgrades.Count());
    const auto finished = static_cast<float>(_landmark->CurrentLevel.Value());
    // The final picture reaches a little further, so that no seam shows between the two.
    constexpr float Overlap = 0.01f;
    _sketch->SetSprite(_landmark->Sketch);
    // With 2 of 5 steps finished, the sketch fills 0.6 and the final picture 2 / 4.99, just over
    // 0.4. With no steps, the sketch is shown whole.
    _sketch->SetFillAmount(steps == 0 ? 1 : 1 - finished / steps);
    _finalSprite->SetSprite(_landmark->FinalSprite);
    _finalSprite->SetFillAmount(finished / (steps - Overlap));
    if (_landmark->IsBildInProgress.Value()) ShowRunningStep();
}

void LandmarkLocationWindowWidget::ShowRunningStep() {
    LandmarkUpgradeEconomy step;
    // The running step is stored under the current level. If there is none, the bar and the text
    // stay as they were.
    if (!_landmark->Upgrades.TryGetValue(_landmark->CurrentLevel, step)) return;
    // Held at zero once the end time has passed, so the text does not count below it.
    const TimeSpan remaining = std::max(_landmark->EndUpgradeTime - DateTime::UtcNow(), TimeSpan{});
    const auto minutesLeft = static_cast<float>(remaining.TotalMinutes());
    // With 15 of 60 minutes left, the bar stands at 0.75. A step without a duration counts as
    // full, which avoids dividing by zero.
    _progress->SetFillAmount(step.Minutes > 0 ? 1 - minutesLeft / step.Minutes : 1);
    _landmarkProcessTime->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(remaining));
}

} // namespace Source
