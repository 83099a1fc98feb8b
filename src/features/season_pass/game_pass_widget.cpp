/*
 * Shows two star counts and a slider between them, read from the pass's view origin, and publishes
 * a request to open the pass when its button is pressed.
 */
#include "features/season_pass/game_pass_widget.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/text.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_service.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void GamePassWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _slider, _fromStar, _toStar);
    fields("_gamePassType", _gamePassType);
    fields.Handler("Btn_AllHartholdPass", &GamePassWidget::Btn_AllHartholdPass);
}

// Takes a snapshot each time the widget is enabled; it adds no listener, so stars gained while it
// is visible appear at the next enable.
void GamePassWidget::OnEnable() {
    // Fetched on first use and kept, since a pass holds the same view origin for its whole life.
    if (!_viewOrigin) _viewOrigin = Get::Service<GamePassService>()->GetViewOrigin(_gamePassType);
    const List<Shared<GamePassLevelOrigin>>& levels = _viewOrigin->GamePassRewardOrigins;
    const int stars = Get::ViewVars().GlobalLocationStars.Value();
    int reached = -1;
    for (int i = 0; i < levels.Count(); i++)
        if (levels[i]->Requirement <= stars) reached = i;

    if (reached < 0) {
        _fromStar->SetText("0");
        _toStar->SetText("1");
    } else if (reached == levels.Count() - 1) {
        // A ladder of one level has no level before its last.
        _fromStar->SetText(ToText(levels[reached > 0 ? reached - 1 : reached]->Requirement));
        // With requirements 2, 5 and 9 and 9 stars, the labels read 5 and 9 and the slider is
        // full.
        _toStar->SetText(ToText(levels[reached]->Requirement));
        _slider->SetValueWithoutNotify(1);
    } else {
        // With the same ladder and 6 stars, the labels also read 5 and 9, but the slider shows the
        // share of the way gained so far.
        _fromStar->SetText(ToText(levels[reached]->Requirement));
        _toStar->SetText(ToText(levels[reached + 1]->Requirement));
        _slider->SetValueWithoutNotify(_viewOrigin->OneLevelProgress);
    }
}

void GamePassWidget::Btn_AllHartholdPass() {
    ViewEventBus::Publish(EventShowGamePassByType{.Type = GamePassType::AllHartholdPass});
}

} // namespace Source
