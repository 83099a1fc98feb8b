// Pictures wanted before they show: a window that is slow to open the first time asks for its
// pictures while the loading screen shows, or while the game is idle, and finds them rasterised
// when it opens.
#pragma once

#include "engine/base/list.h"
#include "engine/scene/node.h"

namespace Engine {

// The pictures of every image and text under `root`, shown or not, at the sizes at which they
// would be drawn now; the next frame drawn rasterises them beside its own.
void RasteriseAhead(Node& root);
// What was asked for since the last call, for the frame that rasterises it.
List<Handle<Node>> TakePicturesAhead();
bool HasPicturesAhead();

// As `RasteriseAhead`, but on a thread of its own, once a frame has no picture of its own to
// rasterise; the frames do not wait for it.
void RasteriseWhenIdle(Node& root);
List<Handle<Node>> TakePicturesWhenIdle();
bool HasPicturesWhenIdle();

} // namespace Engine
