// Shows one vehicle.
#pragma once

#include "engine/scene/component.h"
#include "presentation/model/transport_view_origin.h"

namespace Source {

// TODO(presentation): following the origin, the seats and the pool.
class TransportView : public Component {
public:
    void SetOrigin(Shared<TransportViewOrigin> /*origin*/) {}
};

} // namespace Source
