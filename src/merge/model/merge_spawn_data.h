// The records that name a piece to create: a drop entry of the balance data, and what a drop,
// a bubble or a reward resolves to.
#pragma once

#include "merge/model/merge_element_type.h"

namespace Source {

// One entry of a weighted drop table.
struct MergeDropData {
    void Describe(Fields& fields);

    int Id = 0;
    MergeElementType ElementType{};
    // A value name of the kind's sub-type enumeration.
    std::optional<std::string> ClarifyType;
    int Level = 0;
    // A weight; the weights of a table need not add up to 1.
    float Chance = 0;
    // The dropped piece starts locked.
    bool IsLocked = false;
};

struct MergeSpawnData {
    // Only the kind, the sub-type and the level are saved.
    void Describe(Fields& fields);

    MergeElementType ElementType{};
    std::optional<std::string> ClarifyType;
    int Level = 0;
    bool IsLocked = false;
    // Copied from the drop entry.
    int Id = 0;
};

} // namespace Source
