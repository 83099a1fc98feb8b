// A field of an asset that names a template, "@Template/Path", built when the game first uses it
// rather than with the asset: for settings that name many templates, of which a game uses a few at
// a time. Read as a `Handle<T>` to the template's root, or to the first `T` there.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

template <class T> class LazyTemplate {
public:
    LazyTemplate() = default;
    explicit LazyTemplate(std::function<Object*()> build) : _build(std::move(build)) {}

    // Empty for a null field. A template that is missing or lacks a `T` throws a FormatError that
    // names the field, each time it is asked for.
    Handle<T> Get() const {
        if (_build) {
            _built = dynamic_cast<T*>(_build());
            _build = nullptr;
        }
        return _built;
    }
    operator Handle<T>() const { return Get(); }
    T* operator->() const { return Get().operator->(); }
    explicit operator bool() const { return static_cast<bool>(Get()); }

private:
    mutable std::function<Object*()> _build;
    mutable Handle<T> _built;
};

template <class T> struct Codec<LazyTemplate<T>> {
    static void Read(LazyTemplate<T>& value, const Reader& reader) {
        value = {};
        if (reader.Value().IsNull()) return;
        value = LazyTemplate<T>(reader.RequireLinker().LinkWhenUsed(
            reader, [](Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; }));
    }
    static void Write(const LazyTemplate<T>&, JsonWriter& writer) { writer.Null(); }
    static void Copy(LazyTemplate<T>& to, const LazyTemplate<T>& from, const Copier&) { to = from; }
};

} // namespace Engine
