// Calls that a template binds to an event, such as a button's "OnClick": one text or a list of
// them.
//
//     "ShopWindow.Btn_Close"          the nearest ShopWindow on this node or above it
//     "ShopWindow.Btn_Tab(2)"         with a JSON argument, which replaces the event's own
//     "#Details:UIElement.Open"       a component of the node "Details"
//
// The class may be any that describes the handler (`Fields::Handler`); its name is for the reader,
// and decides only when several components on the way have such a handler.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

class BoundCalls {
public:
    bool IsEmpty() const { return _calls.IsEmpty(); }
    // `argument` goes to handlers that take one.
    void operator()(const Json& argument = {}) const;

private:
    friend struct Codec<BoundCalls>;

    struct Call {
        Handle<Described> Target;
        std::string Handler;
        std::optional<Json> Argument;
    };

    List<Call> _calls;
};

template <> struct Codec<BoundCalls> {
    static void Read(BoundCalls& calls, const Reader& reader);
    static void Write(const BoundCalls& calls, JsonWriter& writer);
    static void Copy(BoundCalls& to, const BoundCalls& from, const Copier& copier);
};

bool HasHandler(Described& object, std::string_view name);
// False when the object describes no such handler.
bool CallHandler(Described& object, std::string_view name, const Json& argument);

} // namespace Engine
