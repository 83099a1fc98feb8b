// Resolves the references of one file once all of its objects exist.
#pragma once

#include "engine/assets/asset_library.h"
#include "engine/data/reader.h"

namespace Engine {

class AssetLinker final : public Linker {
public:
    explicit AssetLinker(AssetLibrary& library) : _library(library) {}

    // The node whose components are being read: "#" references start from it.
    void SetNode(Node* node) { _node = node; }
    // Resolves the references, then tells the objects that they are loaded.
    void Finish(const std::string& place);

    // Runs `resolve` with the other references. It is given the referring node, and the path that
    // its failure should name.
    void Defer(const Reader& reader, std::function<void(Node* from, const Reader& at)> resolve);
    // The nearest node of that path; the node itself for an empty one.
    static Node& FindNear(Node* from, std::string_view path, const Reader& at);

    void Link(const Reader& reference, Accepts accepts, Assign assign) override;
    std::function<Object*()> LinkWhenUsed(const Reader& reference, Accepts accepts) override;
    Shared<Described> LoadAsset(const std::string& path) override;
    void NotifyLoaded(Shared<Described> object) override;
    void Mention(std::string_view kind, const std::string& name, const Reader& where) override;

private:
    Node& FindTarget(Node* from, const std::string& reference, const Reader& at);

    AssetLibrary& _library;
    Node* _node = nullptr;
    List<std::function<void()>> _deferred;
    List<Shared<Described>> _loaded;
};

} // namespace Engine
