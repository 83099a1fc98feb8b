#include "merge/model/merge_spawn_data.h"

#include "engine/data/codec.h"

namespace Source {

void MergeDropData::Describe(Fields& fields) {
    fields("Id", Id);
    fields("ElementType", ElementType);
    fields("ClarifyType", ClarifyType);
    fields("Level", Level);
    fields("Chance", Chance);
    fields("IsLocked", IsLocked);
}

void MergeSpawnData::Describe(Fields& fields) {
    fields("element_type", ElementType);
    fields("clarify_type", ClarifyType);
    fields("level", Level);
}

} // namespace Source
