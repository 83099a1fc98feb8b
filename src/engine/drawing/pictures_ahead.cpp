/*
 * Holds two separate lists of requests, one for the next frame and one for idle time, in state
 * shared by all callers. Taking a list leaves an empty one behind, so each request is handed out
 * once; a root asked for twice is listed twice.
 */
#include "engine/drawing/pictures_ahead.h"

#include "engine/base/process.h"

#include <utility>

namespace Engine {

namespace {

struct PicturesAhead : Object {
    List<Handle<Node>> Roots;
    List<Handle<Node>> WhenIdle;
};

} // namespace

void RasteriseAhead(Node& root) { Global<PicturesAhead>().Roots.Add(Handle<Node>(&root)); }

List<Handle<Node>> TakePicturesAhead() { return std::exchange(Global<PicturesAhead>().Roots, {}); }

bool HasPicturesAhead() { return !Global<PicturesAhead>().Roots.IsEmpty(); }

void RasteriseWhenIdle(Node& root) { Global<PicturesAhead>().WhenIdle.Add(Handle<Node>(&root)); }

List<Handle<Node>> TakePicturesWhenIdle() {
    return std::exchange(Global<PicturesAhead>().WhenIdle, {});
}

bool HasPicturesWhenIdle() { return !Global<PicturesAhead>().WhenIdle.IsEmpty(); }

} // namespace Engine
