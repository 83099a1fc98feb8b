/*
 * Tracks the lives of objects through a shared Lifeline, made on first request, whose Target turns
 * null on destruction or Expire while handles and owners still hold it. Also turns type
 * information into readable names.
 */
#include "engine/base/object.h"

#include "engine/base/text.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Engine {

Object::~Object() {
    if (_lifeline) _lifeline->Target = nullptr;
}

const std::shared_ptr<Lifeline>& Object::GetLifeline() const {
    if (!_lifeline) _lifeline = std::make_shared<Lifeline>(Lifeline{this});
    return _lifeline;
}

// Makes the lifeline if there is none, since IsExpired reports false without one.
void Object::Expire() { GetLifeline()->Target = nullptr; }

Owner Owner::Everlasting() {
    static const Object everlasting;
    static const Owner owner(&everlasting);
    return owner;
}

std::shared_ptr<const Object> Owner::Pin() const {
    return IsAlive() ? _lifeline->Target->weak_from_this().lock() : nullptr;
}

std::string FullTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    return Replace(name ? name.get() : type.name(), "::", ".");
}

std::string TypeName(const std::type_info& type) {
    const std::string name = FullTypeName(type);
    // Searching back from the first '<' ignores template arguments: "A.List<B.C>" gives
    // "List<B.C>".
    const std::size_t point = name.rfind('.', name.find('<'));
    return point == std::string::npos ? name : name.substr(point + 1);
}

} // namespace Engine
