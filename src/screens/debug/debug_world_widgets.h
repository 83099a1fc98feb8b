// Labels for the developer that hang over points of the world and say whatever they are told.
#pragma once

#include "core/pools/ui_pool.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
}

namespace Source {

class DebugWorldWidget : public UIElement {
public:
    void Describe(Fields& fields) override;
    void Set(std::function<Vec3()> position, std::function<std::string()> text);
    void PoolReset() override;

    Handle<Text> Text;

private:
    void Update() override;

    std::function<Vec3()> _position;
    std::function<std::string()> _text;
};

class DebugWorldWidgetsContainer : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<DebugWorldWidget> Spawn(std::function<Vec3()> posUpdateFunc,
                                   std::function<std::string()> textUpdateFunc);
    // Back to the pool, closing as it goes.
    void Despawn(const Handle<DebugWorldWidget>& label);

    Handle<Node> Root;
    Handle<DebugWorldWidget> WidgetTemplate;

private:
    void Awake() override;

    UIPool<DebugWorldWidget> _pool;
};

} // namespace Source
