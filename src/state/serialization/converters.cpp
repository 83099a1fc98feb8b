/*
 * Moves integers and integer vectors in and out of JSON. Integers that are read go through
 * `ToInt32`, whose range check comes from `FillFromJson`, so one that does not fit throws instead
 * of wrapping.
 */
#include "state/serialization/converters.h"

#include "engine/data/codec.h"

namespace Data::Serialization::Converters {
namespace {

int ToInt32(const Json& value) {
    int number = 0;
    FillFromJson(number, value);
    return number;
}

int Coordinate(const Json& vector, std::string_view key) {
    // Null passes this check and has no keys, so it reads as zeros, while an array or a text
    // throws. {"x": 3} gives (3, 0).
    if (!vector.IsNull() && !vector.IsObject()) throw FormatError("expected a vector");
    const Json* coordinate = vector.Find(key);
    return coordinate ? ToInt32(*coordinate) : 0;
}

} // namespace

Json Int32Converter::Read(const Json& value) {
    return value.IsInteger() ? Json(ToInt32(value)) : value;
}

namespace VectorIntConverter {

Json Write(Vec2Int value) { return Json::MakeObject({{"x", value.x}, {"y", value.y}}); }

Json Write(Vec3Int value) {
    return Json::MakeObject({{"x", value.x}, {"y", value.y}, {"z", value.z}});
}

Vec2Int ReadV2(const Json& value) { return {Coordinate(value, "x"), Coordinate(value, "y")}; }

Vec3Int ReadV3(const Json& value) {
    return {Coordinate(value, "x"), Coordinate(value, "y"), Coordinate(value, "z")};
}

} // namespace VectorIntConverter

} // namespace Data::Serialization::Converters
