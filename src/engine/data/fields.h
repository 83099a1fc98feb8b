// One description for each type. A type lists its fields once, in `Describe(Fields&)`, and that
// list serves saves, balance data, templates, wire records and copies. A field may be of any type
// that has a `Codec` (see codec.h).
#pragma once

#include "engine/base/enum.h"
#include "engine/base/object.h"
#include "engine/data/json.h"

#include <functional>
#include <string_view>

// Fields whose key is the member's own name, each listed once:
// HARTHOLD_FIELDS(fields, Speed, Cost) stands for fields("Speed", Speed); fields("Cost", Cost);
// The first argument may be any call of that shape, such as fields.Required.
#define HARTHOLD_FIELDS(fields, ...)                                                               \
    __VA_OPT__(HARTHOLD_FIELDS_EXPAND(HARTHOLD_FIELDS_EACH(fields, __VA_ARGS__)))
#define HARTHOLD_FIELDS_EACH(fields, member, ...)                                                  \
    fields(#member, member);                                                                       \
    __VA_OPT__(HARTHOLD_FIELDS_AGAIN HARTHOLD_FIELDS_PARENS(fields, __VA_ARGS__))
#define HARTHOLD_FIELDS_AGAIN() HARTHOLD_FIELDS_EACH
#define HARTHOLD_FIELDS_PARENS ()
// Enough rescans for about 30 fields in one list: a longer one is written as several.
#define HARTHOLD_FIELDS_EXPAND(...)                                                                \
    HARTHOLD_FIELDS_EXPAND3(HARTHOLD_FIELDS_EXPAND3(HARTHOLD_FIELDS_EXPAND3(__VA_ARGS__)))
#define HARTHOLD_FIELDS_EXPAND3(...)                                                               \
    HARTHOLD_FIELDS_EXPAND2(HARTHOLD_FIELDS_EXPAND2(HARTHOLD_FIELDS_EXPAND2(__VA_ARGS__)))
#define HARTHOLD_FIELDS_EXPAND2(...)                                                               \
    HARTHOLD_FIELDS_EXPAND1(HARTHOLD_FIELDS_EXPAND1(HARTHOLD_FIELDS_EXPAND1(__VA_ARGS__)))
#define HARTHOLD_FIELDS_EXPAND1(...) __VA_ARGS__

namespace Engine {

class Copier;
class Reader;
template <class T> struct Codec;

// A codec behind plain function pointers, so that `Fields` need not be a template.
struct FieldType {
    void (*Read)(void* value, const Reader& reader);
    void (*Write)(const void* value, JsonWriter& writer);
    void (*Copy)(void* to, const void* from, const Copier& copier);
    // The names of an enumeration's values, for text forms that write names; null for other types.
    const EnumTable* (*Enumeration)() = nullptr;
};

template <class T>
inline constexpr FieldType FieldTypeOf{
    [](void* value, const Reader& reader) { Codec<T>::Read(*static_cast<T*>(value), reader); },
    [](const void* value, JsonWriter& writer) {
        Codec<T>::Write(*static_cast<const T*>(value), writer);
    },
    [](void* to, const void* from, const Copier& copier) {
        Codec<T>::Copy(*static_cast<T*>(to), *static_cast<const T*>(from), copier);
    },
    [] {
        if constexpr (NamedEnum<T>)
            return &EnumTableOf(T{});
        else
            return static_cast<const EnumTable*>(nullptr);
    }};

class Described;

class Fields {
public:
    virtual ~Fields() = default;

    // A field that keeps its constructed value when the key is missing.
    template <class T> void operator()(std::string_view key, T& value) {
        Visit({key, &value, FieldTypeOf<T>, false});
    }
    template <class T> void Optional(std::string_view key, T& value) { (*this)(key, value); }
    // A field that a hand-written asset must give, and not as null.
    template <class T> void Required(std::string_view key, T& value) {
        Visit({key, &value, FieldTypeOf<T>, true});
    }

    // A method that templates may bind by name (see bound_calls.h). It takes at most one argument.
    template <class T, class R> void Handler(std::string_view name, R (T::*method)()) {
        if (Described* target = TargetOfHandler(name)) (static_cast<T*>(target)->*method)();
    }
    template <class T, class R, class Arg>
    void Handler(std::string_view name, R (T::*method)(Arg)) {
        Described* target = TargetOfHandler(name);
        if (!target) return;
        std::decay_t<Arg> argument{};
        ReadHandlerArgument(&argument, FieldTypeOf<std::decay_t<Arg>>);
        (static_cast<T*>(target)->*method)(argument);
    }

    // True while the fields are being filled, by reading or by copying.
    virtual bool IsFilling() const { return false; }

protected:
    struct Field {
        std::string_view Key;
        void* Value;
        const FieldType& Type;
        bool IsRequired;
    };

    virtual void Visit(const Field& field) = 0;
    // The object to call, when this visit is the call of that handler.
    virtual Described* TargetOfHandler(std::string_view) { return nullptr; }
    virtual void ReadHandlerArgument(void*, const FieldType&) {}
};

// The base of whatever an asset names by its class: components, data assets, and records of a
// family such as tutorial actions. Such a class is listed in src/app/classes/. A plain record needs
// no base, only a `Describe` of its own.
class Described : public Object {
public:
    virtual void Describe(Fields&) {}

    // Runs once after the object was read from an asset and its references were resolved. This is
    // the place for what an editor would do: filling cached lists and validating. A failure stops
    // the content build.
    virtual void OnLoaded() {}
};

// A data file of its own, with its class under the key "Class".
class Asset : public Described {
public:
    // The file's name without folder or extension.
    const std::string& AssetName() const { return _assetName; }
    void SetAssetName(std::string name) { _assetName = std::move(name); }

private:
    std::string _assetName;
};

} // namespace Engine
