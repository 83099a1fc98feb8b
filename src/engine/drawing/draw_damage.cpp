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

std::uint64_t Mixed(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

struct Signer {
    std::uint64_t Sum = 0x9e3779b97f4a7c15ULL;

    void Add(std::uint64_t value) { Sum = Mixed(Sum ^ value) + 0x632be59bd9b4e019ULL; }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(Pixel pixel) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(pixel))); }
};

std::uint64_t SignatureOf(const DrawState& state) {
    Signer signer;
    signer.Add(static_cast<std::uint64_t>(state.Texture) * 2 + (state.IsAdditive ? 1 : 0));
    if (const std::optional<Rect>& clip = state.Clip) {
        for (const float value : {clip->x, clip->y, clip->Width, clip->Height}) signer.Add(value);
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
    return Mixed(sum);
}

int Saturated(float value) {
    constexpr float limit = 1 << 30;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

} // namespace

PixelRect PixelRect::Intersection(const PixelRect& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + Width, other.x + other.Width);
    const int bottom = std::min(y + Height, other.y + other.Height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

PixelRect DrawDamage::Reach(const DrawBatch& batch, const DrawVertex* triangle,
                            Vec2Int outputSize) {
    return ReachWithin(triangle, BoundsOf(batch, outputSize));
}

PixelRect DrawDamage::BoundsOf(const DrawBatch& batch, Vec2Int outputSize) {
    PixelRect bounds{0, 0, outputSize.x, outputSize.y};
    if (const std::optional<Rect>& clip = batch.State.Clip) {
        // As the painter rounds it.
        const int x = RoundToInt(clip->x), y = RoundToInt(clip->y);
        bounds = bounds.Intersection(
            {x, y, RoundToInt(clip->Max().x) - x, RoundToInt(clip->Max().y) - y});
    }
    return bounds;
}

PixelRect DrawDamage::ReachWithin(const DrawVertex* triangle, const PixelRect& bounds) {
    Vec2 min = triangle[0].Position, max = min;
    for (int i = 1; i < 3; ++i) {
        min = {std::min(min.x, triangle[i].Position.x), std::min(min.y, triangle[i].Position.y)};
        max = {std::max(max.x, triangle[i].Position.x), std::max(max.y, triangle[i].Position.y)};
    }
    if (!(min.x == min.x && min.y == min.y && max.x == max.x && max.y == max.y)) return {};
    const int left = Saturated(std::floor(min.x)) - 1, top = Saturated(std::floor(min.y)) - 1;
    const int right = Saturated(std::ceil(max.x)) + 1, bottom = Saturated(std::ceil(max.y)) + 1;
    return PixelRect{left, top, right - left, bottom - top}.Intersection(bounds);
}

// The renderer filters across a texel's edge, so the part changed reaches a texel further.
void DrawDamage::TextureChanged(int texture, Vec2Int textureSize, const PixelRect& area) {
    if (texture < 0 || textureSize.x <= 0 || textureSize.y <= 0) return;
    const auto index = static_cast<std::size_t>(texture);
    if (_changedTexels.size() <= index) _changedTexels.resize(index + 1);
    const auto share = [](int texels, int side) {
        return static_cast<float>(texels) / static_cast<float>(side);
    };
    const float left = share(area.x - 1, textureSize.x), top = share(area.y - 1, textureSize.y);
    _changedTexels[index].push_back({left, top,
                                     share(area.x + area.Width + 1, textureSize.x) - left,
                                     share(area.y + area.Height + 1, textureSize.y) - top});
}

bool DrawDamage::UsesChangedTexels(const std::vector<Rect>& changes,
                                   const DrawVertex* triangle) const {
    Vec2 min = triangle[0].Uv, max = min;
    for (int i = 1; i < 3; ++i) {
        min = {std::min(min.x, triangle[i].Uv.x), std::min(min.y, triangle[i].Uv.y)};
        max = {std::max(max.x, triangle[i].Uv.x), std::max(max.y, triangle[i].Uv.y)};
    }
    // A coordinate that is not a number reads who knows what.
    if (!(min.x == min.x && min.y == min.y && max.x == max.x && max.y == max.y)) return true;
    return std::ranges::any_of(changes, [&](const Rect& changed) {
        return min.x <= changed.Max().x && max.x >= changed.x && min.y <= changed.Max().y &&
               max.y >= changed.y;
    });
}

const std::vector<PixelRect>& DrawDamage::Compare(const DrawList& list, Vec2Int outputSize) {
    if (outputSize != _size || list.Background() != _background) _isForgotten = true;
    _size = outputSize;
    _background = list.Background();
    _tiles = {(outputSize.x + TileSide - 1) / TileSide, (outputSize.y + TileSide - 1) / TileSide};
    // A list the same as the last, byte for byte, over the same pixels shows the same picture; this
    // is most frames of a window at rest.
    const bool isTextureChanged = std::ranges::any_of(
        _changedTexels, [](const std::vector<Rect>& changes) { return !changes.empty(); });
    if (!_isForgotten && !isTextureChanged && IsLastList(list)) {
        _damage.clear();
        return _damage;
    }
    _lastVertices = list.Vertices();
    _lastBatches = list.Batches();
    Sign(list);
    for (std::vector<Rect>& changes : _changedTexels) changes.clear();
    Gather();
    std::swap(_signatures, _last);
    _isForgotten = false;
    return _damage;
}

bool DrawDamage::IsLastList(const DrawList& list) const {
    const std::vector<DrawVertex>& vertices = list.Vertices();
    if (vertices.size() != _lastVertices.size() || list.Batches() != _lastBatches) return false;
    return vertices.empty() || std::memcmp(vertices.data(), _lastVertices.data(),
                                           vertices.size() * sizeof(DrawVertex)) == 0;
}

void DrawDamage::Sign(const DrawList& list) {
    _signatures.assign(static_cast<std::size_t>(std::max(_tiles.x * _tiles.y, 0)), 0);
    _repainted.assign(_signatures.size(), false);
    _reaches.assign(list.Vertices().size() / 3, {});
    for (const DrawBatch& batch : list.Batches()) {
        const auto texture = static_cast<std::size_t>(batch.State.Texture);
        const std::uint64_t state = SignatureOf(batch.State);
        const std::vector<Rect>* changes =
            texture < _changedTexels.size() && !_changedTexels[texture].empty()
                ? &_changedTexels[texture]
                : nullptr;
        const DrawVertex* vertices = list.Vertices().data() + batch.First;
        const PixelRect bounds = BoundsOf(batch, _size);
        for (int i = 0; i + 2 < batch.Count; i += 3) {
            const PixelRect reach = ReachWithin(vertices + i, bounds);
            _reaches[static_cast<std::size_t>((batch.First + i) / 3)] = reach;
            if (reach.IsEmpty()) continue;
            const std::uint64_t signature = SignatureOf(state, vertices + i);
            const bool isRepainted = changes && UsesChangedTexels(*changes, vertices + i);
            const int lastColumn = (reach.x + reach.Width - 1) / TileSide;
            const int lastRow = (reach.y + reach.Height - 1) / TileSide;
            for (int row = reach.y / TileSide; row <= lastRow; ++row) {
                const std::size_t rowStart = static_cast<std::size_t>(row * _tiles.x);
                std::uint64_t* tile = _signatures.data() + rowStart;
                for (int column = reach.x / TileSide; column <= lastColumn; ++column) {
                    tile[column] = Mixed(tile[column] ^ signature);
                    if (isRepainted) _repainted[rowStart + static_cast<std::size_t>(column)] = true;
                }
            }
        }
    }
}

// Runs of changed tiles in a row; a run that spans the same columns as one in the row above
// lengthens that one.
void DrawDamage::Gather() {
    _damage.clear();
    const PixelRect output{0, 0, _size.x, _size.y};
    if (_isForgotten || _last.size() != _signatures.size()) {
        if (!output.IsEmpty()) _damage.push_back(output);
        return;
    }
    std::vector<std::size_t> open, stillOpen;
    for (int row = 0; row < _tiles.y; ++row) {
        stillOpen.clear();
        const std::size_t rowStart = static_cast<std::size_t>(row * _tiles.x);
        for (int column = 0; column < _tiles.x;) {
            const auto changed = [&](int at) {
                const std::size_t tile = rowStart + static_cast<std::size_t>(at);
                return _signatures[tile] != _last[tile] || _repainted[tile];
            };
            if (!changed(column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < _tiles.x && changed(column)) ++column;
            const PixelRect run{first * TileSide, row * TileSide, (column - first) * TileSide,
                                TileSide};
            const auto above = std::ranges::find_if(open, [&](std::size_t index) {
                const PixelRect& rect = _damage[index];
                return rect.x == run.x && rect.Width == run.Width;
            });
            if (above != open.end()) {
                _damage[*above].Height += TileSide;
                stillOpen.push_back(*above);
            } else {
                stillOpen.push_back(_damage.size());
                _damage.push_back(run);
            }
        }
        std::swap(open, stillOpen);
    }
    for (PixelRect& rect : _damage) rect = rect.Intersection(output);
    if (_damage.size() <= MostRectangles) return;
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

} // namespace Engine
