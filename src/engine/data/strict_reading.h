// Reads a hand-written file that refers to nothing else, such as a settings file.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

// Makes reading strict, and refuses every reference.
class StandaloneLinker final : public Linker {
public:
    void Link(const Reader& reference, Accepts, Assign) override { reference.Fail(Refusal); }
    std::function<Object*()> LinkWhenUsed(const Reader& reference, Accepts) override {
        reference.Fail(Refusal);
    }
    Shared<Described> LoadAsset(const std::string&) override { throw FormatError(Refusal); }
    void NotifyLoaded(Shared<Described>) override {}
    void Mention(std::string_view, const std::string&, const Reader&) override {}

private:
    static constexpr const char* Refusal = "this file cannot refer to others";
};

// Throws a FormatError for an unknown key or a missing required field too.
template <class T> T FromStrictJsonText(std::string_view text) {
    StandaloneLinker linker;
    const Json json = Json::Parse(text);
    T value{};
    Codec<T>::Read(value, Reader(json, &linker));
    return value;
}

} // namespace Engine
