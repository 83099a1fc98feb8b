/*
 * Opens bundles on demand and remembers those whose main asset loaded. A request first looks for
 * its key among the open bundles, then tries the copy kept by the content check, and at last opens
 * the file. If no main asset comes out, the file is discarded and the caller gets an empty result.
 * Both maps are global, so all callers share them.
 */
#include "content/bundle_utils.h"

#include "content/loading_content_service.h"
#include "engine/base/process.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"

namespace CDN::Utilities::BundleUtils {
namespace {

// Files is kept beside the main asset because GetAsset loads from it again on later calls.
struct OpenBundle {
    Shared<Bundle> Files;
    Handle<Object> MainAsset;
};

using OpenBundles = Map<std::string, OpenBundle>;

struct CheckedBundle {
    std::string Bytes;
    Shared<Bundle> Files;
};

// By path.
using CheckedBundles = Map<std::string, CheckedBundle>;

// Only its existence tells that an item is installed, so a damaged file has to go for the item
// ever to be fetched again.
void Discard(const std::string& path) {
    // A file that is simply absent is no damage, so nothing is logged or dropped for it.
    if (!Files::Exists(path)) return;
    Log::Error("CDN: " + path + " is damaged and will be installed again");
    Guarded([&] { Files::Delete(path); });
    if (const auto& content = Get::Service<LoadingContentService>()) content->DropDamaged(path);
}

// A file changed or gone since its check is opened as it is now.
Shared<Bundle> TakeCheckedOrOpen(const std::string& path) {
    CheckedBundles& kept = Global<CheckedBundles>();
    const CheckedBundle checked = kept.GetOr(path);
    // The entry is removed before the comparison, so a kept bundle serves one opening at most,
    // whether or not its bytes still match.
    kept.Remove(path);
    const bool isAsChecked = checked.Files && Files::Read(path) == checked.Bytes;
    return isAsChecked ? checked.Files : Bundle::Open(path);
}

template <class Open, class Load>
const OpenBundle* FindOrOpen(const std::string& path, const std::string& key, Open open,
                             Load loadMainAsset) {
    OpenBundles& bundles = Global<OpenBundles>();
    // A key counts as open as long as its main asset is there; otherwise the bundle is opened
    // afresh and its entry replaced.
    if (GetLoaded(key)) return bundles.Find(key);

    OpenBundle opened{open(path), nullptr};
    if (opened.Files) Guarded([&] { opened.MainAsset = loadMainAsset(*opened.Files); });
    // This covers both a bundle that did not open and one that opened without yielding its main
    // asset.
    if (!opened.MainAsset) {
        Discard(path);
        return nullptr;
    }
    bundles.Set(key, std::move(opened));
    // The entry was moved into the map, so the result points there. Callers read it at once and do
    // not keep the pointer.
    return bundles.Find(key);
}

} // namespace

Handle<Node> GetTemplate(const std::string& path, const std::string& bundleName) {
    const auto load = [&](Bundle& bundle) { return bundle.LoadTemplate(bundleName); };
    const OpenBundle* bundle =
        FindOrOpen(path, bundleName + ComponentSuffix, TakeCheckedOrOpen, load);
    return bundle ? bundle->MainAsset.As<Node>() : nullptr;
}

Shared<Described> GetAsset(const std::string& path, const std::string& bundleName) {
    const auto load = [&](Bundle& bundle) { return bundle.LoadAsset(bundleName); };
    const OpenBundle* bundle = FindOrOpen(path, bundleName + ObjectSuffix, TakeCheckedOrOpen, load);
    // The stored main asset shows that the bundle is good, but the result itself is requested from
    // Files on each call.
    return bundle ? load(*bundle->Files) : nullptr;
}

Handle<Object> GetLoaded(const std::string& key) {
    // An unknown key gives an empty entry and so an empty handle.
    return Global<OpenBundles>().GetOr(key).MainAsset;
}

// The key is the bundle's name with its suffix, as in GetLoaded, and not the bare name.
void UnloadMapBundle(const std::string& key) { Global<OpenBundles>().Remove(key); }

void KeepChecked(const std::string& path, std::string bytes, Shared<Bundle> bundle) {
    Global<CheckedBundles>().Set(path, {std::move(bytes), std::move(bundle)});
}

void LetGoOfChecked() { Global<CheckedBundles>().Clear(); }

} // namespace CDN::Utilities::BundleUtils
