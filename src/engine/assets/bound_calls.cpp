/*
 * Turns texts that name a handler into calls, and runs them on demand. Reading splits each text at
 * once but leaves the search for its component to a step deferred on the linker, so a call has no
 * target until that step has run. Both running a call and testing for a handler go through the
 * object's own `Describe`, with a visitor that picks out one name.
 */
#include "engine/assets/bound_calls.h"

#include "engine/assets/asset_linker.h"

namespace Engine {

namespace {

// Looks for one handler among an object's descriptions, and calls it when given an argument.
class HandlerSearch final : public Fields {
public:
    HandlerSearch(Described& object, std::string_view name, const Json* argument)
        : _object(object), _name(name), _argument(argument) {}

    bool Run() {
        _object.Describe(*this);
        return _isFound;
    }

private:
    void Visit(const Field&) override {}

    // Returning null even for a match is how `HasHandler` learns that the handler exists without
    // handing over the object. The name is compared first, so that `_isFound` is set by a match
    // alone.
    Described* TargetOfHandler(std::string_view name) override {
        if (name != _name || std::exchange(_isFound, true)) return nullptr;
        return _argument ? &_object : nullptr;
    }

    void ReadHandlerArgument(void* value, const FieldType& type) override {
        if (!_argument->IsNull()) type.Read(value, Reader(*_argument, nullptr, _name));
    }

    Described& _object;
    std::string_view _name;
    const Json* _argument;
    bool _isFound = false;
};

struct CallText {
    std::optional<std::string> NodePath;
    std::string ClassName, Handler;
    std::optional<Json> Argument;
};

// "#Details:UIElement.Open(2)" becomes node path "Details", class "UIElement", handler "Open" and
// argument 2. The argument is cut off first, so that a point or colon inside it is not taken for a
// separator.
CallText ParseCall(const Reader& reader) {
    std::string_view text = reader.String();
    CallText call;
    if (const std::size_t open = text.find('(');
        open != std::string_view::npos && text.ends_with(')')) {
        const std::string_view argument = text.substr(open + 1, text.size() - open - 2);
        // A bare word, such as the name of an enumeration's value, stands for that text.
        const bool isWord = !argument.empty() && argument[0] >= 'A' && argument[0] <= 'Z';
        // Empty brackets leave the argument unset, so the event's own is passed on.
        if (!argument.empty())
            call.Argument = isWord ? Json(std::string(argument)) : Json::Parse(argument);
        text = text.substr(0, open);
    }
    if (const std::size_t colon = text.find(':');
        text.starts_with('#') && colon != std::string_view::npos) {
        call.NodePath = text.substr(1, colon - 1);
        text.remove_prefix(colon + 1);
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) reader.Fail("expected \"Class.Handler\"");
    call.ClassName = text.substr(0, point);
    call.Handler = text.substr(point + 1);
    return call;
}

// An exact class match wins even over a nearer component of another class that has the handler.
// With a node path only the start node is searched; otherwise the walk goes up through the
// parents.
Component& FindCallTarget(Node& start, const CallText& call, const Reader& at) {
    Component* nearest = nullptr;
    for (Node* node = &start; node; node = call.NodePath ? nullptr : node->ParentOrNull()) {
        for (int i = 0; i < node->ComponentCount(); ++i) {
            Component& component = node->ComponentAt(i);
            if (!HasHandler(component, call.Handler)) continue;
            if (TypeName(typeid(component)) == call.ClassName) return component;
            if (!nearest) nearest = &component;
        }
    }
    if (!nearest) at.Fail(Format("no {0} here has the handler {1}", call.ClassName, call.Handler));
    return *nearest;
}

} // namespace

bool HasHandler(Described& object, std::string_view name) {
    return HandlerSearch(object, name, nullptr).Run();
}

bool CallHandler(Described& object, std::string_view name, const Json& argument) {
    return HandlerSearch(object, name, &argument).Run();
}

void BoundCalls::operator()(const Json& argument) const {
    for (const Call& call : _calls) {
        if (call.Target) CallHandler(*call.Target, call.Handler, call.Argument.value_or(argument));
    }
}

void Codec<BoundCalls>::Read(BoundCalls& calls, const Reader& reader) {
    const bool isSingle = reader.Value().IsString();
    calls._calls.Clear();
    // Sized once before the loop, since the deferred steps keep references to the elements, and
    // growing the list later could move them.
    calls._calls.Resize(isSingle ? 1 : reader.ItemCount());
    for (int i = 0; i < calls._calls.Count(); ++i) {
        const CallText text = ParseCall(isSingle ? reader : reader.Item(i));
        BoundCalls::Call& call = calls._calls[i];
        call = {.Handler = text.Handler, .Argument = text.Argument};
        auto& linker = dynamic_cast<AssetLinker&>(reader.RequireLinker());
        linker.Defer(reader, [&call, text](Node* from, const Reader& at) {
            Node& start = AssetLinker::FindNear(from, text.NodePath.value_or(""), at);
            call.Target = &FindCallTarget(start, text, at);
        });
    }
}

void Codec<BoundCalls>::Write(const BoundCalls&, JsonWriter& writer) { writer.Null(); }

// The assignment alone would leave the targets as they are in `from`, so each one then goes
// through the copier.
void Codec<BoundCalls>::Copy(BoundCalls& to, const BoundCalls& from, const Copier& copier) {
    to = from;
    for (BoundCalls::Call& call : to._calls) {
        Codec<Handle<Described>>::Copy(call.Target, Handle<Described>(call.Target), copier);
    }
}

} // namespace Engine
