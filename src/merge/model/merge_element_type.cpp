/*
 * Stores a board position as a JSON object with two integer members and reads it back.
 */
#include "merge/model/merge_element_type.h"

#include "engine/data/codec.h"

namespace Engine {

void Codec<Source::GridPosition>::Read(Source::GridPosition& value, const Reader& reader) {
    // Clearing first means null or a lacking coordinate leaves zeros, not what the caller's
    // variable held: {"x": 3} reads as (3, 0).
    value = {};
    if (reader.Value().IsNull()) return;
    if (!reader.Value().IsObject()) reader.Fail("expected a position");
    if (const Json* x = reader.Value().Find("x")) Codec<int>::Read(value.x, reader.Child("x", *x));
    if (const Json* y = reader.Value().Find("y")) Codec<int>::Read(value.y, reader.Child("y", *y));
}

void Codec<Source::GridPosition>::Write(const Source::GridPosition& value, JsonWriter& writer) {
    writer.BeginObject();
    writer.Key("x");
    writer.Integer(value.x);
    writer.Key("y");
    writer.Integer(value.y);
    writer.EndObject();
}

} // namespace Engine
