#pragma once

namespace Source {

// Something in the world that answers a tap on the collider of its node.
class IClickableView {
public:
    virtual ~IClickableView() = default;
    virtual void ProcessClick() = 0;
};

} // namespace Source
