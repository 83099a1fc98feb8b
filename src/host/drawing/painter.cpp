// How a frame is painted. `Prepare` has the frame builder make the draw list. `Repaint` reads it
// as the software renderer would (`ShapeReading`, shape_reading.h), signs the tiles that each shape
// reaches, a batch copied whole from the last list as it was signed then (`MarkShapes`), and
// gathers the areas whose signature changed (`DrawDamage`). Each such area is painted from the
// last opaque copy that hides it on, or from the background: copies, onto the output's own pixels
// where it can (plain_blits.h), scaled once and kept (scaled_pictures.h); fills; and triangles,
// drawn once by the renderer and kept (triangle_pictures.h).
#include "host/drawing/painter.h"

#include "engine/base/process.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/font_library.h"
#include "host/drawing/open_outlines.h"
#include "host/drawing/plain_blits.h"
#include "host/drawing/renderer_rects.h"
#include "host/drawing/sdl_surface.h"
#include "host/drawing/shape_reading.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

namespace Host {

using namespace Engine;

namespace {

// The software renderer puts everything on whole pixels; painting larger hides that.
constexpr int ScreenshotOversampling = 2;

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

[[noreturn]] void FailScreenshot(const std::string& path) {
    throw FileError(Format("Cannot save the screenshot {0}: {1}", path, SDL_GetError()));
}

} // namespace

Painter::Painter(SDL_Renderer* renderer, Atlas::Pace pace, SDL_Surface* output)
    : _renderer(renderer), _isSoftware(IsSoftware(renderer)), _givenOutput(output),
      _atlas(*this, pace) {}

Painter::~Painter() { DropTextures(); }

const DrawList& Painter::Prepare() {
    MeasureOutput();
    return _builder.Build(_outputSize);
}

void Painter::MeasureOutput() {
    SDL_GetRendererOutputSize(_renderer, &_outputSize.x, &_outputSize.y);
}

// The pixels that the software renderer draws onto while it has no target: a window's surface,
// which SDL hands out again and makes anew when the window changes size, or the surface that it
// was made for.
void Painter::ReachOutput() {
    SDL_Surface* output = nullptr;
    if (_isSoftware) {
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        output = window ? SDL_GetWindowSurface(window) : _givenOutput;
        if (output && (output->w != _outputSize.x || output->h != _outputSize.y ||
                       output->format->BytesPerPixel != 4 || SDL_MUSTLOCK(output)))
            output = nullptr;
    }
    _triangles.SetOutput(output);
    _reached = output;
    _plainOutput =
        output && CanBlitPlainly(SDL_PIXELFORMAT_RGBA32, output->format->format) ? output : nullptr;
}

void Painter::Paint() { Paint(Prepare()); }

void Painter::Paint(const DrawList& list) {
    MeasureOutput();
    _scaled.ForgetChangedTexels();
    ++_paints;
    _usesStill = false;
    _paintsChangedOnly = false;
    _counts = {};
    _reading.Find(list, _outputSize, _textures, _textureSizes);
    ReachOutput();
    const PixelRect whole{0, 0, _outputSize.x, _outputSize.y};
    FindAreaShapes({&whole, 1});
    PaintArea(list, whole, _areaShapes.front());
    DropUnusedScaled();
}

const std::vector<PixelRect>& Painter::Repaint(bool keepsPixels) {
    return Repaint(Prepare(), keepsPixels);
}

// The software renderer's shapes are signed as they are found; any other renderer's triangles by
// their bytes.
const std::vector<PixelRect>& Painter::Repaint(const DrawList& list, bool keepsPixels) {
    MeasureOutput();
    _scaled.ForgetChangedTexels();
    _counts = {};
    if (_isSoftware) {
        _painted.clear();
        if (!_damage.Begin(list, _outputSize)) return _painted;
        _reading.Find(list, _outputSize, _textures, _textureSizes);
        MarkShapes(list);
        _painted = _damage.Gather();
    } else {
        _painted = _damage.Compare(list, _outputSize);
        if (!_painted.empty()) _reading.Find(list, _outputSize, _textures, _textureSizes);
    }
    if (_painted.empty()) return _painted;
    ++_paints;
    ReachOutput();
    _usesStill = _isSoftware && keepsPixels && _reached;
    _paintsChangedOnly = _isSoftware && keepsPixels;
    if (_usesStill) _still.Begin(_reached, _reading.Shapes(), list.Background());
    if (!keepsPixels) _painted.assign(1, {0, 0, _outputSize.x, _outputSize.y});
    FindAreaShapes(_painted);
    for (std::size_t a = 0; a < _painted.size(); ++a) PaintArea(list, _painted[a], _areaShapes[a]);
    DropUnusedScaled();
    return _painted;
}

void Painter::PaintPlainly() {
    _builder.SetDropsHidden(false);
    const DrawList& list = Prepare();
    _builder.SetDropsHidden(true);
    PaintPlainly(list);
}

void Painter::PaintPlainly(const DrawList& list) {
    const Pixel background = list.Background();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(_renderer);
    for (const DrawBatch& batch : list.Batches()) {
        const DrawState& state = batch.State;
        const SDL_Rect clip = ToWholePixels(state.Clip.value_or(Rect{}));
        SDL_Texture* texture = _textures[state.Texture];
        if (!texture || (state.Clip && SDL_RectEmpty(&clip))) continue;
        SDL_RenderSetClipRect(_renderer, state.Clip ? &clip : nullptr);
        const DrawVertex* vertices = list.Vertices().data() + batch.First;
        if (!_isSoftware) {
            PaintTriangles(batch, vertices, batch.Count);
            continue;
        }
        _split.clear();
        for (int i = 0; i + 2 < batch.Count; i += 3)
            AddInSafePieces(_split, vertices[i], vertices[i + 1], vertices[i + 2]);
        // Handed over apart where the renderer would take two triangles together wrongly.
        Reading reading;
        int first = 0;
        const int count = static_cast<int>(_split.size());
        for (int i = 0; i < count; i += 3) {
            if (reading.Take(_split.data() + i) != Reading::Turn::Mended) continue;
            PaintTriangles(batch, _split.data() + first, i - first);
            first = i;
        }
        PaintTriangles(batch, _split.data() + first, count - first);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::ForgetTextures() {
    ++_textureLives;
    _still.Forget();
    _scaled.Clear();
    _triangles.Clear();
    _atlas.Clear();
    _damage.Forget();
    _reading.Forget();
}

namespace {

// Of an area's tiles, one with fewer still shapes under the first moving one than this is painted
// as it is: copying back what they left saves little.
constexpr int MostStillPainted = 2;
constexpr std::size_t PaintedAsItIs = std::numeric_limits<std::size_t>::max();

// Whether the two share a pixel: what `PixelRect::Intersection` tells, without making the
// rectangle.
bool Meets(const PixelRect& a, const PixelRect& b) {
    return std::max(a.x, b.x) < std::min(a.x + a.Width, b.x + b.Width) &&
           std::max(a.y, b.y) < std::min(a.y + a.Height, b.y + b.Height);
}

} // namespace

void Painter::PaintArea(const DrawList& list, const PixelRect& area, std::span<const int> shapes) {
    constexpr int side = StillLayers::TileSide;
    const bool isTiled =
        area.x % side == 0 && area.y % side == 0 &&
        ((area.x + area.Width) % side == 0 || area.x + area.Width == _outputSize.x) &&
        ((area.y + area.Height) % side == 0 || area.y + area.Height == _outputSize.y);
    if (_usesStill && isTiled && !area.IsEmpty()) {
        PaintFromStill(list, area, shapes);
        return;
    }
    const PixelRect changed = _paintsChangedOnly ? _damage.ChangedWithin(area) : area;
    if (!changed.IsEmpty()) PaintShapes(list, changed, shapes, 0, false);
}

// The tiles of the area that can start from the same place among its shapes are painted together,
// as rectangles of runs in a row lengthened downward, each from the still pixels kept of its tiles.
void Painter::PaintFromStill(const DrawList& list, const PixelRect& area,
                             std::span<const int> shapes) {
    constexpr int side = StillLayers::TileSide;
    const int left = area.x / side, top = area.y / side;
    const int columns = (area.Width + side - 1) / side, rows = (area.Height + side - 1) / side;
    const std::vector<Shape>& read = _reading.Shapes();
    // Shape by shape over the tiles that it reaches, each signing those tiles that met no moving
    // shape before it.
    const std::size_t tiles = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    _tileStarts.assign(tiles, {shapes.size(), _still.Origin(), 0, 0, 0, {}});
    _tileStills.assign(tiles, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = read[static_cast<std::size_t>(shapes[i])];
        const PixelRect reach = shape.Reach.Intersection(area);
        if (reach.IsEmpty()) continue;
        const int texture = list.Batches()[static_cast<std::size_t>(shape.Batch)].State.Texture;
        const bool isStill = _still.IsStill(shapes[i]);
        const std::uint64_t key = _still.KeyOf(shapes[i]);
        const int firstRow = reach.y / side - top,
                  lastRow = (reach.y + reach.Height - 1) / side - top;
        const int firstColumn = reach.x / side - left;
        const int lastColumn = (reach.x + reach.Width - 1) / side - left;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const auto at = static_cast<std::size_t>(row * columns + column);
                TileStart& start = _tileStarts[at];
                if (start.FirstMoving != shapes.size()) continue;
                if (!isStill) {
                    start.FirstMoving = i;
                    continue;
                }
                start.Signature = Signer::Mixed(start.Signature ^ key);
                start.StillEnd = i + 1;
                start.Reads.Add(texture, shape.Texels);
                const int stills = ++_tileStills[at];
                // What the tile keeps may be the pixels of the first of these shapes.
                if (const std::uint64_t kept = _still.KeptOf(left + column, top + row);
                    kept != 0 &&
                    (Signer::Mixed(start.Signature ^ static_cast<std::uint64_t>(stills)) | 1) ==
                        kept)
                    start.HeldEnd = i + 1;
            }
        }
    }
    // A tile with fewer still shapes under its first moving one is painted as it is, together
    // with its like.
    for (std::size_t at = 0; at < tiles; ++at) {
        TileStart& start = _tileStarts[at];
        start.Signature = Signer::Mixed(start.Signature ^ _tileStills[at]) | 1;
        if (_tileStills[at] < MostStillPainted) start.FirstMoving = PaintedAsItIs;
    }
    const std::size_t split = CommonSplit(shapes.size());
    for (TileStart& start : _tileStarts) {
        start.Split = start.FirstMoving == PaintedAsItIs ? PaintedAsItIs
                      : start.StillEnd <= split          ? split
                                                         : start.FirstMoving;
    }
    _groups.clear();
    _openGroups.clear();
    for (int row = 0; row < rows; ++row) {
        _stillOpenGroups.clear();
        for (int column = 0; column < columns;) {
            const std::size_t first =
                _tileStarts[static_cast<std::size_t>(row * columns + column)].Split;
            const int from = column;
            while (column < columns &&
                   _tileStarts[static_cast<std::size_t>(row * columns + column)].Split == first)
                ++column;
            const PixelRect run =
                PixelRect{(left + from) * side, (top + row) * side, (column - from) * side, side}
                    .Intersection(area);
            const auto above = std::ranges::find_if(_openGroups, [&](std::size_t index) {
                const auto& [rect, start] = _groups[index];
                return start == first && rect.x == run.x && rect.Width == run.Width;
            });
            if (above != _openGroups.end()) {
                _groups[*above].first.Height += run.Height;
                _stillOpenGroups.push_back(*above);
            } else {
                _stillOpenGroups.push_back(_groups.size());
                _groups.emplace_back(run, first);
            }
        }
        std::swap(_openGroups, _stillOpenGroups);
    }
    _counts.Groups += static_cast<int>(_groups.size());
    for (const auto& [group, first] : _groups) PaintGroup(list, group, shapes, first, area);
}

// A tile can start from the pixels kept of its still shapes, and have the shapes from some place
// on painted over it together with other tiles, when no still shape that reaches it lies between
// that place and its first moving shape; or, when its first moving shape comes before that place,
// once what lies between has been painted over it on its own. Under a window's turning rays, most
// tiles agree on the place where the window's layers begin, whatever moves in the inn under them:
// the place that the most tiles can start from without anything painted on their own, the first
// of those.
std::size_t Painter::CommonSplit(std::size_t count) {
    _splitCounts.assign(count + 2, 0);
    for (const TileStart& start : _tileStarts) {
        if (start.FirstMoving == PaintedAsItIs) continue;
        ++_splitCounts[start.StillEnd];
        --_splitCounts[start.FirstMoving + 1];
    }
    std::size_t best = count;
    int most = 0, now = 0;
    for (std::size_t at = 0; at <= count; ++at) {
        now += _splitCounts[at];
        if (now > most) {
            most = now;
            best = at;
        }
    }
    return best;
}

// Of the group's tiles, those that keep the pixels of their still shapes start from them, and the
// others have those shapes painted and kept. A tile whose first moving shape comes before the
// group's split has the shapes from that one up to the split painted over it on its own; then what
// comes after the split is painted over all. Only the part of the group that may differ from the
// last picture is painted, as around a guest who walks within a few tiles, unless one of its tiles
// is to keep new pixels of its still shapes: those are painted whole.
void Painter::PaintGroup(const DrawList& list, const PixelRect& group, std::span<const int> shapes,
                         std::size_t split, const PixelRect& area) {
    constexpr int side = StillLayers::TileSide;
    const std::vector<Shape>& read = _reading.Shapes();
    const PixelRect changed = _paintsChangedOnly ? _damage.ChangedWithin(group) : group;
    if (changed.IsEmpty()) return;
    _groupShapes.clear();
    _groupPlaces.clear();
    std::size_t under = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!Meets(read[static_cast<std::size_t>(shapes[i])].Reach, group)) continue;
        _groupShapes.push_back(shapes[i]);
        _groupPlaces.push_back(i);
        if (i < split) under = _groupShapes.size();
    }
    const std::span<const int> groupShapes(_groupShapes);
    if (split == PaintedAsItIs || under == 0) {
        PaintShapes(list, changed, groupShapes, 0, false);
        return;
    }
    // Kept pixels save nothing over painting a single opaque copy.
    if (const std::optional<std::size_t> hiding = LastHiding(list, group, groupShapes);
        hiding && *hiding + 1 >= under) {
        PaintShapes(list, changed, groupShapes, 0, false);
        return;
    }
    const int areaLeft = area.x / side, areaTop = area.y / side;
    const int areaColumns = (area.Width + side - 1) / side;
    const int left = group.x / side, top = group.y / side;
    const int columns = (group.Width + side - 1) / side, rows = (group.Height + side - 1) / side;
    const auto startOf = [&](int column, int row) -> const TileStart& {
        return _tileStarts[static_cast<std::size_t>((row - areaTop) * areaColumns +
                                                    (column - areaLeft))];
    };
    // Of the group's shapes that meet the run, those from the place `from` up to `end` among the
    // area's shapes.
    const auto runShapes = [&](const PixelRect& run, std::size_t from, std::size_t end) {
        _runShapes.clear();
        for (std::size_t i = 0; i < _groupShapes.size() && _groupPlaces[i] < end; ++i) {
            if (_groupPlaces[i] >= from &&
                Meets(read[static_cast<std::size_t>(_groupShapes[i])].Reach, run))
                _runShapes.push_back(_groupShapes[i]);
        }
        return std::span<const int>(_runShapes);
    };
    // A tile that keeps the pixels of only the first of its still shapes starts from them, and has
    // the others painted over; what it keeps then stays, unless it was painted from the same still
    // shapes the last time too. So a tile under something that moves only now and then, as a
    // guest who stops, keeps what lies under that, and starts from it both while it moves and
    // while it stands.
    _rowAgain.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto againOf = [&](int column, int row) -> std::uint8_t& {
        return _rowAgain[static_cast<std::size_t>((row - top) * columns + (column - left))];
    };
    bool isAnyKept = false;
    for (int row = top; row < top + rows; ++row) {
        for (int column = left; column < left + columns; ++column) {
            const TileStart& start = startOf(column, row);
            const bool isAgain = _still.AsksAgain(column, row, start.Signature);
            againOf(column, row) = isAgain;
            isAnyKept = isAnyKept || (!_still.Holds(column, row, start.Signature) &&
                                      (start.HeldEnd == 0 || isAgain));
        }
    }
    const PixelRect clip = isAnyKept ? group : changed;
    SDL_RenderFlush(_renderer);
    for (int row = top; row < top + rows; ++row) {
        for (int column = left; column < left + columns;) {
            const TileStart& start = startOf(column, row);
            const bool isAgain = againOf(column, row);
            if (_still.Holds(column, row, start.Signature)) {
                const int from = column;
                while (++column < left + columns &&
                       _still.Holds(column, row, startOf(column, row).Signature)) {
                }
                Restore(from, row, column - from, clip);
                continue;
            }
            const std::size_t end = std::min(start.FirstMoving, split), held = start.HeldEnd;
            const bool isKept = held == 0 || isAgain;
            const int from = column;
            for (++column; column < left + columns; ++column) {
                const TileStart& next = startOf(column, row);
                if (_still.Holds(column, row, next.Signature) ||
                    std::min(next.FirstMoving, split) != end || next.HeldEnd != held ||
                    (held != 0 && static_cast<bool>(againOf(column, row)) != isKept))
                    break;
            }
            const PixelRect run =
                PixelRect{from * side, row * side, (column - from) * side, side}.Intersection(clip);
            if (held == 0) {
                if (!run.IsEmpty()) PaintShapes(list, run, runShapes(run, 0, end), 0, false);
            } else {
                Restore(from, row, column - from, clip);
                _counts.PartlyStillTiles += column - from;
                if (!run.IsEmpty()) PaintShapes(list, run, runShapes(run, held, end), 0, true);
            }
            if (!isKept) continue;
            SDL_RenderFlush(_renderer);
            for (int kept = from; kept < column; ++kept)
                _still.Keep(kept, row, startOf(kept, row).Signature, startOf(kept, row).Reads);
        }
    }
    for (int row = top; row < top + rows; ++row) {
        for (int column = left; column < left + columns;) {
            const std::size_t first = startOf(column, row).FirstMoving;
            const int from = column;
            while (column < left + columns && startOf(column, row).FirstMoving == first) ++column;
            if (first >= split) continue;
            const PixelRect run =
                PixelRect{from * side, row * side, (column - from) * side, side}.Intersection(clip);
            if (!run.IsEmpty()) PaintShapes(list, run, runShapes(run, first, split), 0, true);
        }
    }
    PaintShapes(list, clip, groupShapes, under, true);
}

