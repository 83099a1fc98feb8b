#include "engine/widgets/widget.h"

namespace Engine {

RectTransform& Widget::GetRect() const {
    if (!_rect) _rect = &RectTransform::Of(GetNode());
    return *_rect;
}

void Widget::OnLoaded() { GetRect(); }

void Widget::Awake() { GetRect(); }

} // namespace Engine
