/*
 * Names the serialized fields of both records; a MergeSpawnData read into a fresh record has
 * IsLocked false and Id 0.
 */
#include "merge/model/merge_spawn_data.h"

#include "engine/data/codec.h"

namespace Source {

void MergeDropData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, ElementType, ClarifyType, Level, Chance, IsLocked);
}

void MergeSpawnData::Describe(Fields& fields) {
    fields("element_type", ElementType);
    fields("clarify_type", ClarifyType);
    fields("level", Level);
}

} // namespace Source