void Painter::Restore(int column, int row, int count, const PixelRect& clip) {
    constexpr int side = StillLayers::TileSide;
    _still.Restore(column, row, count, clip);
    _counts.StillTiles += count;
    const PixelRect restored =
        PixelRect{column * side, row * side, count * side, side}.Intersection(clip);
    _counts.RestoredPixels += static_cast<double>(restored.Width) * restored.Height;
}

// An opaque copy that fills the whole rectangle hides the background and all that comes before it.
// `shapes` are those that reach the rectangle, in order.
void Painter::PaintShapes(const DrawList& list, const PixelRect& area, std::span<const int> shapes,
                          std::size_t first, bool isUnder) {
    const std::optional<std::size_t> hiding =
        isUnder ? std::optional(first) : LastHiding(list, area, shapes);
    const SDL_Rect rect = ToSdl(area);
    SDL_RenderSetClipRect(_renderer, &rect);
    _counts.PaintedPixels += static_cast<double>(area.Width) * area.Height;
    if (!hiding) {
        const Pixel background = list.Background();
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b,
                               SDL_ALPHA_OPAQUE);
        SDL_RenderFillRect(_renderer, &rect);
    }
    int clipped = -1;
    SDL_Rect clip{};
    bool isShown = false;
    for (std::size_t i = hiding.value_or(0); i < shapes.size(); ++i) {
        const Shape& shape = _reading.Shapes()[static_cast<std::size_t>(shapes[i])];
        const DrawBatch& batch = list.Batches()[static_cast<std::size_t>(shape.Batch)];
        if (shape.Batch != clipped) {
            clipped = shape.Batch;
            clip = rect;
            isShown = !batch.State.Clip || [&] {
                const SDL_Rect own = ToWholePixels(*batch.State.Clip);
                return SDL_IntersectRect(&clip, &own, &clip) == SDL_TRUE;
            }();
            if (isShown) SDL_RenderSetClipRect(_renderer, &clip);
        }
        if (!isShown) continue;
        ++_counts.Shapes;
        if (shape.Drawn != Shape::Form::Triangle && shape.Drawn != Shape::Form::Mirrored)
            _triangles.Flush();
        switch (shape.Drawn) {
        case Shape::Form::Batch:
            PaintTriangles(batch, list.Vertices().data() + shape.First, batch.Count);
            break;
        case Shape::Form::Triangle:
        case Shape::Form::Mirrored:
            _triangles.Paint(batch.State.Texture, _textures[batch.State.Texture],
                             _textureSizes[batch.State.Texture],
                             _reading.Pieces().data() + shape.First,
                             shape.Drawn == Shape::Form::Triangle ? 3 : 6, batch.State.IsAdditive,
                             clip, &shape.Found);
            break;
        case Shape::Form::Copy: PaintCopy(batch, shape, clip); break;
        case Shape::Form::Fill: {
            const SDL_FRect to = ToSdl(shape.To);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, shape.Tint.r, shape.Tint.g, shape.Tint.b,
                                   shape.Tint.a);
            SDL_RenderFillRectF(_renderer, &to);
            break;
        }
        }
    }
    _triangles.Flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Most shapes reach none of the few areas repainted in a frame, and are passed over by the
