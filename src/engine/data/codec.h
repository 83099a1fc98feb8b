// How each kind of field is read, written and copied. Include this where `Describe` is defined.
//
// | Field                         | JSON                                                        |
// |-------------------------------|-------------------------------------------------------------|
// | numbers, bool, std::string    | themselves; null reads as the empty text                    |
// | ENGINE_ENUM                   | written as its number, read from a number or a name         |
// | DateTime, TimeSpan            | ISO 8601; "[d.]hh:mm:ss"                                    |
// | Vec2, Vec3, Color, Bounds     | [x, y]; [x, y, z]; "#RRGGBB[AA]"; {"Center", "Size"}        |
// | std::optional                 | the value or null                                           |
// | List, Set, Map                | array, array, object; null reads as empty                   |
// | a record with `Describe`      | object; null leaves it as constructed                       |
// | Shared<T>                     | T or null; in assets also "@Path" or {"Class": ...}         |
// | Handle<T>, in assets only     | "#Node", "#Node/Below", "#" (own node) or "@Template/Path"  |
// | Json                          | anything                                                    |
//
// Any other type specialises `Codec`, usually on top of `ValueCodec`.
#pragma once

#include "engine/base/map.h"
#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/data/reader.h"

#include <limits>

namespace Engine {

// For types that are copied by assignment.
template <class T> struct ValueCodec {
    static void Copy(T& to, const T& from, const Copier&) { to = from; }
};

// Declares a codec whose `Read` and `Write` are defined in a source file. Use inside `Engine`.
#define ENGINE_VALUE_CODEC(Type)                                                                   \
    template <> struct Codec<Type> : ValueCodec<Type> {                                            \
        static void Read(Type& value, const Reader& reader);                                       \
        static void Write(const Type& value, JsonWriter& writer);                                  \
    }

ENGINE_VALUE_CODEC(bool);
ENGINE_VALUE_CODEC(float);
ENGINE_VALUE_CODEC(double);
ENGINE_VALUE_CODEC(std::string);
ENGINE_VALUE_CODEC(DateTime);
ENGINE_VALUE_CODEC(TimeSpan);
ENGINE_VALUE_CODEC(Vec2);
ENGINE_VALUE_CODEC(Vec2Int);
ENGINE_VALUE_CODEC(Vec3);
ENGINE_VALUE_CODEC(Vec3Int);
ENGINE_VALUE_CODEC(Color);
ENGINE_VALUE_CODEC(Bounds);
ENGINE_VALUE_CODEC(Json);

template <std::integral T> struct Codec<T> : ValueCodec<T> {
    static void Read(T& value, const Reader& reader) {
        using Limits = std::numeric_limits<T>;
        constexpr std::int64_t max = std::min<std::uint64_t>(Limits::max(), INT64_MAX);
        value = static_cast<T>(reader.Integer(Limits::min(), max));
    }
    static void Write(T value, JsonWriter& writer) {
        writer.Integer(static_cast<std::int64_t>(value));
    }
};

template <NamedEnum E> struct Codec<E> : ValueCodec<E> {
    static void Read(E& value, const Reader& reader) {
        value = static_cast<E>(reader.Enum(EnumTableOf(value)));
    }
    static void Write(E value, JsonWriter& writer) { writer.Integer(static_cast<int>(value)); }
};

template <class T>
concept DescribedRecord = requires(T& record, Fields& fields) { record.Describe(fields); };

template <DescribedRecord T> struct Codec<T> {
    static void Describe(void* record, Fields& fields) {
        static_cast<T*>(record)->Describe(fields);
    }

    static void Read(T& value, const Reader& reader) { reader.Record(&value, Describe); }
    static void Write(const T& value, JsonWriter& writer) { WriteRecord(&value, Describe, writer); }
    static void Copy(T& to, const T& from, const Copier& copier) {
        copier.Record(&to, &from, Describe);
    }
};

template <class T> struct Codec<std::optional<T>> {
    static void Read(std::optional<T>& value, const Reader& reader) {
        if (reader.Value().IsNull()) return value.reset();
        value = T{};
        Codec<T>::Read(*value, reader);
    }
    static void Write(const std::optional<T>& value, JsonWriter& writer) {
        value ? Codec<T>::Write(*value, writer) : writer.Null();
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, const Copier& copier) {
        if (!from) return to.reset();
        to = T{};
        Codec<T>::Copy(*to, *from, copier);
    }
};

template <class T> struct Codec<List<T>> {
    static void Read(List<T>& list, const Reader& reader) {
        // Sized first, because references are filled in later through their addresses.
        list.Clear();
        list.Resize(reader.ItemCount());
        for (int i = 0; i < list.Count(); ++i) {
            if constexpr (std::same_as<T, bool>)
                list[i] = reader.Item(i).Bool();
            else
                Codec<T>::Read(list[i], reader.Item(i));
        }
    }
    static void Write(const List<T>& list, JsonWriter& writer) {
        writer.BeginArray();
        for (const T& item : list.Std()) Codec<T>::Write(item, writer);
        writer.EndArray();
    }
    static void Copy(List<T>& to, const List<T>& from, const Copier& copier) {
        to.Clear();
        for (const T& item : from.Std()) {
            T copy{};
            Codec<T>::Copy(copy, item, copier);
            to.Add(std::move(copy));
        }
    }
};

template <class T> struct Codec<Set<T>> : ValueCodec<Set<T>> {
    static void Read(Set<T>& set, const Reader& reader) {
        List<T> items;
        Codec<List<T>>::Read(items, reader);
        set.Clear();
        for (const T& item : items) set.Add(item);
    }
    static void Write(const Set<T>& set, JsonWriter& writer) {
        Codec<List<T>>::Write(set.Items(), writer);
    }
};

// A key is a text, a whole number, an enumeration (by name) or a date-time.
template <class K, class V> struct Codec<Map<K, V>> {
    static void Read(Map<K, V>& map, const Reader& reader) {
        // Keys first, because references are filled in later through their addresses.
        map.Clear();
        for (const Json::Member& member : reader.Members()) map.Set(ReadKey(member, reader), V{});
        for (const Json::Member& member : reader.Members()) {
            Codec<V>::Read(map.At(ReadKey(member, reader)), reader.Child(member.Key, member.Value));
        }
    }
    static void Write(const Map<K, V>& map, JsonWriter& writer) {
        writer.BeginObject();
        for (const auto& [key, value] : map) {
            writer.Key(ToText(key));
            Codec<V>::Write(value, writer);
        }
        writer.EndObject();
    }
    static void Copy(Map<K, V>& to, const Map<K, V>& from, const Copier& copier) {
        to.Clear();
        for (const auto& [key, value] : from) Codec<V>::Copy(to.GetOrAdd(key), value, copier);
    }

private:
    static K ReadKey(const Json::Member& member, const Reader& reader) {
        K key{};
        Codec<K>::Read(key, reader.Child(member.Key, member.Key));
        return key;
    }
};

template <class T> struct Codec<Shared<T>> {
    static constexpr bool IsDescribed = std::derived_from<T, Described>;

    static void Read(Shared<T>& value, const Reader& reader) {
        value = nullptr;
        if (reader.Value().IsNull()) return;
        if constexpr (IsDescribed) {
            if (const Shared<Described> named = reader.NamedObject()) {
                value = named.As<T>();
                if (!value) reader.Fail("expected a " + TypeName(typeid(T)));
                return;
            }
        }
        if constexpr (std::is_default_constructible_v<T>) {
            value = Make<T>();
            Codec<T>::Read(*value, reader);
            if constexpr (IsDescribed) {
                if (Linker* linker = reader.GetLinker()) linker->NotifyLoaded(value);
            }
        } else {
            reader.Fail("needs a \"Class\"");
        }
    }
    static void Write(const Shared<T>& value, JsonWriter& writer) {
        value ? Codec<T>::Write(*value, writer) : writer.Null();
    }
    static void Copy(Shared<T>& to, const Shared<T>& from, const Copier& copier) {
        to = from;
        if (!from || !copier.CopiesSharedRecords()) return;
        if constexpr (IsDescribed) {
            if ((to = copier.ListedObject(*from).template As<T>())) return;
        }
        if constexpr (std::is_default_constructible_v<T>) {
            to = Make<T>();
            Codec<T>::Copy(*to, *from, copier);
        }
    }
};

// `T` must be complete where the field is described.
template <class T> struct Codec<Handle<T>> {
    static void Read(Handle<T>& value, const Reader& reader) {
        value = nullptr;
        if (reader.Value().IsNull()) return;
        reader.RequireLinker().Link(
            reader, [](Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; },
            [&value](Object& target) { value = dynamic_cast<T*>(&target); });
    }
    static void Write(const Handle<T>&, JsonWriter& writer) { writer.Null(); }
    static void Copy(Handle<T>& to, const Handle<T>& from, const Copier& copier) {
        to = dynamic_cast<T*>(copier.Remap(dynamic_cast<Object*>(from.Get())));
    }
};

// Compact, in declaration order, with nulls and defaults.
template <class T> std::string ToJsonText(const T& value) {
    JsonWriter writer;
    Codec<T>::Write(value, writer);
    return writer.TakeText();
}

// Skips unknown keys, and throws a FormatError for a value of the wrong type.
template <class T> void FillFromJson(T& value, const Json& json) {
    Codec<T>::Read(value, Reader(json));
}

template <class T> T FromJsonText(std::string_view text) {
    T value{};
    FillFromJson(value, Json::Parse(text));
    return value;
}

// A file that the game saved for the player: see `Reader::OfSavedFile`.
template <class T> void FillFromSavedJson(T& value, const Json& json) {
    Codec<T>::Read(value, Reader::OfSavedFile(json));
}

template <class T> T FromSavedJsonText(std::string_view text) {
    T value{};
    FillFromSavedJson(value, Json::Parse(text));
    return value;
}

// Copies the described fields, all the way down.
template <class T> T DeepCopy(const T& value) {
    T copy{};
    Codec<T>::Copy(copy, value, Copier());
    return copy;
}

} // namespace Engine
