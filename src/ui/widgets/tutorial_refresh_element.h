// The base of the tutorial's anchors, which a window refreshes whenever it shows.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class TutorialRefreshElement : public Component {
public:
    virtual void Refresh() {}
};

} // namespace Source