// rectangle around them all; the others are tried only against the areas that reach the rows of
// tiles that they reach.
void Painter::FindAreaShapes(std::span<const PixelRect> areas) {
    constexpr int side = DrawDamage::TileSide;
    if (_areaShapes.size() < areas.size()) _areaShapes.resize(areas.size());
    const int rows = std::max((_outputSize.y + side - 1) / side, 1);
    const bool isMasked = areas.size() <= 64;
    _areaRows.assign(static_cast<std::size_t>(rows), isMasked ? 0 : ~0ULL);
    PixelRect around;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        _areaShapes[a].clear();
        around = Union(around, areas[a]);
        if (!isMasked || areas[a].IsEmpty()) continue;
        const int top = std::clamp(areas[a].y / side, 0, rows - 1);
        const int bottom = std::clamp((areas[a].y + areas[a].Height - 1) / side, 0, rows - 1);
        for (int row = top; row <= bottom; ++row)
            _areaRows[static_cast<std::size_t>(row)] |= 1ULL << a;
    }
    const std::vector<Shape>& read = _reading.Shapes();
    for (std::size_t i = 0; i < read.size(); ++i) {
        const PixelRect& reach = read[i].Reach;
        if (!Meets(reach, around)) continue;
        const int top = std::clamp(reach.y / side, 0, rows - 1);
        const int bottom = std::clamp((reach.y + reach.Height - 1) / side, 0, rows - 1);
        std::uint64_t met = 0;
        for (int row = top; row <= bottom; ++row) met |= _areaRows[static_cast<std::size_t>(row)];
        if (!isMasked) {
            for (std::size_t a = 0; a < areas.size(); ++a) {
                if (Meets(reach, areas[a])) _areaShapes[a].push_back(static_cast<int>(i));
            }
            continue;
        }
        for (; met != 0; met &= met - 1) {
            const auto a = static_cast<std::size_t>(std::countr_zero(met));
            if (Meets(reach, areas[a])) _areaShapes[a].push_back(static_cast<int>(i));
        }
    }
}

