/*
 * Switches listed nodes on and off, and offers the two-way form as a handler.
 */
#include "ui/widgets/scene_objects_toggler.h"

#include "engine/data/codec.h"

namespace Source {

void SceneObjectsToggler::Describe(Fields& fields) {
    fields.Required("_objects", _objects);
    // The template arguments choose the overload that takes a bool, as the name alone fits both.
    fields.Handler<SceneObjectsToggler, void, bool>("Toggle", &SceneObjectsToggler::Toggle);
}

void SceneObjectsToggler::Toggle(int index, bool active) {
    if (_objects.HasIndex(index) && _objects[index]) return _objects[index]->SetActive(active);
    Log::Error(Format("No object at index {0} in toggler {1}", index, GetNode().Name()));
}

void SceneObjectsToggler::Toggle(bool active) {
    // Checking here lets a list of fewer than two nodes pass without the error below index checks
    // would log.
    if (_objects.HasIndex(0)) Toggle(0, active);
    if (_objects.HasIndex(1)) Toggle(1, !active);
}

} // namespace Source
