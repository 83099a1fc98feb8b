// A watch-a-video button, in its available or its unavailable look.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class UIAdsButton : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Show(bool isAvailable);

    Handle<Node> _availableState;
    Handle<Node> _unavailableState;
};

} // namespace Source
