/*
 * Places pooled labels whose position and text come from callbacks asked again at each Update.
 * Spawn takes a label from the pool and gives it both callbacks; Despawn hands it back.
 */
#include "screens/debug/debug_world_widgets.h"

#include "engine/data/codec.h"
#include "engine/widgets/text.h"

namespace Source {

void DebugWorldWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("Text", Text);
}

void DebugWorldWidget::Set(std::function<Vec3()> position, std::function<std::string()> text) {
    _position = std::move(position);
    _text = std::move(text);
}

void DebugWorldWidget::PoolReset() {
    UIElement::PoolReset();
    // Dropping the callbacks also releases whatever they captured, and Update then leaves the
    // pooled label alone.
    Set({}, {});
}

void DebugWorldWidget::Update() {
    // Either callback may be empty; the position or text then stays as it is.
    if (_position) GetNode().SetPosition(_position());
    if (_text) Text->SetText(_text());
}

void DebugWorldWidgetsContainer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("Root", Root);
    fields.Required("WidgetTemplate", WidgetTemplate);
}

// The pool needs both described fields, so Spawn may be used only after Awake.
void DebugWorldWidgetsContainer::Awake() { _pool = UIPool<DebugWorldWidget>(Root, WidgetTemplate); }

Handle<DebugWorldWidget>
DebugWorldWidgetsContainer::Spawn(std::function<Vec3()> posUpdateFunc,
                                  std::function<std::string()> textUpdateFunc) {
    const Handle<DebugWorldWidget> label = _pool.Get();
    label->Set(std::move(posUpdateFunc), std::move(textUpdateFunc));
    return label;
}

void DebugWorldWidgetsContainer::Despawn(const Handle<DebugWorldWidget>& label) {
    _pool.Put(label, false);
}

} // namespace Source
