/*
 * Writes the game time into a label at each minute the clock service reports, and keeps the root
 * node hidden until the clock ticks. The ticking listener is added in OnInit, while the minute
 * listener lasts only from enabling to disabling.
 */
#include "screens/hud/counters/game_time_widget.h"

#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "screens/widgets/ui_formatting_util.h"
#include "world/clock/game_time_service.h"

namespace Source {

void GameTimeWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _root, _timeText);
}

void GameTimeWidget::OnInit() {
    const auto clock = Get::Service<GameTimeService>();
    _root->SetActive(clock->IsTicking());
    clock->OnTickingActive.Add(this, &GameTimeWidget::OnTickingActive);
}

void GameTimeWidget::OnEnable() {
    _gameTimeService = Get::Service<GameTimeService>();
    _gameTimeService->OnGameTimeMinute.Add(this, &GameTimeWidget::ShowTime);
    // Fills the label at once, without waiting for the next minute.
    ShowTime(_gameTimeService->GameTime());
}

void GameTimeWidget::OnDisable() {
    UIElement::OnDisable();
    if (_gameTimeService) _gameTimeService->OnGameTimeMinute.RemoveAllOf(this);
}

void GameTimeWidget::OnTickingActive(bool isTicking) {
    // Only a start is acted on, so a clock that stops later leaves the time on screen.
    if (isTicking) _root->SetActive(true);
}

void GameTimeWidget::ShowTime(TimeSpan time) {
    _timeText->SetText(UIFormattingUtil::FormatTimeOfDay(time));
}

} // namespace Source