void Painter::PaintTriangles(const DrawBatch& batch, const DrawVertex* vertices, int count) {
    SDL_Texture* texture = _textures[batch.State.Texture];
    SDL_SetTextureBlendMode(texture,
                            batch.State.IsAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    static_assert(sizeof(Pixel) == sizeof(SDL_Color));
    constexpr int stride = sizeof(DrawVertex);
    SDL_RenderGeometryRaw(_renderer, texture, &vertices->Position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices->Tint), stride,
                          &vertices->Uv.x, stride, count, nullptr, 0, 0);
}

// The last shape that hides the whole area: a copy whose pixels there are all opaque. Its reach
// lies within its batch's clip, so that holds the area too.
// Of the shapes that reach the area, the place of that one among them.
std::optional<std::size_t> Painter::LastHiding(const DrawList& list, const PixelRect& area,
                                               std::span<const int> shapes) {
    for (std::size_t i = shapes.size(); i-- > 0;) {
        const Shape& shape = _reading.Shapes()[static_cast<std::size_t>(shapes[i])];
        if (shape.Drawn != Shape::Form::Copy || !Holds(shape.Reach, area)) continue;
        const DrawBatch& batch = list.Batches()[static_cast<std::size_t>(shape.Batch)];
        if (IsOpaqueOver(batch, shape, Place(batch, shape), area)) return i;
    }
    return std::nullopt;
}

