// Forms that the merge board's file uses. A value that does not fit throws a FormatError.
#pragma once

#include "core/prelude.h"

namespace Data::Serialization::Converters {

namespace Int32Converter {
// An untyped value as it is, provided that an integer fits into 32 bits.
Json Read(const Json& value);
} // namespace Int32Converter

// Objects with the keys "x", "y" and "z". Null and missing keys read as 0.
namespace VectorIntConverter {
Json Write(Vec2Int value);
Json Write(Vec3Int value);
Vec2Int ReadV2(const Json& value);
Vec3Int ReadV3(const Json& value);
} // namespace VectorIntConverter

} // namespace Data::Serialization::Converters
