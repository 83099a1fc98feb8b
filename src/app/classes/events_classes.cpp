/*
 * Enters the event calendar, leaderboard, token event and themed location event types into a
 * ClassTable supplied by the caller. The work is one flat function: each Add call carries its type
 * as a template argument, so the choice of types is fixed at compile time. No static object
 * triggers the registration, so these entries are made when RegisterEventsClasses is called and
 * not at program start.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "events/calendar/event_calendar_widgets.h"
#include "events/calendar/event_calendar_window.h"
#include "events/leaderboards/leaderboard_widgets.h"
#include "events/props/time_limited_props.h"
#include "events/token/puzzle_piece_view.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "events/widgets/milestone_widget.h"
#include "events/widgets/special_event_hud_button.h"
#include "events/widgets/token_widgets.h"
#include "events/windows/leaderboard_windows.h"
#include "events/windows/token_event_windows.h"

namespace Source {

void RegisterEventsClasses(ClassTable& classes) {
    classes.Add<BaseLocationEventFinishedWindow>();
    classes.Add<BaseLocationEventWindow>();
    classes.Add<EventCalendarButtonGroup>();
    classes.Add<EventCalendarCarouselButton>();
    classes.Add<EventCalendarWidget>();
    classes.Add<EventCalendarWindow>();
    classes.Add<EventPlaceRewardWidget>();
    classes.Add<EventProgressTipWidget>();
    classes.Add<EventRewardElement>();
    classes.Add<EventRewardsPanel>();
    classes.Add<EventSupervisorWidget>();
    classes.Add<FishingEventFinishedWindow>();
    classes.Add<FishingLocationEventWindow>();
    classes.Add<HudEventButtonWidget>();
    classes.Add<LeaderboardPanelBase>();
    classes.Add<LeaderboardPlaceWidget>();
    classes.Add<MainTokenEventWindow>();
    classes.Add<MilestoneWidget>();
    classes.Add<PurchaseByTokensButton>();
    classes.Add<PuzzlePieceAnimation>();
    classes.Add<TokenEventFinishedWindow>();
    classes.Add<TokenEventWindow>();
    classes.Add<TokenWidget>();
    classes.Add<UILeaderboardButton>();
    classes.Add<WizardryEventFinishedWindow>();
    classes.Add<WizardryLocationEventWindow>();
    // From here on the names leave the alphabetical order that holds from
    // BaseLocationEventFinishedWindow to WizardryLocationEventWindow. Search for a name before
    // adding it, because a gap at its alphabetical place does not prove that it is absent.
    classes.Add<HudEventMilestonePanel>();
    classes.Add<SpecialEventHudButton>();
    classes.Add<PuzzlePieceView>();
    classes.Add<TimeLimitedProp>();
    classes.Add<TimeLimitedPropsContainer>();
}

} // namespace Source
