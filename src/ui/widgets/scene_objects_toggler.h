// Switches the nodes of a list by index, or the first two against each other.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class SceneObjectsToggler : public Component {
public:
    void Describe(Fields& fields) override;

    void Toggle(int index, bool active);
    // The first node follows `active` and the second its opposite.
    void Toggle(bool active);

private:
    List<Handle<Node>> _objects;
};

} // namespace Source
