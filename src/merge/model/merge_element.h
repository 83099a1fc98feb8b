// A piece on the merge board.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"

namespace Source {

// TODO(merge): the piece's state and its kinds
class MergeElement : public Object {
public:
    virtual Sprite GetIcon() const = 0;
};

} // namespace Source
