#include "engine/drawing/pictures_ahead.h"

#include "engine/base/process.h"

#include <utility>

namespace Engine {

namespace {

struct PicturesAhead : Object {
    List<Handle<Node>> Roots;
};

} // namespace

void RasteriseAhead(Node& root) { Global<PicturesAhead>().Roots.Add(Handle<Node>(&root)); }

List<Handle<Node>> TakePicturesAhead() { return std::exchange(Global<PicturesAhead>().Roots, {}); }

bool HasPicturesAhead() { return !Global<PicturesAhead>().Roots.IsEmpty(); }

} // namespace Engine
