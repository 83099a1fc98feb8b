// The pictures of the merge board.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"

namespace Source {

// TODO(merge): the icon chains of items, spawners, boxes, chests and boosters, and their lookups.
class MergeIconsSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    Sprite MergeEnergyIcon;
};

} // namespace Source
