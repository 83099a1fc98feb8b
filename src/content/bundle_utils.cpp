#include "content/bundle_utils.h"

#include "content/loading_content_service.h"
#include "engine/base/process.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"

namespace CDN::Utilities::BundleUtils {
namespace {

struct OpenBundle {
    Shared<Bundle> Files;
    Handle<Object> MainAsset;
};

using OpenBundles = Map<std::string, OpenBundle>;

// Only its existence tells that an item is installed, so a damaged file has to go for the item
// ever to be fetched again.
void Discard(const std::string& path) {
    if (!Files::Exists(path)) return;
    Log::Error("CDN: " + path + " is damaged and will be installed again");
    Guarded([&] { Files::Delete(path); });
    if (const auto& content = Get::Service<LoadingContentService>()) content->DropDamaged(path);
}

template <class Load>
const OpenBundle* FindOrOpen(const std::string& path, const std::string& key, Load loadMainAsset) {
    OpenBundles& bundles = Global<OpenBundles>();
    if (GetLoaded(key)) return bundles.Find(key);

    OpenBundle opened{Bundle::Open(path), nullptr};
    if (opened.Files) Guarded([&] { opened.MainAsset = loadMainAsset(*opened.Files); });
    if (!opened.MainAsset) {
        Discard(path);
        return nullptr;
    }
    bundles.Set(key, std::move(opened));
    return bundles.Find(key);
}

} // namespace

Handle<Node> GetTemplate(const std::string& path, const std::string& bundleName) {
    const auto load = [&](Bundle& bundle) { return bundle.LoadTemplate(bundleName); };
    const OpenBundle* bundle = FindOrOpen(path, bundleName + ComponentSuffix, load);
    return bundle ? bundle->MainAsset.As<Node>() : nullptr;
}

Shared<Described> GetAsset(const std::string& path, const std::string& bundleName) {
    const auto load = [&](Bundle& bundle) { return bundle.LoadAsset(bundleName); };
    const OpenBundle* bundle = FindOrOpen(path, bundleName + ObjectSuffix, load);
    return bundle ? load(*bundle->Files) : nullptr;
}

Handle<Object> GetLoaded(const std::string& key) {
    return Global<OpenBundles>().GetOr(key).MainAsset;
}

void UnloadMapBundle(const std::string& key) { Global<OpenBundles>().Remove(key); }

} // namespace CDN::Utilities::BundleUtils
