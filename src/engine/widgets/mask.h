// Clips everything on and below its node to its rectangle, for drawing and for the pointer.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine {

class Mask final : public Widget {
public:
    void Shade(Shading& shading) const override;
    void Describe(Fields& fields) override;

private:
    Insets _padding;
};

} // namespace Engine