// The renderer puts a copy on whole pixels, truncated. One of the same size it draws the same
// however it is cut. A mirrored one it scales whole, and mirrors; any other scaled one it scales
// whole when it reaches past the output, and otherwise cut to the clip of its batch. Such a
// picture is scaled once, as the renderer scales it, kept while it is shown, and copied exactly
// into each area.
Painter::Placement Painter::Place(const DrawBatch& batch, const Shape& copy) const {
    const SDL_FRect to = ToSdl(copy.To);
    const PixelRect at{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                       static_cast<int>(to.h)};
    const PixelRect& from = copy.From;
    if (copy.Flip == 0 && from.Width == at.Width && from.Height == at.Height)
        return {Placement::Way::Copied, from, at};
    if (static_cast<std::int64_t>(at.Width) * at.Height > ScaledPictures::LargestPixels)
        return {Placement::Way::ByRenderer, from, at};
    if (at.IsEmpty()) return {};
    CutCopy cut{ToSdl(from), ToSdl(at)};
    const bool isInside = at.x >= 0 && at.y >= 0 && at.x + at.Width <= _outputSize.x &&
                          at.y + at.Height <= _outputSize.y;
    if (copy.Flip == 0 && isInside) {
        SDL_Rect batchClip{0, 0, _outputSize.x, _outputSize.y};
        if (batch.State.Clip) {
            const SDL_Rect own = ToWholePixels(*batch.State.Clip);
            SDL_IntersectRect(&batchClip, &own, &batchClip);
        }
        cut = CutToClip(cut.From, cut.To, _textureSizes[batch.State.Texture], batchClip);
        if (SDL_RectEmpty(&cut.From) || SDL_RectEmpty(&cut.To)) return {};
    }
    return {Placement::Way::Scaled,
            {cut.From.x, cut.From.y, cut.From.w, cut.From.h},
            {cut.To.x, cut.To.y, cut.To.w, cut.To.h}};
}

// Whether all the pixels that the copy puts over `pixels` are opaque: its texels there, or the
// pixels of its scaled picture, are, and its tint leaves them so. Such a copy gives the same pixels
// blended or not, tinted or not, whatever the output's format; only where the output has no alpha
// does the fourth byte, which nothing shows, differ.
bool Painter::IsOpaqueOver(const DrawBatch& batch, const Shape& copy, const Placement& placed,
                           const PixelRect& pixels) {
    if (batch.State.IsAdditive || copy.Tint.a != SDL_ALPHA_OPAQUE || !Holds(placed.To, pixels))
        return false;
    const PixelRect part{pixels.x - placed.To.x, pixels.y - placed.To.y, pixels.Width,
                         pixels.Height};
    if (placed.Taken == Placement::Way::Copied) {
        return _opaque.IsOpaque(
            batch.State.Texture,
            {placed.From.x + part.x, placed.From.y + part.y, part.Width, part.Height});
    }
    if (placed.Taken != Placement::Way::Scaled) return false;
    const ScaledPictures::Scaled* scaled = ScaledPicture(KeyOf(batch, copy, placed), copy.Found);
    return scaled && Holds(scaled->Opaque, part);
}

// Of a copy that reaches across whole tiles, the part of them that its opaque pixels cover, when
// they cover all of it: what comes before it shows nowhere there. A scaled picture not kept yet
// is not made for this; its copy hides nothing until it is.
bool Painter::MayHide(const DrawBatch& batch, const Shape& copy) {
    constexpr int side = DrawDamage::TileSide;
    return copy.Drawn == Shape::Form::Copy && !batch.State.IsAdditive &&
           copy.Tint.a == SDL_ALPHA_OPAQUE && copy.Reach.Width >= side && copy.Reach.Height >= side;
}

PixelRect Painter::HiddenBy(const DrawBatch& batch, const Shape& copy, bool* isLasting) const {
    constexpr int side = DrawDamage::TileSide;
    if (!MayHide(batch, copy)) return {};
    const Placement placed = Place(batch, copy);
    if (placed.Taken != Placement::Way::Copied && placed.Taken != Placement::Way::Scaled) return {};
    const PixelRect shown = placed.To.Intersection(copy.Reach);
    const int right = shown.x + shown.Width, bottom = shown.y + shown.Height;
    const int left = (shown.x + side - 1) / side * side, top = (shown.y + side - 1) / side * side;
    const PixelRect tiles{left, top, (right >= _outputSize.x ? right : right / side * side) - left,
                          (bottom >= _outputSize.y ? bottom : bottom / side * side) - top};
    if (shown.x < 0 || shown.y < 0 || tiles.IsEmpty()) return {};
    const PixelRect part{tiles.x - placed.To.x, tiles.y - placed.To.y, tiles.Width, tiles.Height};
    if (placed.Taken == Placement::Way::Copied) {
        const bool isOpaque =
            _opaque.IsOpaque(batch.State.Texture, {placed.From.x + part.x, placed.From.y + part.y,
                                                   part.Width, part.Height});
        return isOpaque ? tiles : PixelRect{};
    }
    const ScaledPictures::Scaled* scaled = _scaled.Peek(KeyOf(batch, copy, placed), copy.Found);
    if (!scaled && isLasting) *isLasting = false;
    return scaled && Holds(scaled->Opaque, part) ? tiles : PixelRect{};
}

