/*
 * Counts time on the map and points a hand at the quest button when the player leaves it alone for
 * too long. Loading a location or following a quest's redirect restarts the count and decides anew
 * whether hints are needed. `Update` advances the timer, and `ShowHint` resets it once a hint is
 * up.
 */
#include "quests/books/quest_hint_system.h"

#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "features/model/prestige_origin.h"
#include "presentation/hints/hint_click_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/model/quest_events.h"
#include "quests/windows/hint_click_window.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr float HintIntervalSeconds = 15;
// The timer starts here after a load, so the first hint is due after 15 - 7 = 8 seconds, and later
// ones after the full 15.
constexpr float TimerAfterLoad = 7;
constexpr auto FirstQuestBookId = "L0_b1";

} // namespace

void QuestHintSystem::Init() {
    Subscribe<EventLocationLoaded>(&QuestHintSystem::OnLocationLoaded);
    SubscribeOnView<EventRequestRedirectToQuestTask>(&QuestHintSystem::ResetTimer);
}

void QuestHintSystem::Update(float deltaTime, float) {
    if (!_isCountingDownToHint || _isSilenced) return;
    // An open quest log pauses the count without resetting it.
    if (PopupManager::Instance()->IsPopupShowed(PopupType::QuestLogWindow)) return;
    _timer += deltaTime;
    if (_timer >= HintIntervalSeconds) ShowHint();
}

void QuestHintSystem::ResetTimer() {
    _isCountingDownToHint = IsQuestHintNeeded();
    _timer = 0;
}

void QuestHintSystem::OnLocationLoaded() {
    _isCountingDownToHint = IsQuestHintNeeded();
    Get::Service<HintClickService>()->HideHint(HintClickElementType::QuestButton);
    _timer = TimerAfterLoad;
}

void QuestHintSystem::ShowHint() {
    // A hand that is still up counts as shown. Else it would wait for its own window to go, and
    // come back in the very frame in which a touch takes it away, and so never leave the map free.
    const auto hint =
        PopupManager::Instance()->GetPopupByType<HintClickWindow>(PopupType::HintClickWindow);
    if (hint && hint->IsShowed() && hint->HintType() == HintClickElementType::QuestButton)
        return ResetTimer();
    // Returns without a reset, so the timer stays past the interval and `Update` tries again on
    // its next counted frame, until the popup queue has room.
    if (!IsQuestHintNeeded() || !Get::Service<PopupQueueService>()->CanShowNewPopup()) return;
    Get::Service<HintClickService>()->ShowClickHint(NameOf(HintClickElementType::QuestButton));
    ResetTimer();
}

// Hints need all three: no prestige yet, the start location, and the first book as the current
// one.
bool QuestHintSystem::IsQuestHintNeeded() {
    const ViewCommonVars& view = Get::ViewVars();
    if (view.PrestigeOrigin && view.PrestigeOrigin->PrestigeLevel > 0) return false;
    if (Get::Service<LocationLoadService>()->CurrentLocationId() !=
        Get::Settings().Economy->StartLocationId)
        return false;
    const Shared<QuestBook>& book = view.CurrentQuestBook.Value();
    return book && book->Data->QuestBookId == FirstQuestBookId;
}

} // namespace Source
