/*
 * Moves props under their holders, clears them again, and collects the holders of a scene.
 */
#include "events/props/time_limited_props.h"

#include "engine/scene/node.h"

namespace Source {

void TimeLimitedProp::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, PropType, PropHolder); }

void TimeLimitedProp::SetProp(Node& prop) {
    // Without a holder the prop stays where it is.
    if (PropHolder) prop.SetParent(PropHolder);
}

void TimeLimitedProp::RemoveProp() {
    if (!PropHolder) return;
    const auto children = PropHolder->Children();
    for (int i = children.Count() - 1; i >= 0; --i) {
        if (children[i]) children[i]->Destroy();
    }
}

void TimeLimitedPropsContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _eventType, _propViews);
}

// Climbs to the topmost ancestor first, so holders outside the container's own branch are found
// too, inactive ones included. The result replaces the earlier list.
void TimeLimitedPropsContainer::CacheFromEditor() {
    Node* root = &GetNode();
    while (Node* parent = root->ParentOrNull()) root = parent;
    _propViews = root->GetComponentsBelow<TimeLimitedProp>(Inactive::Include);
}

} // namespace Source
