/*
 * Turns a short press into one action on whatever stands under the pointer. Update measures press
 * against release, OnTap casts a ray from the camera, and ProcessHit offers the struck node to the
 * handlers in a fixed order until one takes it. Some handlers act on the view directly, others
 * publish an event. The lock comes late in that path: it holds back only the generic clickable and
 * the sound of a miss.
 */
#include "presentation/input/input_service.h"

#include "cards/egg/egg_view.h"
#include "engine/stage/collider.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/pointer_system.h"
#include "features/extra_coins/extra_coins_chest_view.h"
#include "features/model/feature_events.h"
#include "features/room_chests/room_chest_view.h"
#include "merge/model/merge_events.h"
#include "merge/views/merge_external_elements.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/buildings/building_hitboxes.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_events.h"
#include "presentation/signs/building_employee_sign.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"

namespace Source {

namespace {

// A press that travels this many pixels is a drag.
constexpr float TapTolerance = 15;
// Seconds. With frames of 0.04 s, the value seen by taps after an unlock goes 0.1, 0.06, 0.02,
// -0.02, so the fourth unlocked frame is the first that may sound.
constexpr float SilenceAfterLock = 0.1f;
// While one of these is shown, ProcessHit drops the hit before any handler sees it.
constexpr PopupType LockPopupTypes[] = {PopupType::PiggyBankWindow, PopupType::PrestigeWindow};

void LogMissingView(std::string_view hitbox, const Node& node) {
    const Vec3 at = node.Position();
    Log::Error(Format("No view for {0}. Parent: {1}, Pos: ({2}, {3}, {4})", hitbox,
                      node.Parent() ? node.Parent()->Name() : "", at.x, at.y, at.z));
}

} // namespace

// Only the two end points count, so a pointer that wanders off and comes back still taps. The
// press is stored before the release is tested, which makes a press and release within one frame a
// tap of distance 0. The limit itself is excluded: a move of (9, 12) is 15 pixels long and no tap,
// (8, 12) is about 14.4 and is one.
void InputService::Update(float deltaTime, float) {
    const Vec2 pointer = Input::PointerPosition();
    if (Input::WasPointerPressed()) _mouseDownPos = pointer;
    if (Input::WasPointerReleased() && Distance(_mouseDownPos, pointer) < TapTolerance)
        OnTap(pointer);

    // Refilled on each locked frame, so the countdown starts with the first unlocked one. It runs
    // after the tap, which therefore sees the value left by the frame before.
    if (IsInputLocked())
        _inputAudioBlockTimeLeft = SilenceAfterLock;
    else if (_inputAudioBlockTimeLeft > 0)
        _inputAudioBlockTimeLeft -= deltaTime;
}

void InputService::OnTap(Vec2 screenPoint) {
    const Handle<GameCamera> camera = GameCamera::Instance();
    if (!camera) return;
    // A button has had its click by now, and may be gone from under the pointer.
    const PointerSystem& pointer = PointerSystem::Current();
    if (!pointer.WasReleasedOverWidget()) {
        // Any collider ends the tap here, even one for which ProcessHit finds no handler, so such
        // a tap makes no miss sound.
        if (const auto hit = Physics::Raycast(camera->Camera->ScreenPointToRay(screenPoint)))
            return ProcessHit(*hit);
    }
    if (!IsInputLocked() && _inputAudioBlockTimeLeft <= 0)
        AudioHandler::Instance()->PlayMissClick();
}

// The order is the priority when a node carries several of these components: the first handler
// that answers true ends the search.
void InputService::ProcessHit(const RaycastHit& hit) {
    for (const PopupType type : LockPopupTypes) {
        if (PopupManager::Instance()->IsPopupShowed(type)) return;
    }
    Node& node = hit.Collider->GetNode();
    // A sign without its building view answers false after logging, so the node still goes on to
    // the handlers below.
    if (TryUnbuiltSign(node) || TryEmployeeSign(node)) return;
    if (TryExtraCoinsChest(node)) return;
    if (TryRoomChest(node)) return;
    if (const auto spawner = node.GetComponent<MergeExternalSpawnerView>()) {
        ServiceEventBus::Publish(EventMergeExternalElementClicked{.View = spawner});
        return;
    }
    if (TryEgg(node)) return;
    // The building is tried before the lock is tested. Swapping the two would make buildings deaf
    // while the input is locked.
    if (TryBuilding(node, hit.Point) || IsInputLocked()) return;
    if (const Handle<IClickableView> clickable = node.GetComponent<IClickableView>())
        clickable->ProcessClick();
}

bool InputService::TryUnbuiltSign(Node& node) {
    const auto sign = node.GetComponent<BuildingUnconstructedBuildingHitbox>();
    if (!sign) return false;
    if (!sign->BuildingView) {
        LogMissingView("BuildingUnconstructedBuildingHitbox", node);
        return false;
    }
    PopupManager::Instance()->ShowPopup(PopupType::ManagementWindow, std::string());
    // The id on the sign must be known to BuildingsSystem and the building must have its view
    // origin, as both are used without a test.
    const Shared<Building> building =
        Get::Service<BuildingsSystem>()->GetBuildingById(sign->BuildingView->BuildingId);
    // A building of view type Room asks for the BuyRoom hint, one of any other type for
    // BuyService; the economy id tells which element of that kind is meant.
    const bool isRoom = building->GetViewOrigin()->GetBuildingViewType() == BuildingViewType::Room;
    PublishOnView(EventRequestShowHintOnBuildingUpgrade{
        .HintElementType =
            isRoom ? HintClickElementType::BuyRoom : HintClickElementType::BuyService,
        .HintElementPostfix = building->EconomyId()});
    return true;
}

bool InputService::TryEmployeeSign(Node& node) {
    const auto sign = node.GetComponent<BuildingEmployeeSignHitbox>();
    if (!sign) return false;
    if (!sign->BuildingView) {
        LogMissingView("BuildingEmployeeSignHitbox", node);
        return false;
    }
    PublishOnView(EventBuildingViewEmployeeSelection{.View = sign->BuildingView});
    return true;
}

bool InputService::TryExtraCoinsChest(Node& node) {
    const auto chest = node.GetComponent<ExtraCoinsChestView>();
    if (!chest) return false;
    chest->Claim();
    return true;
}

bool InputService::TryRoomChest(Node& node) {
    const auto chest = node.GetComponent<RoomChestView>();
    if (!chest) return false;
    // Only the id travels with the event, unlike the extra coins chest, which is claimed on the
    // view itself.
    Publish(EventRoomChestClicked{.RoomChestId = chest->RoomChestId()});
    return true;
}

bool InputService::TryEgg(Node& node) {
    const auto egg = node.GetComponent<EggView>();
    if (!egg) return false;
    egg->OnClick();
    return true;
}

// A hitbox without a view still takes the tap, so a clickable on the same node is not reached.
bool InputService::TryBuilding(Node& node, Vec3 point) {
    const auto hitbox = node.GetComponent<BuildingViewHitbox>();
    if (!hitbox) return false;
    if (hitbox->View)
        PublishOnView(EventBuildingViewSelection{.View = hitbox->View, .TapPosition = point});
    else
        LogMissingView("building hitbox", node);
    return true;
}

} // namespace Source
