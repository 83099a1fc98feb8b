#include "engine/widgets/widget.h"

namespace Engine {

// A component leaves its node only by moving the node's shape version on, so while that stands
// the rectangle found last is still there, without following its handle.
RectTransform& Widget::GetRect() const {
    if (_rectPointer && _rectVersion == GetNode().ShapeVersion()) return *_rectPointer;
    if (!_rect) _rect = &RectTransform::Of(GetNode());
    _rectPointer = _rect.Get();
    _rectVersion = GetNode().ShapeVersion();
    return *_rectPointer;
}

void Widget::OnLoaded() { GetRect(); }

void Widget::Awake() { GetRect(); }

} // namespace Engine
