// A column in which some children have a fixed height and the others share the rest equally. It
// leaves widths alone and has no padding or spacing.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/layout/layout_group.h"

namespace Source::UI {

class SharedRectVerticalGroup : public LayoutGroup {
public:
    struct SpecialElement {
        void Describe(Fields& fields);

        // Among the children that are laid out.
        int Index = -1;
        float Size = 200;
    };

    void Describe(Fields& fields) override;
    void Arrange(Axis axis) override;

    std::optional<float> GetSpecialElement(int index) const;
    // Lays the group out at once. Does nothing for a child that the template gave no fixed height.
    void SetSpecialElement(int index, float value);

private:
    int FindSpecial(int index) const;

    List<SpecialElement> _specialElements;
};

} // namespace Source::UI

namespace Source {
using UI::SharedRectVerticalGroup;
}
