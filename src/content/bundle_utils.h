// The bundles that are open, each with its main asset, which has the bundle's name. A bundle that
// is missing or damaged gives an empty result and is not remembered.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Bundle;
}

namespace CDN::Utilities::BundleUtils {

// What follows the bundle's name in its cache key.
inline constexpr const char* ComponentSuffix = "Component";
inline constexpr const char* ObjectSuffix = "Object";

Handle<Node> GetTemplate(const std::string& path, const std::string& bundleName);
Shared<Described> GetAsset(const std::string& path, const std::string& bundleName);
Handle<Object> GetLoaded(const std::string& key);

template <class T>
Handle<T> GetComponentBundle(const std::string& path, const std::string& bundleName) {
    const Handle<Node> root = GetTemplate(path, bundleName);
    return root ? root->GetComponent<T>() : nullptr;
}

template <class T>
Shared<T> GetObjectBundle(const std::string& path, const std::string& bundleName) {
    return GetAsset(path, bundleName).template As<T>();
}

// Without opening anything.
template <class T> Handle<T> GetLoadedBundle(const std::string& key) {
    const Handle<Object> loaded = GetLoaded(key);
    const Handle<Node> root = loaded.As<Node>();
    return root ? root->GetComponent<T>() : loaded.As<T>();
}

// Destroys the templates that came from the bundle.
void UnloadMapBundle(const std::string& key);

// A bundle that the content check has just read whole and found sound, its view or asset loaded,
// kept with the bytes it was read from for its first opening, so that what the game opens next is
// not unpacked, parsed and built a second time. That opening takes it only while the file still
// holds those bytes.
void KeepChecked(const std::string& path, std::string bytes, Shared<Bundle> bundle);
// A new round of checks lets go of what the last one kept and nothing opened.
void LetGoOfChecked();

} // namespace CDN::Utilities::BundleUtils
