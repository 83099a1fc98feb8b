// Runs layout once a frame, on the parts of the tree that have changed.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine::Layout {

void MarkDirty(Node& node);
// Fits the canvases and lays out all that is dirty, without waiting for the frame's layout phase.
void Flush();
// Lays out the node and everything active below it, dirty or not.
void Rebuild(Node& node);

// What a rectangle asks of the layout above it.
LayoutSize SizeOf(const RectTransform& rect, Axis axis);
// The size that the template or the game insists on, if any.
std::optional<float> FixedSizeOf(const RectTransform& rect, Axis axis);

} // namespace Engine::Layout
