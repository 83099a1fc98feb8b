/*
 * Converts single values between JSON and memory: numbers, texts, times, vectors, colours, bounds
 * and the names of media. Reading starts from a Reader placed on one JSON value and overwrites the
 * variable it is given; writing sends tokens to a JsonWriter. The helpers at the top hold the
 * logic that several codecs share, which leaves most codecs a single call. Reading a media name
 * also reports it to the linker, if the reader has one.
 */
#include "engine/data/codec.h"

#include "engine/data/media.h"

namespace Engine {

namespace {

// The order has to match the order in which the codecs below list their coordinates. Three names
// allow at most three coordinates.
constexpr std::string_view AxisNames[] = {"x", "y", "z"};

// From [1, 2], or from {"x": 1, "y": 2}, where a missing coordinate is 0.
template <class T>
void ReadCoordinates(const Reader& reader, std::initializer_list<T*> coordinates) {
    const Json& value = reader.Value();
    const int count = static_cast<int>(coordinates.size());
    // An array must have exactly the right length, so [1, 2] is refused for a Vec3. An object may
    // leave out axes, and null gives all zeros.
    if (!value.IsObject() && !value.IsNull() && (!value.IsArray() || reader.ItemCount() != count)) {
        reader.Fail(Format("expected {0} numbers", count));
    }
    int axis = 0;
    for (T* coordinate : coordinates) {
        // Find gives null for anything but an object, so one loop serves arrays, objects and null.
        // Each coordinate is zeroed before it is read, so no earlier value survives: (5, 6) filled
        // from {"x": 1} becomes (1, 0).
        const Json* named = value.Find(AxisNames[axis]);
        *coordinate = 0;
        if (value.IsArray()) Codec<T>::Read(*coordinate, reader.Item(axis));
        if (named) Codec<T>::Read(*coordinate, reader.Child(AxisNames[axis], *named));
        ++axis;
    }
}

// Used for the whole-number vectors: (3, 4) becomes {"x":3,"y":4}. ReadCoordinates takes this form
// back, and the array form too.
void WriteNamedCoordinates(JsonWriter& writer, const List<int>& coordinates) {
    writer.BeginObject();
    for (int axis = 0; axis < coordinates.Count(); ++axis) {
        writer.Key(AxisNames[axis]);
        writer.Integer(coordinates[axis]);
    }
    writer.EndObject();
}

// T needs a static Parse that returns an optional. The form completes the error message, and the
// dereference relies on Fail not returning.
template <class T> T ReadSpelled(const Reader& reader, std::string_view form) {
    const std::optional<T> value = T::Parse(reader.String());
    if (!value) reader.Fail(Format("expected {0}", form));
    return *value;
}

// Serves both reading and writing, so the two cannot disagree on the keys. The keys are part of
// the stored format: renaming one here stops existing data from filling that field.
void DescribeBounds(void* record, Fields& fields) {
    fields("Center", static_cast<Bounds*>(record)->Center);
    fields("Size", static_cast<Bounds*>(record)->Size);
}

// A null or empty name means no media and is not reported. Without a linker the name is read as
// plain text.
void ReadMediaName(std::string& name, std::string_view kind, const Reader& reader) {
    Codec<std::string>::Read(name, reader);
    if (reader.GetLinker() && !name.empty()) reader.GetLinker()->Mention(kind, name, reader);
}

} // namespace

void Codec<bool>::Read(bool& value, const Reader& reader) { value = reader.Bool(); }
void Codec<bool>::Write(const bool& value, JsonWriter& writer) { writer.Bool(value); }

void Codec<float>::Read(float& value, const Reader& reader) {
    value = static_cast<float>(reader.Number());
}
void Codec<float>::Write(const float& value, JsonWriter& writer) { writer.Number(value); }

void Codec<double>::Read(double& value, const Reader& reader) { value = reader.Number(); }
void Codec<double>::Write(const double& value, JsonWriter& writer) { writer.Number(value); }

void Codec<std::string>::Read(std::string& value, const Reader& reader) {
    // Null is not kept apart from an empty text: it reads as "" and is written back as "".
    value = reader.Value().IsNull() ? std::string() : reader.String();
}
void Codec<std::string>::Write(const std::string& value, JsonWriter& writer) {
    writer.String(value);
}

void Codec<DateTime>::Read(DateTime& value, const Reader& reader) {
    value = ReadSpelled<DateTime>(reader, "a date and time in ISO 8601");
}
void Codec<DateTime>::Write(const DateTime& value, JsonWriter& writer) {
    writer.String(value.ToIso8601());
}

void Codec<TimeSpan>::Read(TimeSpan& value, const Reader& reader) {
    value = ReadSpelled<TimeSpan>(reader, "a time span as [d.]hh:mm:ss");
}
void Codec<TimeSpan>::Write(const TimeSpan& value, JsonWriter& writer) {
    writer.String(value.ToString());
}

void Codec<Vec2>::Read(Vec2& v, const Reader& reader) { ReadCoordinates(reader, {&v.x, &v.y}); }
void Codec<Vec2>::Write(const Vec2& v, JsonWriter& writer) {
    // Borrows the list codec, so (1, 2.5) is written as [1.0,2.5].
    Codec<List<float>>::Write({v.x, v.y}, writer);
}

void Codec<Vec3>::Read(Vec3& v, const Reader& reader) {
    ReadCoordinates(reader, {&v.x, &v.y, &v.z});
}
void Codec<Vec3>::Write(const Vec3& v, JsonWriter& writer) {
    Codec<List<float>>::Write({v.x, v.y, v.z}, writer);
}

void Codec<Vec2Int>::Read(Vec2Int& v, const Reader& reader) {
    ReadCoordinates(reader, {&v.x, &v.y});
}
void Codec<Vec2Int>::Write(const Vec2Int& v, JsonWriter& writer) {
    WriteNamedCoordinates(writer, {v.x, v.y});
}

void Codec<Vec3Int>::Read(Vec3Int& v, const Reader& reader) {
    ReadCoordinates(reader, {&v.x, &v.y, &v.z});
}
void Codec<Vec3Int>::Write(const Vec3Int& v, JsonWriter& writer) {
    WriteNamedCoordinates(writer, {v.x, v.y, v.z});
}

void Codec<Color>::Read(Color& value, const Reader& reader) {
    value = ReadSpelled<Color>(reader, "a colour as #RRGGBB or #RRGGBBAA");
}
void Codec<Color>::Write(const Color& value, JsonWriter& writer) {
    writer.String("#" + value.ToHexRgba());
}

void Codec<Bounds>::Read(Bounds& value, const Reader& reader) {
    reader.Record(&value, DescribeBounds);
}
void Codec<Bounds>::Write(const Bounds& value, JsonWriter& writer) {
    WriteRecord(&value, DescribeBounds, writer);
}

// Takes the value over whole, whatever its type.
void Codec<Json>::Read(Json& value, const Reader& reader) { value = reader.Value(); }
void Codec<Json>::Write(const Json& value, JsonWriter& writer) { writer.Value(value); }

void Codec<Sprite>::Read(Sprite& value, const Reader& reader) {
    ReadMediaName(value.Name, "sprite", reader);
    // Reset together with the name, so that a number set under the previous name does not stay
    // beside the new one. Only the name is written out.
    value.FoundBy = 0;
}
void Codec<Sprite>::Write(const Sprite& value, JsonWriter& writer) { writer.String(value.Name); }

void Codec<AudioClip>::Read(AudioClip& value, const Reader& reader) {
    ReadMediaName(value.Name, "sound", reader);
}
void Codec<AudioClip>::Write(const AudioClip& value, JsonWriter& writer) {
    writer.String(value.Name);
}

} // namespace Engine