// Never 0, which marks what was never worked out.
std::uint64_t Painter::HidesKey(int texture, std::uint64_t era) const {
    return Signer::Mixed(era ^
                         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(texture)) << 32 |
                          _opaque.Changes(texture))) |
           1;
}

// Most copies that may hide what lies under them are the inn's floors and walls, the same in
// every frame.
PixelRect Painter::KeptHiddenBy(const DrawBatch& batch, const Shape& copy,
                                std::uint64_t era) const {
    if (!MayHide(batch, copy)) return {};
    const std::uint64_t key = HidesKey(batch.State.Texture, era);
    if (copy.HidesWhile == key) return copy.Hides;
    bool isLasting = true;
    copy.Hides = HiddenBy(batch, copy, &isLasting);
    copy.HidesWhile = isLasting ? key : 0;
    return copy.Hides;
}

// Most batches of a frame, as the HUD's and the still parts of the world's, are copied whole
// from the last list: their shapes are the last ones, and so are their marks while what their
// copies hide is as it was.
void Painter::MarkShapes(const DrawList& list) {
    Signer era;
    era.Add(_outputSize.x, _outputSize.y);
    era.Add(static_cast<int>(_textureLives), static_cast<int>(_scaled.Era()));
    const std::vector<DrawBatch>& batches = list.Batches();
    const std::vector<Shape>& shapes = _reading.Shapes();
    _batchHides.resize(batches.size());
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const DrawBatch& batch = batches[b];
        const std::uint64_t key = HidesKey(batch.State.Texture, era.Sum);
        if (_damage.MarkBatch(b, batch.State.Texture, _batchHides[b] == key)) continue;
        std::uint64_t kept = key;
        const auto first = static_cast<std::size_t>(_reading.FirstShapeOf(b));
        const auto end = static_cast<std::size_t>(_reading.FirstShapeOf(b + 1));
        _counts.SignedShapes += static_cast<int>(end - first);
        for (auto s = first; s < end; ++s) {
            const Shape& shape = shapes[s];
            _damage.Mark(shape.Reach, shape.Signature, batch.State.Texture, shape.Texels,
                         KeptHiddenBy(batch, shape, era.Sum));
            if (MayHide(batch, shape) && shape.HidesWhile != key) kept = 0;
        }
        _batchHides[b] = kept;
    }
}

ScaledPictures::Key Painter::KeyOf(const DrawBatch& batch, const Shape& copy,
                                   const Placement& placed) {
    return {batch.State.Texture, placed.From.x,   placed.From.y,    placed.From.Width,
            placed.From.Height,  placed.To.Width, placed.To.Height, copy.Flip};
}

const ScaledPictures::Scaled* Painter::ScaledPicture(const ScaledPictures::Key& key,
                                                     TrianglePictures::Recall& found) {
    const std::uint32_t made = _scaled.Made();
    const ScaledPictures::Scaled* scaled =
        _scaled.Find(key, _textures[key.Texture], _paints, found);
    _counts.ScaledPictures += static_cast<int>(_scaled.Made() - made);
    return scaled;
}

void Painter::DropUnusedScaled() {
    _triangles.EndPaint();
    if (_paints % ScaledPictures::Lifetime == 0) _triangles.DropUnused();
    _scaled.DropUnused(_paints, static_cast<std::int64_t>(_outputSize.x) * _outputSize.y);
}

void Painter::PaintCopy(const DrawBatch& batch, const Shape& copy, const SDL_Rect& clip) {
    const Placement placed = Place(batch, copy);
    const SDL_Rect from = ToSdl(placed.From), to = ToSdl(placed.To);
    const SDL_FRect exactly = ToSdl(copy.To);
    SDL_Texture* texture = _textures[batch.State.Texture];
    const auto tinted = [&](SDL_Texture* picture, bool isOpaque) {
        SDL_SetTextureBlendMode(picture, static_cast<SDL_BlendMode>(ModeOf(batch, isOpaque)));
        SDL_SetTextureColorMod(picture, copy.Tint.r, copy.Tint.g, copy.Tint.b);
        SDL_SetTextureAlphaMod(picture, copy.Tint.a);
        _counts.PlainCopies += isOpaque ? 1 : 0;
        return picture;
    };
    if (placed.Taken == Placement::Way::ByRenderer) {
        SDL_RenderCopyExF(_renderer, tinted(texture, false), &from, &exactly, 0, nullptr,
                          static_cast<SDL_RendererFlip>(copy.Flip));
        return;
    }
    SDL_Rect shown;
    if (placed.Taken == Placement::Way::Nowhere || !SDL_IntersectRect(&to, &clip, &shown)) return;
    const bool isOpaque = IsOpaqueOver(batch, copy, placed, {shown.x, shown.y, shown.w, shown.h});
    const bool isPlain = !batch.State.IsAdditive && copy.Tint == Pixel{255, 255, 255, 255};
    const auto copiedPlainly = [&](SDL_Texture* picture, Vec2Int from) {
        if (isPlain) {
            if (!CopyPlainly(picture, from, shown, isOpaque)) return false;
        } else {
            const TintedBlit* tinted = TintedCopy(copy.Tint, ModeOf(batch, isOpaque));
            if (!tinted || !CopyPlainly(picture, from, shown, isOpaque, tinted)) return false;
            ++_counts.TintedCopies;
        }
        _counts.PlainCopies += isOpaque ? 1 : 0;
        return true;
    };
    if (placed.Taken == Placement::Way::Copied) {
        if (copiedPlainly(texture, {from.x + shown.x - to.x, from.y + shown.y - to.y})) return;
        SDL_RenderCopyF(_renderer, tinted(texture, isOpaque), &from, &exactly);
        return;
    }
    const ScaledPictures::Scaled* scaled = ScaledPicture(KeyOf(batch, copy, placed), copy.Found);
    if (!scaled) return;
    const SDL_Rect part{shown.x - to.x, shown.y - to.y, shown.w, shown.h};
    if (scaled->Uniform &&
        BlendUniformly(*scaled->Uniform, copy.Tint, ModeOf(batch, isOpaque), shown)) {
        _counts.PlainCopies += isOpaque ? 1 : 0;
        ++_counts.UniformCopies;
        return;
    }
    if (!isPlain &&
        BlendKeptTint(KeyOf(batch, copy, placed), copy, ModeOf(batch, isOpaque), part, shown)) {
        _counts.PlainCopies += isOpaque ? 1 : 0;
        ++_counts.TintedCopies;
        ++_counts.KeptTints;
        return;
    }
    if (copiedPlainly(scaled->Texture, {part.x, part.y})) return;
    // Drawing into another texture has let go of the clip.
    SDL_RenderSetClipRect(_renderer, &clip);
    SDL_RenderCopy(_renderer, tinted(scaled->Texture, isOpaque), &part, &shown);
}

