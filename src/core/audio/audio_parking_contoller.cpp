/*
 * Switches the spawner on while at least one view's origin is occupied. Each change event tests
 * the views afresh, so there is no count to keep in step.
 */
#include "core/audio/audio_parking_contoller.h"

#include "core/scene/engine_object_extensions.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/model/interactable_object_view_origin.h"

namespace Source {

void AudioParkingContoller::Describe(Fields& fields) {
    fields.Required("_spawner", _spawner);
    fields("_views", _views);
}

void AudioParkingContoller::OnEnable() {
    SetActiveSafe(_spawner, false);
    for (const auto& view : _views)
        view->OccupiedStateChanged.Add(this, &AudioParkingContoller::Evaluate);
    // Spots taken before the listeners were added raise no event here, so the state is evaluated
    // once by hand.
    Evaluate();
}

void AudioParkingContoller::OnDisable() {
    for (const auto& view : _views) {
        if (view) view->OccupiedStateChanged.RemoveAllOf(this);
    }
}

void AudioParkingContoller::Evaluate() {
    SetActiveSafe(_spawner, _views.Any([](const Handle<InteractableObjectView>& view) {
        // A view without an origin counts as free.
        return view->GetViewOrigin() && view->GetViewOrigin()->IsOccupied.Value();
    }));
}

} // namespace Source
