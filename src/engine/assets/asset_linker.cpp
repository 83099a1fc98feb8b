/*
 * Gathers the references of a file as deferred actions while its objects are read, and runs them
 * in `Finish`. A "#" reference is searched from the node that `SetNode` had named when the
 * reference was deferred; an "@" reference loads a template through the library. The loaded
 * objects are notified only after all gathered actions have run, so `OnLoaded` can use the linked
 * fields.
 */
#include "engine/assets/asset_linker.h"

namespace Engine {

namespace {

// The node itself is tried before its components, then the components in order, so the first match
// wins.
Object* FirstAccepted(Node& node, Linker::Accepts accepts) {
    if (accepts(node)) return &node;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        if (accepts(node.ComponentAt(i))) return &node.ComponentAt(i);
    }
    return nullptr;
}

Object& Accepted(Node& target, Linker::Accepts accepts, const std::string& name, const Reader& at) {
    Object* accepted = FirstAccepted(target, accepts);
    if (!accepted) at.Fail(name + " lacks the component that this field needs");
    return *accepted;
}

Node& TemplateNamed(AssetLibrary& library, const std::string& reference, const Reader& at) {
    const Handle<Node> root = library.LoadTemplate(reference.substr(1));
    if (!root) at.Fail("there is no template " + reference);
    return *root;
}

} // namespace

void AssetLinker::Finish(const std::string& place) {
    // The list is moved out before the walk, so an action that defers another does not change the
    // list being iterated.
    for (const std::function<void()>& resolve : std::exchange(_deferred, {})) resolve();
    for (const Shared<Described>& object : std::exchange(_loaded, {})) {
        try {
            object->OnLoaded();
        } catch (const std::exception& failure) {
            throw FormatError(place + ": " + failure.what());
        }
    }
}

void AssetLinker::Defer(const Reader& reader, std::function<void(Node*, const Reader&)> resolve) {
    // Node and path are copied now, since `_node` moves on to other nodes before `Finish`. The
    // reader made later has no contents and serves only to name the place of a failure.
    _deferred.Add([node = _node, path = reader.Path(), resolve = std::move(resolve)] {
        resolve(node, Reader(Json(), nullptr, path));
    });
}

Node& AssetLinker::FindNear(Node* from, std::string_view path, const Reader& at) {
    if (!from) at.Fail("a data asset has no nodes to refer to");
    if (path.empty()) return *from;
    Node* root = from;
    // Widens the search step by step: below the starting node, then that node's own name, then the
    // same for its parent. A nearer match thus hides one farther out, and `root` ends as the
    // topmost node.
    for (Node* scope = from; scope; scope = scope->ParentOrNull()) {
        if (const Handle<Node> found = scope->Find(path)) return *found;
        if (scope->Name() == path) return *scope;
        root = scope;
    }
    // A path may also start with the root's name: under a root "Menu", "Menu/Panel" is searched
    // again as "Panel". Each round shortens the path, so the recursion ends.
    if (path.starts_with(root->Name() + "/"))
        return FindNear(root, path.substr(root->Name().size() + 1), at);
    at.Fail("there is no node #" + std::string(path));
}

void AssetLinker::Link(const Reader& reference, Accepts accepts, Assign assign) {
    Defer(reference, [=, this, name = reference.String()](Node* from, const Reader& at) {
        assign(Accepted(FindTarget(from, name, at), accepts, name, at));
    });
}

std::function<Object*()> AssetLinker::LinkWhenUsed(const Reader& reference, Accepts accepts) {
    const std::string& name = reference.String();
    if (!name.starts_with('@')) reference.Fail("expected \"@Template\"");
    // Captures the library, not `this`, because the function may be called after this linker is
    // gone. The library must therefore outlive the function.
    std::function<Object*()> build = [&library = _library, accepts, name, path = reference.Path()] {
        const Reader at(Json(), nullptr, path);
        return &Accepted(TemplateNamed(library, name, at), accepts, name, at);
    };
    if (!_library.BuildsLazyTemplatesAtOnce) return build;
    // Built with the other references, failing as they do; the function then gives what was built.
    auto built = std::make_shared<Handle<Object>>();
    // `built` is shared by the deferred action, which fills it during `Finish`, and the returned
    // function, which reads it.
    _deferred.Add([built, build] { *built = build(); });
    return [built] { return built->Get(); };
}

Node& AssetLinker::FindTarget(Node* from, const std::string& reference, const Reader& at) {
    if (reference.starts_with('#'))
        return FindNear(from, std::string_view(reference).substr(1), at);
    if (!reference.starts_with('@')) at.Fail("expected \"#Node\" or \"@Template\"");
    return TemplateNamed(_library, reference, at);
}

Shared<Described> AssetLinker::LoadAsset(const std::string& path) {
    return _library.LoadAsset(path);
}

void AssetLinker::NotifyLoaded(Shared<Described> object) { _loaded.Add(std::move(object)); }

void AssetLinker::Mention(std::string_view kind, const std::string& name, const Reader& where) {
    if (_library.OnMention) _library.OnMention(kind, name, where.Path());
}

} // namespace Engine
