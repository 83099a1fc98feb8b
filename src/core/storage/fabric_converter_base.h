// Reads a record of a family whose JSON object names its class by a number. It only reads: such a
// record is written like any other, the number among its fields. `T::Describe` must be virtual.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

namespace Data::Serialization::Converters {

template <class T> class FabricConverterBase {
public:
    static constexpr bool CanWrite = false;
    template <class U> static constexpr bool CanConvert = std::derived_from<U, T>;

    explicit FabricConverterBase(std::string idFieldName = {})
        : _idFieldName(idFieldName.empty() ? "id" : std::move(idFieldName)) {}
    virtual ~FabricConverterBase() = default;

    Shared<T> ReadJson(const Reader& reader) const {
        if (reader.Value().IsNull()) return nullptr;
        if (!reader.Value().IsObject()) reader.Fail("expected an object");
        int id = 0;
        if (const Json* member = reader.Value().Find(_idFieldName)) {
            Codec<int>::Read(id, reader.Child(_idFieldName, *member));
        }
        const Shared<T> record = CreateFromID(id);
        Codec<T>::Read(*record, reader);
        return record;
    }

    [[noreturn]] void WriteJson(JsonWriter&, const T&) const {
        throw StateError("FabricConverter should only be used while deserializing.");
    }

protected:
    // A new, empty record of the class that `id` names.
    virtual Shared<T> CreateFromID(int id) const = 0;

private:
    std::string _idFieldName;
};

} // namespace Data::Serialization::Converters
