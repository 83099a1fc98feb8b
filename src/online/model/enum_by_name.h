// A field of an enumeration that a file writes by name rather than by number:
//
//     auto status = EnumByName(Status);
//     fields("Status", status);
//
// Reading takes the name or the number.
#pragma once

#include "engine/data/codec.h"

namespace BackendApi {

template <Engine::NamedEnum E> struct EnumByName {
    explicit EnumByName(E& value) : Value(value) {}

    E& Value;
};

} // namespace BackendApi

namespace Engine {

template <NamedEnum E> struct Codec<BackendApi::EnumByName<E>> {
    static void Read(BackendApi::EnumByName<E>& field, const Reader& reader) {
        field.Value = static_cast<E>(reader.Enum(EnumTableOf(field.Value)));
    }
    static void Write(const BackendApi::EnumByName<E>& field, JsonWriter& writer) {
        writer.String(NameOf(field.Value));
    }
    static void Copy(BackendApi::EnumByName<E>& to, const BackendApi::EnumByName<E>& from,
                     const Copier&) {
        to.Value = from.Value;
    }
};

} // namespace Engine
