#include "host/drawing/opaque_texels.h"

#include <algorithm>

namespace Host {

using namespace Engine;

bool Holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.Width <= outer.x + outer.Width &&
           inner.y + inner.Height <= outer.y + outer.Height;
}

// Found row by row from the columns of opaque pixels that end in each row. Every picture that the
// atlas takes passes here, so the loops work on plain arrays: a build without optimisation runs
// them as fast as it can.
//
// The rectangles that end in a row are searched only when the next row ends a column: otherwise
// each of them goes on into the next row and is found there, larger. The largest, which goes on
// nowhere, is found in the same row and order as by searching every row, so the answer is the
// same, and the inside of a large opaque picture is passed over.
PixelRect LargestOpaque(const Bitmap& bitmap) {
    const int width = bitmap.Width;
    std::vector<int> heightsKept(static_cast<std::size_t>(width) + 1);
    std::vector<int> aboveKept(static_cast<std::size_t>(width) + 1);
    std::vector<int> risingKept(static_cast<std::size_t>(width) + 1);
    int* heights = heightsKept.data();
    int* above = aboveKept.data();
    int* const rising = risingKept.data();
    PixelRect best;
    std::int64_t bestArea = 0;
    // The rectangles that end in row `y`, whose column heights are `columns`.
    const auto search = [&](const int* columns, int y) {
        int risen = 0;
        // Each column ends the rectangles of the taller ones before it; the last, of height 0,
        // ends them all.
        for (int x = 0; x <= width; ++x) {
            const int height = columns[x];
            while (risen > 0 && columns[rising[risen - 1]] >= height) {
                const int top = columns[rising[--risen]];
                const int left = risen == 0 ? 0 : rising[risen - 1] + 1;
                const std::int64_t area = static_cast<std::int64_t>(x - left) * top;
                if (area > bestArea) {
                    best = {left, y + 1 - top, x - left, top};
                    bestArea = area;
                }
            }
            rising[risen++] = x;
        }
    };
    for (int y = 0; y < bitmap.Height; ++y) {
        std::swap(heights, above);
        const Pixel* row = bitmap.Row(y);
        bool endsAny = false;
        for (int x = 0; x < width; ++x) {
            const bool isOpaque = row[x].a == 255;
            endsAny |= !isOpaque && above[x] > 0;
            heights[x] = isOpaque ? above[x] + 1 : 0;
        }
        if (endsAny) search(above, y - 1);
    }
    if (bitmap.Height > 0) search(heights, bitmap.Height - 1);
    return best;
}

void OpaqueTexels::Uploaded(int texture, const PixelRect& area, const Bitmap& bitmap) {
    if (texture < 0) return;
    if (static_cast<std::size_t>(texture) >= _opaque.size()) {
        _opaque.resize(static_cast<std::size_t>(texture) + 1);
        _changes.resize(_opaque.size());
    }
    Known& known = _opaque[static_cast<std::size_t>(texture)];
    std::uint32_t& changes = _changes[static_cast<std::size_t>(texture)];
    if (std::erase_if(known.Rects, [&](const PixelRect& rect) {
            return !rect.Intersection(area).IsEmpty();
        }) != 0) {
        ++changes;
        known.Starts.clear();
    }
    PixelRect opaque = LargestOpaque(bitmap);
    if (opaque.IsEmpty()) return;
    ++changes;
    opaque.x += area.x;
    opaque.y += area.y;
    known.Rects.push_back(opaque);
    known.Starts.clear();
}

std::uint32_t OpaqueTexels::Changes(int texture) const {
    return texture >= 0 && static_cast<std::size_t>(texture) < _changes.size()
               ? _changes[static_cast<std::size_t>(texture)]
               : 0;
}

const OpaqueTexels::Known* OpaqueTexels::Of(int texture) const {
    if (texture < 0 || static_cast<std::size_t>(texture) >= _opaque.size()) return nullptr;
    Known& known = _opaque[static_cast<std::size_t>(texture)];
    if (known.Starts.empty()) known.Index();
    return &known;
}

// Counted into each cell first, then placed.
void OpaqueTexels::Known::Index() {
    constexpr int side = CellSide;
    Cells = {};
    for (const PixelRect& rect : Rects) {
        Cells = {std::max(Cells.x, (rect.x + rect.Width + side - 1) / side),
                 std::max(Cells.y, (rect.y + rect.Height + side - 1) / side)};
    }
    const auto cells = static_cast<std::size_t>(Cells.x) * static_cast<std::size_t>(Cells.y);
    Starts.assign(cells + 1, 0);
    const auto eachCell = [&](const PixelRect& rect, const auto& visit) {
        const int left = std::max(rect.x, 0) / side, top = std::max(rect.y, 0) / side;
        const int right = (rect.x + rect.Width - 1) / side,
                  bottom = (rect.y + rect.Height - 1) / side;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(Cells.x) +
                      static_cast<std::size_t>(x));
    };
    for (const PixelRect& rect : Rects)
        eachCell(rect, [&](std::size_t cell) { ++Starts[cell + 1]; });
    for (std::size_t cell = 0; cell < cells; ++cell) Starts[cell + 1] += Starts[cell];
    Places.resize(Starts.back());
    std::vector<std::uint32_t> next(Starts.begin(), Starts.end() - 1);
    for (std::size_t place = 0; place < Rects.size(); ++place) {
        eachCell(Rects[place], [&](std::size_t cell) {
            Places[next[cell]++] = static_cast<std::uint32_t>(place);
        });
    }
}

std::span<const std::uint32_t> OpaqueTexels::Known::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Cells.x || y >= Cells.y) return {};
    const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(Cells.x) +
                             static_cast<std::size_t>(x);
    return std::span<const std::uint32_t>(Places).subspan(Starts[cell],
                                                          Starts[cell + 1] - Starts[cell]);
}

bool OpaqueTexels::Meets(int texture, const PixelRect& texels) const {
    const Known* known = Of(texture);
    if (!known || texels.IsEmpty()) return false;
    constexpr int side = Known::CellSide;
    const int left = std::max(texels.x, 0) / side, top = std::max(texels.y, 0) / side;
    const int right = std::min((texels.x + texels.Width - 1) / side, known->Cells.x - 1);
    const int bottom = std::min((texels.y + texels.Height - 1) / side, known->Cells.y - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            for (const std::uint32_t place : known->At(x, y)) {
                if (!known->Rects[place].Intersection(texels).IsEmpty()) return true;
            }
        }
    }
    return false;
}

// A rectangle that holds the texels holds their first one.
bool OpaqueTexels::IsOpaque(int texture, const PixelRect& texels) const {
    const Known* known = Of(texture);
    if (!known || texels.IsEmpty() || texels.x < 0 || texels.y < 0) return false;
    constexpr int side = Known::CellSide;
    return std::ranges::any_of(
        known->At(texels.x / side, texels.y / side),
        [&](std::uint32_t place) { return Holds(known->Rects[place], texels); });
}

} // namespace Host
