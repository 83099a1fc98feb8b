// A dictionary that an asset stores. It is written as a JSON object or, when its keys are
// references to nodes, as two parallel arrays: {"m_keys": ["#Day"], "m_values": ["#Sun"]}.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"
#include "engine/scene/node.h"

namespace Source {

template <class K, class V> class SerializableDictionary : public Map<K, V> {
public:
    using Map<K, V>::Map;
    explicit SerializableDictionary(const Map<K, V>& dict) : Map<K, V>(dict) {}

    void CopyFrom(const Map<K, V>& dict) { Map<K, V>::operator=(dict); }

    void OnBeforeSerialize() {
        m_keys = this->Keys();
        m_values = this->Values();
    }
    // A stored form whose arrays do not match is ignored; of equal keys the last one wins.
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->Count() != m_values->Count()) return;
        this->Clear();
        for (int i = 0; i < m_keys->Count(); ++i) this->Set((*m_keys)[i], (*m_values)[i]);
        m_keys.reset();
        m_values.reset();
    }

    // Present only around storing and loading.
    std::optional<List<K>> m_keys;
    std::optional<List<V>> m_values;
};

using StringStringDictionary = SerializableDictionary<std::string, std::string>;
using StringIntDictionary = SerializableDictionary<std::string, int>;
using IntStringDictionary = SerializableDictionary<int, std::string>;
using IntColorDictionary = SerializableDictionary<int, Color>;
using StringTransformDictionary = SerializableDictionary<std::string, Handle<Node>>;
using StringSceneObjectDictionary = SerializableDictionary<std::string, Handle<Node>>;

} // namespace Source

namespace Engine {

template <class K, class V> struct Codec<Source::SerializableDictionary<K, V>> {
    using Dictionary = Source::SerializableDictionary<K, V>;

    static constexpr bool HasTextKeys = requires(const K& key) { ToText(key); };

    static void Read(Dictionary& dictionary, const Reader& reader) {
        if constexpr (HasTextKeys) {
            if (!reader.Value().Find("m_keys")) return Codec<Map<K, V>>::Read(dictionary, reader);
        }
        reader.Record(&dictionary, DescribeStoredForm);
        // References are filled in later, so the entries are built when the file has loaded.
        if (Linker* linker = reader.GetLinker())
            linker->NotifyLoaded(Make<Finisher>(dictionary));
        else
            dictionary.OnAfterDeserialize();
    }
    static void Write(const Dictionary& dictionary, JsonWriter& writer) {
        Dictionary stored = dictionary;
        stored.OnBeforeSerialize();
        WriteRecord(&stored, DescribeStoredForm, writer);
    }
    static void Copy(Dictionary& to, const Dictionary& from, const Copier& copier) {
        to.Clear();
        for (const auto& [key, value] : from) {
            K copiedKey{};
            Codec<K>::Copy(copiedKey, key, copier);
            Codec<V>::Copy(to.GetOrAdd(copiedKey), value, copier);
        }
    }

private:
    struct Finisher : Described {
        explicit Finisher(Dictionary& dictionary) : Target(dictionary) {}
        void OnLoaded() override { Target.OnAfterDeserialize(); }

        Dictionary& Target;
    };

    static void DescribeStoredForm(void* record, Fields& fields) {
        fields("m_keys", static_cast<Dictionary*>(record)->m_keys);
        fields("m_values", static_cast<Dictionary*>(record)->m_values);
    }
};

} // namespace Engine
