// The widgets of one template in a list. They are opened when taken and closed when given back,
// and the one given back last is handed out first. `T` is a `UIElement`.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source::UI {

template <class T> class UIPool {
public:
    // For a member that is assigned once its owner's fields are read.
    UIPool() = default;
    UIPool(Handle<Node> container, Handle<T> original, Action<Handle<T>> onCreate = {})
        : _container(std::move(container)), _template(std::move(original)),
          _onCreateElement(std::move(onCreate)) {}

    Handle<T> Get(bool open = true, bool setAsLastSibling = true) {
        const Handle<T> element = _free.IsEmpty() ? Create() : _free.TakeAt(_free.Count() - 1);
        if (open) element->Open();
        _spawned.Add(element);
        if (setAsLastSibling) element->GetNode().SetAsLastSibling();
        return element;
    }

    // A widget taken from the pool is among the spawned alone, so only one that is not is looked
    // for among the free, against being given back twice: a crowd's widgets given back together
    // would each search all those given back before.
    void Put(Handle<T> obj, bool closeInstantly = true) {
        if (!obj || (!_spawned.Contains(obj) && _free.Contains(obj))) return;
        obj->PoolReset();
        obj->Close(closeInstantly);
        _free.Add(obj);
        _spawned.Remove(obj);
    }

    // The one taken last goes first.
    void PutAll(bool closeInstantly = true) {
        List<Handle<T>> inUse = _spawned;
        inUse.Reverse();
        for (const Handle<T>& element : inUse) Put(element, closeInstantly);
    }

    const Handle<T>& Template() const { return _template; }
    // In the order in which they were taken.
    const List<Handle<T>>& SpawnedList() const { return _spawned; }

private:
    Handle<T> Create() {
        const Handle<T> element = Instantiate(_template, _container);
        element->Init();
        _onCreateElement(element);
        return element;
    }

    Handle<Node> _container;
    Handle<T> _template;
    Action<Handle<T>> _onCreateElement;
    List<Handle<T>> _spawned;
    List<Handle<T>> _free;
};

} // namespace Source::UI

namespace Source {
using UI::UIPool;
}
