// SDL_image reads an SVG's closed outline by adding a line back to its first point, and splits
// that line ten times over to flatten it when it has no length, as it has wherever the outline
// already ends where it began: every circle, ellipse and rounded rectangle, and most of our paths.
// That costs about 20 microseconds an outline at any size, most of the time an icon takes. Left
// open, such an outline is drawn with the same pixels, filled and stroked: a fill closes by
// itself, and a stroke whose ends meet is joined there as a closed one.
#pragma once

#include <string>
#include <string_view>

namespace Host {

// The same picture, with circles, ellipses and rounded rectangles written as open paths of the
// points SDL_image makes of them, and the closing command left out of paths that end where they
// began. Whatever it does not read as it expects stays as it is.
std::string WithOpenOutlines(std::string_view svg);

} // namespace Host