int Painter::ModeOf(const DrawBatch& batch, bool isOpaque) {
    return isOpaque                 ? SDL_BLENDMODE_NONE
           : batch.State.IsAdditive ? SDL_BLENDMODE_ADD
                                    : SDL_BLENDMODE_BLEND;
}

// A copy of a picture all of one pixel, onto the output's own pixels, after what the renderer
// still has to draw: each byte there as the renderer makes it, looked up in what it made of every
// value of it (see plain_blits.h). `to` lies within the clip. False where the renderer has to
// copy it.
bool Painter::BlendUniformly(Pixel picture, Pixel tint, int mode, const SDL_Rect& to) {
    if (!_reached || SDL_GetRenderTarget(_renderer) || to.x < 0 || to.y < 0 ||
        to.x + to.w > _reached->w || to.y + to.h > _reached->h)
        return false;
    const UniformKey key{std::bit_cast<std::uint32_t>(picture), std::bit_cast<std::uint32_t>(tint),
                         mode, _reached->format->format};
    auto found = std::ranges::find(_uniformBlends, key, &UniformEntry::first);
    if (found == _uniformBlends.end()) {
        // Few are in use at once, but a tween of the shade's alpha makes one in each of its
        // frames: the oldest goes.
        if (_uniformBlends.size() >= MostUniformBlends)
            _uniformBlends.erase(_uniformBlends.begin());
        _uniformBlends.emplace_back(key,
                                    UniformBlend::Measure(key.Picture, key.Tint, mode, key.Format));
        found = std::prev(_uniformBlends.end());
    }
    if (!found->second) return false;
    SDL_RenderFlush(_renderer);
    found->second->Apply(static_cast<unsigned char*>(_reached->pixels) +
                             static_cast<std::ptrdiff_t>(to.y) * _reached->pitch + to.x * 4,
                         _reached->pitch, to.w, to.h);
    return true;
}

// The software renderer copies a picture onto an output in another order of channels one pixel at
// a time; where the painter reaches the output's pixels, and the texels, it does the same copy
// itself, after what the renderer still has to draw, with the same pixels as a result. `to` lies
// within the clip, unscaled, and `from` is where it begins in the texture. False where the
// renderer has to copy it.
// A tinted copy is made as the renderer makes it (see plain_blits.h), once it has agreed with a
// probe of the renderer's own copy with that tint and mode.
std::size_t Painter::UniformKeyHash::operator()(const UniformKey& key) const {
    Signer signer;
    signer.Add(static_cast<int>(key.Picture), static_cast<int>(key.Tint));
    signer.Add(key.Mode, static_cast<int>(key.Format));
    return signer.Sum;
}

// Measuring a tint probes the renderer's own copy, which costs more than most copies.
const TintedBlit* Painter::TintedCopy(Pixel tint, int mode) {
    if (!_plainOutput) return nullptr;
    const UniformKey key{0, std::bit_cast<std::uint32_t>(tint), mode, _plainOutput->format->format};
    RecentTint& recent = _recentTints[UniformKeyHash{}(key) % RecentTintCount];
    if (recent.LetGo != _tintsLetGo || recent.Looked != key)
        recent = {key, &KeptTintOf(key), _tintsLetGo};
    recent.Found->LastUse = _paints;
    return recent.Found->Blit ? &*recent.Found->Blit : nullptr;
}

Painter::KeptTint& Painter::KeptTintOf(const UniformKey& key) {
    if (const auto found = _tintedBlits.find(key); found != _tintedBlits.end())
        return found->second;
    if (_tintedBlits.size() >= MostTintedBlits &&
        std::erase_if(_tintedBlits,
                      [&](const auto& kept) { return kept.second.LastUse != _paints; }) != 0)
        ++_tintsLetGo;
    if (_tintedBlits.size() >= MostTintedBlits) {
        _tintedBlits.clear();
        ++_tintsLetGo;
    }
    ++_counts.MeasuredTints;
    return _tintedBlits.emplace(key, KeptTint{TintedBlit::Measure(key.Tint, key.Mode, key.Format)})
        .first->second;
}

