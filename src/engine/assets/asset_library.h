// A set of hand-written files, loaded by path (without ".json") and kept: the built-in resources,
// or one bundle. A file with a "Class" is a data asset; any other is a template, which loads as a
// dormant tree of nodes for `Instantiate` to clone.
//
// A missing file gives an empty result. A malformed one throws a FormatError that names the file
// and the path to the key.
#pragma once

#include "engine/base/map.h"
#include "engine/data/json.h"
#include "engine/scene/node.h"

namespace Engine {

class IFileSource {
public:
    virtual ~IFileSource() = default;
    // Paths are relative, with "/" and with their extension.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    virtual List<std::string> Paths() const = 0;
};

class MemoryFileSource final : public IFileSource {
public:
    std::optional<std::string> Read(const std::string& path) const override;
    List<std::string> Paths() const override { return Files.Keys(); }

    Map<std::string, std::string> Files;
};

// The host provides the built-in resources as this.
struct BuiltInFiles {
    std::shared_ptr<IFileSource> Source;
};

class AssetLibrary {
public:
    // What `source` lacks is looked for in `fallback`, which must outlive this library.
    explicit AssetLibrary(std::shared_ptr<IFileSource> source, AssetLibrary* fallback = nullptr);
    ~AssetLibrary();

    // Empty also when the asset is of another class.
    template <class T> Shared<T> Load(const std::string& path) {
        return LoadAsset(path).template As<T>();
    }
    // The data assets of that class in a folder and below it, ordered by path.
    template <class T> List<Shared<T>> LoadAll(const std::string& folder) {
        List<Shared<T>> assets;
        for (const std::string& path : PathsIn(folder)) {
            if (Shared<T> asset = Load<T>(path)) assets.Add(asset);
        }
        return assets;
    }
    Shared<Described> LoadAsset(const std::string& path);

    Handle<Node> LoadTemplate(const std::string& path);
    // The component on the template's root.
    template <class T> Handle<T> LoadTemplate(const std::string& path) {
        const Handle<Node> root = LoadTemplate(path);
        return root ? root->GetComponent<T>() : nullptr;
    }

    // Null when the file is missing.
    const Json* LoadJson(const std::string& path);
    // Any file, by its path with extension.
    std::optional<std::string> ReadFile(const std::string& path) const;
    // This library's own JSON files, ordered, without extension. The empty folder gives them all.
    List<std::string> PathsIn(const std::string& folder) const;

    // Bounds how far this library's templates and assets may expand in all, for files that a
    // stranger may have written. Without it there is no such bound.
    void LimitExpansion(std::int64_t weight) { _expansionLeft = weight; }
    // Counts one expansion's `weight`; false once past the bound, which then stays spent.
    bool SpendExpansion(std::int64_t weight);

    // A check of every file, as the content build makes, builds the templates that assets name
    // for building when used (`LazyTemplate`) together with the assets, failing as they fail.
    bool BuildsLazyTemplatesAtOnce = false;

    // Told of every sprite, sound and text that a loaded file names: (kind, name, place).
    std::function<void(std::string_view, const std::string&, const std::string&)> OnMention;

private:
    const Json* OwnJson(const std::string& path);

    std::shared_ptr<IFileSource> _source;
    AssetLibrary* _fallback;
    Map<std::string, std::unique_ptr<Json>> _files;
    Map<std::string, Shared<Described>> _assets;
    Map<std::string, std::unique_ptr<Node>> _templates;
    std::int64_t _expansionLeft = INT64_MAX;
    // Of the assets and templates being loaded, each by one that names it.
    int _loadingDepth = 0;
};

// The resources built into the application.
AssetLibrary& Resources();

} // namespace Engine
