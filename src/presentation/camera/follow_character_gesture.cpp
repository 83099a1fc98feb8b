/*
 * Sends the map camera after the next character view at each call, and back to its default state
 * on request.
 */
#include "presentation/camera/follow_character_gesture.h"

#include "characters/views/character_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void FollowCharacterGesture::StartFollow() {
    const List<Handle<ICharacterView>> views = Get::ViewVars().CharacterViews.Values();
    if (views.IsEmpty()) return;
    // The index is raised before use: with three views the calls give 1, 2, 0.
    if (!views.HasIndex(++_index)) _index = 0;
    GameCamera::Instance()->SwitchToFollow(&views[_index].As<Component>()->GetNode());
}

void FollowCharacterGesture::StopFollow() { GameCamera::Instance()->SwitchToDefaultState(false); }

} // namespace Source
