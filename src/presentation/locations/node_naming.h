#pragma once

#include "engine/scene/node.h"

namespace Source {

// A view and its node share one name. A template gives it either way.
inline void ShareNameWithNode(std::string& id, Engine::Node& node) {
    if (id.empty()) id = node.Name();
    node.SetName(id.empty() ? "---" : id);
}

} // namespace Source
