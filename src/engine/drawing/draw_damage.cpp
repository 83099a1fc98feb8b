#include "engine/drawing/draw_damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// Past this many rectangles, one that holds them all paints faster than each alone.
constexpr std::size_t MostRectangles = 64;

int Saturated(float value) {
    constexpr float limit = 1 << 30;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

bool IsNumber(Vec2 min, Vec2 max) {
    return min.x == min.x && min.y == min.y && max.x == max.x && max.y == max.y;
}

// Of a renderer that may place and sample at fractions of a pixel, as a graphics card does: the
// pixels that a triangle can touch, with a pixel's margin, since such a renderer rounds and
// filters across the edge.
PixelRect ReachOf(const DrawVertex* triangle, const PixelRect& bounds) {
    Vec2 min = triangle[0].Position, max = min;
    for (int i = 1; i < 3; ++i) {
        min = {std::min(min.x, triangle[i].Position.x), std::min(min.y, triangle[i].Position.y)};
        max = {std::max(max.x, triangle[i].Position.x), std::max(max.y, triangle[i].Position.y)};
    }
    if (!IsNumber(min, max)) return {};
    const int left = Saturated(std::floor(min.x)) - 1, top = Saturated(std::floor(min.y)) - 1;
    const int right = Saturated(std::ceil(max.x)) + 1, bottom = Saturated(std::ceil(max.y)) + 1;
    return PixelRect{left, top, right - left, bottom - top}.Intersection(bounds);
}

// The texels that such a renderer can read for a triangle, from the one at its least coordinates
// to the one at its greatest.
PixelRect TexelsOf(const DrawVertex* triangle, Vec2Int textureSize) {
    Vec2 min = triangle[0].Uv, max = min;
    for (int i = 1; i < 3; ++i) {
        min = {std::min(min.x, triangle[i].Uv.x), std::min(min.y, triangle[i].Uv.y)};
        max = {std::max(max.x, triangle[i].Uv.x), std::max(max.y, triangle[i].Uv.y)};
    }
    // A coordinate that is not a number reads who knows what.
    if (!IsNumber(min, max)) return {0, 0, textureSize.x, textureSize.y};
    const Vec2 size{static_cast<float>(textureSize.x), static_cast<float>(textureSize.y)};
    const int left = Saturated(std::floor(min.x * size.x));
    const int top = Saturated(std::floor(min.y * size.y));
    return {left, top, Saturated(std::ceil(max.x * size.x)) + 1 - left,
            Saturated(std::ceil(max.y * size.y)) + 1 - top};
}

std::uint64_t SignatureOf(const DrawState& state) {
    Signer signer;
    signer.Add(static_cast<std::uint64_t>(state.Texture) * 2 + (state.IsAdditive ? 1 : 0));
    if (const std::optional<Rect>& clip = state.Clip) {
        signer.Add(std::bit_cast<std::uint64_t>(clip->Min()));
        signer.Add(std::bit_cast<std::uint64_t>(clip->Size()));
    }
    return signer.Sum;
}

// Over the triangle's bytes, in words: this runs for every triangle of every frame.
std::uint64_t SignatureOf(std::uint64_t state, const DrawVertex* triangle) {
    static_assert(sizeof(DrawVertex) == 20 && std::has_unique_object_representations_v<Pixel>);
    std::array<std::uint64_t, 8> words{};
    std::memcpy(words.data(), triangle, 3 * sizeof(DrawVertex));
    std::uint64_t sum = state;
    for (const std::uint64_t word : words) sum = (sum ^ word) * 0x9e3779b97f4a7c15ULL;
    return Signer::Mixed(sum);
}

// As the painter rounds a clip.
PixelRect BoundsOf(const DrawState& state, Vec2Int outputSize) {
    PixelRect bounds{0, 0, outputSize.x, outputSize.y};
    if (const std::optional<Rect>& clip = state.Clip) {
        const int x = RoundToInt(clip->x), y = RoundToInt(clip->y);
        bounds = bounds.Intersection(
            {x, y, RoundToInt(clip->Max().x) - x, RoundToInt(clip->Max().y) - y});
    }
    return bounds;
}

} // namespace

