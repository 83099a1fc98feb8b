// Keeps the buttons of a HUD column where the player saw them. While the column is in view, a
// button that goes leaves its gap and one that comes joins at the end of its group, so that a tap
// aimed at a button lands on it. The column closes its gaps and takes its own order again when
// nothing can be aimed at it: while a window covers the HUD, when the column comes back into view,
// or after a few seconds without a touch.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

class SteadyButtonColumn : public Component {
public:
    void Describe(Fields& fields) override;

    // Closes the gaps and puts the buttons in their own order.
    void Settle();

private:
    // A button of a column, in the column's own order.
    struct Place {
        Handle<Node> Button;
        Handle<Node> Gap;
        // The button's rectangle, found once.
        Handle<RectTransform> Rect;
        // Shown at the last settling, or come since: it keeps where it stands.
        bool IsKept = false;
        // Shown when the column was last held.
        bool IsShown = false;
        float Height = 0;
    };
    struct Group {
        Handle<Node> Root;
        List<Place> Places;
    };

    void Awake() override;
    void OnEnable() override { Settle(); }
    void LateUpdate() override;
    void Gather(Node& root);
    // Keeps the places of this frame; true when the column differs from its settled form.
    bool Hold(Group& group);
    static bool IsCovered();

    float _quietFor = 0;
    bool _isUnsettled = false;
    // Whether a gap showed when the column was last held, and what the shape of its node was
    // then: while nothing below it has been shown, hidden, added or moved since, holding it again
    // would change nothing, and the column's buttons are not read.
    bool _hasGaps = false;
    std::optional<std::uint32_t> _heldShape;
    List<Group> _groups;
};

} // namespace Source
