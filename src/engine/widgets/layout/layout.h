// Runs layout once a frame, on the parts of the tree that have changed.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine::Layout {

// Has layout run in every frame from now on.
void JoinFrameLoop();
void MarkDirty(Node& node);
// Fits the canvases and lays out all that is dirty, without waiting for the frame's layout phase.
void Flush();

// What a rectangle asks of the layout above it.
LayoutSize SizeOf(const RectTransform& rect, Axis axis);
// True when a layout should not stretch it.
bool HasOwnSize(const RectTransform& rect, Axis axis);

} // namespace Engine::Layout