PixelRect PixelRect::Intersection(const PixelRect& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + Width, other.x + other.Width);
    const int bottom = std::min(y + Height, other.y + other.Height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// A renderer filters across a texel's edge, so the part changed reaches a texel further.
void DrawDamage::TextureChanged(int texture, Vec2Int textureSize, const PixelRect& area) {
    if (texture < 0 || textureSize.x <= 0 || textureSize.y <= 0) return;
    const auto index = static_cast<std::size_t>(texture);
    if (_changes.size() <= index) _changes.resize(index + 1);
    _changes[index].Size = textureSize;
    _changes[index].Texels.push_back({area.x - 1, area.y - 1, area.Width + 2, area.Height + 2});
}

bool DrawDamage::ShowsChanges(int texture, const PixelRect& texels) const {
    const auto index = static_cast<std::size_t>(texture);
    if (index >= _changes.size()) return false;
    return std::ranges::any_of(_changes[index].Texels, [&](const PixelRect& changed) {
        return !changed.Intersection(texels).IsEmpty();
    });
}

const std::vector<PixelRect>& DrawDamage::Compare(const DrawList& list, Vec2Int outputSize) {
    if (!Begin(list, outputSize)) return _damage;
    for (const DrawBatch& batch : list.Batches()) {
        const std::uint64_t state = SignatureOf(batch.State);
        const PixelRect bounds = BoundsOf(batch.State, outputSize);
        const auto texture = static_cast<std::size_t>(batch.State.Texture);
        const Changes* changes =
            _isTextureChanged && texture < _changes.size() && !_changes[texture].Texels.empty()
                ? &_changes[texture]
                : nullptr;
        const DrawVertex* vertices = list.Vertices().data() + batch.First;
        for (int i = 0; i + 2 < batch.Count; i += 3) {
            const PixelRect reach = ReachOf(vertices + i, bounds);
            if (reach.IsEmpty()) continue;
            Mark(reach, SignatureOf(state, vertices + i), batch.State.Texture,
                 changes ? TexelsOf(vertices + i, changes->Size) : PixelRect{});
        }
    }
    return Gather();
}

bool DrawDamage::Begin(const DrawList& list, Vec2Int outputSize) {
    if (outputSize != _size || list.Background() != _background) _isForgotten = true;
    _size = outputSize;
    _background = list.Background();
    _tiles = {(outputSize.x + TileSide - 1) / TileSide, (outputSize.y + TileSide - 1) / TileSide};
    _damage.clear();
    _isTextureChanged = std::ranges::any_of(
        _changes, [](const Changes& changes) { return !changes.Texels.empty(); });
    if (!_isForgotten && !_isTextureChanged && IsLastList(list)) return false;
    _lastVertices = list.Vertices();
    _lastBatches = list.Batches();
    _signatures.assign(static_cast<std::size_t>(std::max(_tiles.x * _tiles.y, 0)), 0);
    _repainted.assign(_signatures.size(), false);
    return true;
}

bool DrawDamage::IsLastList(const DrawList& list) const {
    const std::vector<DrawVertex>& vertices = list.Vertices();
    if (vertices.size() != _lastVertices.size() || list.Batches() != _lastBatches) return false;
    return vertices.empty() || std::memcmp(vertices.data(), _lastVertices.data(),
                                           vertices.size() * sizeof(DrawVertex)) == 0;
}

void DrawDamage::Mark(const PixelRect& reach, std::uint64_t signature, int texture,
                      const PixelRect& texels) {
    const PixelRect shown = reach.Intersection({0, 0, _size.x, _size.y});
    if (shown.IsEmpty()) return;
    const bool isRepainted = _isTextureChanged && ShowsChanges(texture, texels);
    const int lastColumn = (shown.x + shown.Width - 1) / TileSide;
    const int lastRow = (shown.y + shown.Height - 1) / TileSide;
    for (int row = shown.y / TileSide; row <= lastRow; ++row) {
        const auto rowStart = static_cast<std::size_t>(row * _tiles.x);
        std::uint64_t* tile = _signatures.data() + rowStart;
        for (int column = shown.x / TileSide; column <= lastColumn; ++column) {
            tile[column] = Signer::Mixed(tile[column] ^ signature);
            if (isRepainted) _repainted[rowStart + static_cast<std::size_t>(column)] = true;
        }
    }
}

// Runs of changed tiles in a row; a run that spans the same columns as one in the row above
// lengthens that one.
const std::vector<PixelRect>& DrawDamage::Gather() {
    for (Changes& changes : _changes) changes.Texels.clear();
    _damage.clear();
    const PixelRect output{0, 0, _size.x, _size.y};
    if (_isForgotten || _last.size() != _signatures.size()) {
        if (!output.IsEmpty()) _damage.push_back(output);
    } else {
        _open.clear();
        for (int row = 0; row < _tiles.y; ++row) {
            _stillOpen.clear();
            const auto rowStart = static_cast<std::size_t>(row * _tiles.x);
            const auto changed = [&](int column) {
                const std::size_t tile = rowStart + static_cast<std::size_t>(column);
                return _signatures[tile] != _last[tile] || _repainted[tile];
            };
            for (int column = 0; column < _tiles.x;) {
                if (!changed(column)) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < _tiles.x && changed(column)) ++column;
                const PixelRect run{first * TileSide, row * TileSide, (column - first) * TileSide,
                                    TileSide};
                const auto above = std::ranges::find_if(_open, [&](std::size_t index) {
                    const PixelRect& rect = _damage[index];
                    return rect.x == run.x && rect.Width == run.Width;
                });
                if (above != _open.end()) {
                    _damage[*above].Height += TileSide;
                    _stillOpen.push_back(*above);
                } else {
                    _stillOpen.push_back(_damage.size());
                    _damage.push_back(run);
                }
            }
            std::swap(_open, _stillOpen);
        }
        for (PixelRect& rect : _damage) rect = rect.Intersection(output);
        if (_damage.size() > MostRectangles) {
            PixelRect all = _damage.front();
            for (const PixelRect& rect : _damage) {
                const int right = std::max(all.x + all.Width, rect.x + rect.Width);
                const int bottom = std::max(all.y + all.Height, rect.y + rect.Height);
                all = {std::min(all.x, rect.x), std::min(all.y, rect.y), 0, 0};
                all.Width = right - all.x;
                all.Height = bottom - all.y;
            }
            _damage.assign(1, all);
        }
    }
    std::swap(_signatures, _last);
    _isForgotten = false;
    return _damage;
}

} // namespace Engine
