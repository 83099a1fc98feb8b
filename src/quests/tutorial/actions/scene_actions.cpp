/*
 * Carries out the steps that set the time, camera, input, signs and scene objects. The delay ends
 * when its timer fires or the cheat cuts it short; the others do their work in `Act`, though a
 * camera follow may be left to a timer. Blocks on input, time and signs are set and lifted under
 * `TutorialBlocker()`, so they outlast the action that set them until another step runs with the
 * opposite flag.
 */
#include "quests/tutorial/actions/scene_actions.h"

#include "characters/base_character.h"
#include "characters/manager/manager_character_system.h"
#include "characters/views/character_view.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "presentation/camera/game_camera.h"
#include "presentation/input/input_service.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/signs/service_building_signs_service.h"
#include "quests/model/tutorial_common_vars.h"
#include "services/notifications/notification_manager.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"

namespace Source {

void TutorialAction_Delay::Begin() { _timer = CoroutineHelper::After(Data->Seconds, Finisher()); }

void TutorialAction_Delay::CheatExecute() {
    // Stopped first, so that the timer cannot finish the step a second time.
    _timer.Stop();
    Finish();
}

void TutorialAction_ModifyCamera::Act() {
    // The first flag set wins, in the order default, target, follow, so a record with several of
    // them makes one move.
    if (Data->SwitchToDefaultState)
        return GameCamera::Instance()->SwitchToDefaultState(Data->ReturnToPrevPos);
    if (Data->SwitchToTargetState) return LookAtTarget();
    if (Data->SwitchToFollowState) FollowCharacter();
}

void TutorialAction_ModifyCamera::LookAtTarget() const {
    const Handle<LocationView>& location =
        Get::Service<LocationLoadService>()->CurrentLocationView();
    const Handle<GameCameraTarget> target =
        location ? location->GetCameraTarget(Data->TargetId) : nullptr;
    // An absent location view and an unknown id both end here, with the camera left where it is.
    if (!target) return Log::Error("[Tutorial] Cam target == null (id '" + Data->TargetId + "')");
    GameCamera::Instance()->SwitchToViewTarget(target, false);
}

void TutorialAction_ModifyCamera::FollowCharacter() {
    const Shared<ICharacter> character = Get::TutorialVars().GetCharacter(Data->TargetCharacterId);
    if (!character)
        return Log::Error("[Tutorial] Character '" + Data->TargetCharacterId +
                          "' not found. CameraFollow skipped");
    // Captures the id instead of the view: the view is looked up when the call runs, and a
    // character whose view has gone by then is passed over.
    const Action<> follow(this, [id = character->Id()] {
        if (const auto view = Get::ViewVars().CharacterViews.GetOr(id))
            GameCamera::Instance()->SwitchToFollow(&view->ViewNode());
    });
    if (Data->FollowDelay <= 0) return follow();
    CoroutineHelper::After(Data->FollowDelay, follow);
}

void TutorialAction_ToggleInput::Act() {
    const auto input = Get::Service<InputService>();
    Data->InputActive ? input->UnlockInput(TutorialBlocker()) : input->LockInput(TutorialBlocker());
}

void TutorialAction_ModifyTime::Act() {
    const auto clock = Get::Service<GameTimeService>();
    // The parts are independent and run in this order, so one record can stop the clock, set it
    // and then correct it to working hours.
    if (Data->ToggleTimeRunning)
        Data->TimeRuns ? clock->UnblockTime(TutorialBlocker())
                       : clock->BlockTime(TutorialBlocker());
    if (Data->SetTime) clock->SetTime(Data->Time);
    if (!Data->SetTimeForWorkingHoursIfNotInBounds) return;

    const auto buildings = Get::Service<ServiceBuildingsSystem>()->ServiceBuildings();
    const auto building = buildings.FirstOrDefault(
        [&](const auto& each) { return each->ServiceType() == Data->BuildingType; });
    if (!building) return;
    const GameDayTimeInterval& hours = building->Origin().WorkingHours;
    // With hours from 9 to 17, a clock at 12 is kept and one at 20 is set to 9. The time checked
    // is the one that `SetTime` above may just have set.
    if (!hours.IsInInterval(clock->GameTime())) clock->SetTime(hours.Time1);
}

void TutorialAction_ModifyBuildingSigns::Act() {
    const auto signs = Get::Service<ServiceBuildingSignsService>();
    Data->ServiceBuildingSingsBlocked ? signs->BlockSignsDisplay(TutorialBlocker())
                                      : signs->UnblockSignsDisplay(TutorialBlocker());
}

void TutorialAction_ToggleSceneObject::Act() {
    // The manager is switched through its own system, and `ObjectId` is not read.
    if (Data->IsTogglingManager)
        return Get::Service<ManagerCharacterSystem>()->SetManagerViewActive(Data->EnableObject);
    const Handle<LocationView>& location =
        Get::Service<LocationLoadService>()->CurrentLocationView();
    SetActiveSafe(location->GetSpecialPositionTransform(Data->ObjectId), Data->EnableObject);
}

void TutorialAction_CallIOSPush::Act() {
    Get::Service<Corvane::Notifications::NotificationManager>()->InitIOSNotification();
}

} // namespace Source