// A scaled picture shown with the same tint in paint after paint, as a reward's glow over what
// moves beneath it, is tinted once and kept so; each copy then only blends it.
bool Painter::BlendKeptTint(const ScaledPictures::Key& key, const Shape& copy, int mode,
                            const SDL_Rect& part, const SDL_Rect& to) {
    if (!_plainOutput || SDL_GetRenderTarget(_renderer) || to.x < 0 || to.y < 0 ||
        to.x + to.w > _plainOutput->w || to.y + to.h > _plainOutput->h)
        return false;
    // Copied without blending only where the copy is opaque, as in the middle of a glow that is
    // blended at its edges: one picture prepared for blending serves both. Each call may let go
    // of the blit the one before gave.
    const TintedBlit* preparing =
        TintedCopy(copy.Tint, mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : mode);
    const std::uint32_t* kept =
        preparing ? _scaled.TintedBy(key, copy.Found, *preparing, _paints) : nullptr;
    const TintedBlit* tinted = kept ? TintedCopy(copy.Tint, mode) : nullptr;
    if (!tinted) return false;
    SDL_RenderFlush(_renderer);
    tinted->ApplyPrepared(kept + static_cast<std::ptrdiff_t>(part.y) * key.ToWidth + part.x,
                          key.ToWidth * 4,
                          static_cast<unsigned char*>(_plainOutput->pixels) +
                              static_cast<std::ptrdiff_t>(to.y) * _plainOutput->pitch + to.x * 4,
                          _plainOutput->pitch, to.w, to.h);
    return true;
}

bool Painter::CopyPlainly(SDL_Texture* texture, Vec2Int from, const SDL_Rect& to, bool isOpaque,
                          const TintedBlit* tinted) {
    if (!_plainOutput || SDL_GetRenderTarget(_renderer)) return false;
    Uint32 format = 0;
    int access = 0;
    Vec2Int size;
    if (SDL_QueryTexture(texture, &format, &access, &size.x, &size.y) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        !CanBlitPlainly(format, _plainOutput->format->format))
        return false;
    const SDL_Rect output{0, 0, _plainOutput->w, _plainOutput->h};
    const SDL_Rect texels{from.x, from.y, to.w, to.h}, picture{0, 0, size.x, size.y};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&to, &output, &inside) || !SDL_RectEquals(&inside, &to) ||
        !SDL_IntersectRect(&texels, &picture, &inside) || !SDL_RectEquals(&inside, &texels))
        return false;
    SDL_RenderFlush(_renderer);
    // The software renderer hands out the texels that it keeps, as they are.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &texels, &pixels, &pitch) != 0) return false;
    auto* onto = static_cast<unsigned char*>(_plainOutput->pixels) +
                 static_cast<std::ptrdiff_t>(to.y) * _plainOutput->pitch + to.x * 4;
    if (tinted) {
        tinted->Apply(pixels, pitch, onto, _plainOutput->pitch, to.w, to.h);
    } else {
        BlitPlainly(isOpaque ? PlainBlit::Copy : PlainBlit::Blend, _plainOutput->format->format,
                    pixels, pitch, onto, _plainOutput->pitch, to.w, to.h);
    }
    SDL_UnlockTexture(texture);
    return true;
}

Bitmap Painter::RenderSvg(const std::string& svg, int width) {
    const std::string open = WithOpenOutlines(svg);
    SDL_RWops* source = SDL_RWFromConstMem(open.data(), static_cast<int>(open.size()));
    if (!source) return {};
    const Surface surface(IMG_LoadSizedSVG_RW(source, width, 0));
    SDL_RWclose(source);
    return ToBitmap(surface);
}

Bitmap Painter::RenderEmoji(const std::string& emoji, int side) {
    return Outside<FontLibrary>().RenderEmoji(emoji, side);
}

GlyphBitmap Painter::RenderGlyph(const GlyphShape& glyph) {
    return Outside<FontLibrary>().RenderGlyph(glyph);
}

bool Painter::IsEmoji(char32_t code) { return Outside<FontLibrary>().IsEmoji(code); }

int Painter::CreateTexture(Vec2Int size) {
    // The software renderer lets the painter read a streaming texture's texels where it keeps them,
    // to copy them itself.
    SDL_Texture* texture = SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA32,
        _isSoftware ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures.Add(texture);
    _textureSizes.Add(size);
    return _textures.Count() - 1;
}

void Painter::Upload(int texture, Vec2Int at, const Bitmap& bitmap) {
    const SDL_Rect area{at.x, at.y, bitmap.Width, bitmap.Height};
    SDL_UpdateTexture(_textures[texture], &area, bitmap.Pixels.data(),
                      bitmap.Width * static_cast<int>(sizeof(Pixel)));
    const PixelRect texels{at.x, at.y, bitmap.Width, bitmap.Height};
    _damage.TextureChanged(texture, _textureSizes[texture], texels);
    _triangles.TexelsChanged(texture, texels);
    _scaled.TexelsChanged(texture, texels);
    _opaque.Uploaded(texture, texels, bitmap);
    _still.Forget(texture, texels);
}

void Painter::DropTextures() {
    _still.Forget();
    _scaled.Clear();
    _triangles.Clear();
    _opaque.Clear();
    for (SDL_Texture* texture : _textures) SDL_DestroyTexture(texture);
    _textures.Clear();
    _textureSizes.Clear();
    ++_textureLives;
    _damage.Forget();
    _reading.Forget();
}

namespace {

// Of the display's size, or null when the software renderer cannot be made.
Surface PaintPicture(bool isPlain) {
    const Vec2Int size = Screen::DisplaySize();
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, size.x * ScreenshotOversampling,
                                                  size.y * ScreenshotOversampling, 32,
                                                  SDL_PIXELFORMAT_XBGR8888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr);
    if (!renderer) return nullptr;
    {
        Painter painter(renderer.get(), Atlas::Pace::AllAtOnce, canvas.get());
        isPlain ? painter.PaintPlainly() : painter.Paint();
        SDL_RenderFlush(renderer.get());
    }
    renderer.reset();
    return Resized(std::move(canvas), size.x, size.y);
}

} // namespace

Bitmap PaintScreenshot(bool isPlain) { return ToBitmap(PaintPicture(isPlain)); }

void SaveScreenshot(const std::string& path) {
    const Surface picture = PaintPicture(false);
    if (!picture || IMG_SavePNG(picture.get(), path.c_str()) != 0) FailScreenshot(path);
}

} // namespace Host
