/*
 * Loads data assets and templates from JSON files by path and keeps them, so that a repeated
 * request gives the same object. A load takes the parsed file, expands its templates, reads or
 * builds the objects, and resolves references last. The result enters its map before that last
 * step, so files can refer back to it, and is taken out again if the step throws. Paths that this
 * library lacks go to the fallback, which keeps its results in its own maps.
 */
#include "engine/assets/asset_library.h"

#include "engine/assets/template_builder.h"
#include "engine/base/process.h"

namespace Engine {

namespace {

constexpr std::string_view JsonExtension = ".json";

bool IsDataAsset(const Json& file) { return file.Find("Class") != nullptr; }

// Assets and templates that name each other in a chain are loaded within each other. A bundle's
// may come from a stranger, whose chain would overflow the stack; the game's own go a few deep.
constexpr int DeepestLoading = 64;

// Raises the depth for its lifetime, and fails when that goes past the deepest.
class Loading {
public:
    Loading(int& depth, const std::string& path) : _depth(depth) {
        // Checked before the increment: a constructor that throws gets no destructor call, so the
        // depth must not have been raised yet.
        if (_depth >= DeepestLoading)
            throw FormatError(path +
                              ".json: too many assets and templates name each other in turn");
        ++_depth;
    }
    ~Loading() { --_depth; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    int& _depth;
};

struct BuiltInLibrary {
    AssetLibrary Library{Outside<BuiltInFiles>().Source};
};

} // namespace

std::optional<std::string> MemoryFileSource::Read(const std::string& path) const {
    const std::string* file = Files.Find(path);
    return file ? std::optional(*file) : std::nullopt;
}

AssetLibrary::AssetLibrary(std::shared_ptr<IFileSource> source, AssetLibrary* fallback)
    : _source(std::move(source)), _fallback(fallback) {}

AssetLibrary::~AssetLibrary() = default;

Shared<Described> AssetLibrary::LoadAsset(const std::string& path) {
    if (const Shared<Described>* loaded = _assets.Find(path)) {
        if (!*loaded) throw FormatError(path + ".json: the asset refers to itself");
        return *loaded;
    }
    const Json* file = OwnJson(path);
    if (!file) return _fallback ? _fallback->LoadAsset(path) : nullptr;
    // A template of this path gives an empty result without a look in the fallback, since this
    // library's own file hides the one there.
    if (!IsDataAsset(*file)) return nullptr;

    const Loading loading(_loadingDepth, path);
    // The null entry marks an asset that is still being read. A chain of assets that comes back to
    // this path meets it and fails above instead of recursing.
    _assets.Add(path, nullptr);
    try {
        const Json contents = TemplateExpander(*this).Substitute(*file, path);
        AssetLinker linker(*this);
        const Shared<Described> asset = Reader(contents, &linker, path + ".json: ").NamedObject();
        if (const Shared<Asset> named = asset.As<Asset>()) {
            // "pets/cat" gives "cat". Without a slash `rfind` gives `npos`, which wraps to 0 when
            // 1 is added, so the whole path is the name.
            named->SetAssetName(path.substr(path.rfind('/') + 1));
        }
        // Replaces the null mark before `Finish`, because a template loaded there may name this
        // asset and must find the object.
        _assets.Set(path, asset);
        linker.Finish(path + ".json");
        return asset;
    } catch (...) {
        _assets.Remove(path);
        throw;
    }
}

Handle<Node> AssetLibrary::LoadTemplate(const std::string& path) {
    if (const std::unique_ptr<Node>* loaded = _templates.Find(path)) return loaded->get();
    const Json* file = OwnJson(path);
    if (!file) return _fallback ? _fallback->LoadTemplate(path) : nullptr;
    if (IsDataAsset(*file)) return nullptr;

    const Loading loading(_loadingDepth, path);
    TemplateBuilder builder(*this, path);
    std::unique_ptr<Node> built = builder.Build(TemplateExpander(*this).Expand(path));
    Node& root = *built;
    // An asset that was read on the way may have loaded this template already.
    if (!_templates.TryAdd(path, std::move(built))) return _templates.At(path).get();
    // The tree is already in the map here, so a template that refers to itself, or to one that
    // refers back, finds this root instead of building it again. On failure the entry goes, and a
    // later call starts anew.
    try {
        builder.Link(root);
    } catch (...) {
        _templates.Remove(path);
        throw;
    }
    return &root;
}

const Json* AssetLibrary::LoadJson(const std::string& path) {
    const Json* file = OwnJson(path);
    return file || !_fallback ? file : _fallback->LoadJson(path);
}

std::optional<std::string> AssetLibrary::ReadFile(const std::string& path) const {
    std::optional<std::string> file = _source->Read(path);
    return file || !_fallback ? file : _fallback->ReadFile(path);
}

List<std::string> AssetLibrary::PathsIn(const std::string& folder) const {
    // The added slash keeps the folder "ui" from matching "ui2/menu.json" too.
    const std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
    List<std::string> paths;
    for (const std::string& path : _source->Paths()) {
        if (!path.starts_with(prefix) || !path.ends_with(JsonExtension)) continue;
        paths.Add(path.substr(0, path.size() - JsonExtension.size()));
    }
    paths.Sort(std::less());
    return paths;
}

const Json* AssetLibrary::OwnJson(const std::string& path) {
    // The map holds each file through a `unique_ptr`, so pointers handed out stay valid when
    // entries are added. A missing file is not remembered: the source is asked again next time.
    if (const std::unique_ptr<Json>* parsed = _files.Find(path)) return parsed->get();
    const std::string name = path + std::string(JsonExtension);
    const std::optional<std::string> text = _source->Read(name);
    if (!text) return nullptr;
    try {
        _files.Add(path, std::make_unique<Json>(Json::Parse(*text)));
    } catch (const FormatError& failure) {
        throw FormatError(name + ": " + failure.what());
    }
    return _files.At(path).get();
}

bool AssetLibrary::SpendExpansion(std::int64_t weight) {
    if (weight > _expansionLeft) {
        // With 10 left, a weight of 12 fails and leaves 0, so a later weight of 1 fails as well.
        // Comparing before subtracting also keeps the rest from going negative.
        _expansionLeft = 0;
        return false;
    }
    _expansionLeft -= weight;
    return true;
}

AssetLibrary& Resources() { return Global<BuiltInLibrary>().Library; }

} // namespace Engine
