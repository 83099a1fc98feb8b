// Whenever it is enabled, its children burst out of its centre and then fly to a target, one
// behind the other.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Source {

class IconFlight : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { _flights.Kill(); }
    Tween FlightOf(const Handle<Node>& icon, float turn) const;

    Handle<Node> _target;
    // How far the icons burst out.
    float _radius = 0;
    // The seconds from the start until the first icon arrives.
    float _duration = 1;
    Tween _flights;
};

} // namespace Source
