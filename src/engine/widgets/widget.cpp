#include "engine/widgets/widget.h"

#include "engine/base/fetch.h"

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

// The widget itself, whose node and rectangle are read here, must still be there: the kept walk
// holds only widgets that are, since it is made again whenever a node's shape changes and nodes go
// only at the end of a frame.
void Widget::FetchAhead(std::size_t size) const {
    FetchBytes(this, size);
    FetchBytes(&GetNode(), sizeof(Node));
    FetchBytes(_rectPointer, sizeof(RectTransform));
}

void Widget::OnLoaded() { GetRect(); }

void Widget::Awake() { GetRect(); }

} // namespace Engine
