/*
 * Keeps a copy of the output's pixels tile by tile, each tile under a signature, so that a tile
 * whose signature still matches can be copied back rather than painted. `Begin` comes first for
 * each list: it marks which shapes were also in the last one and fits the stored tiles to the
 * output. After it, `Holds` tells whether a tile can be restored, `Restore` copies it to the
 * output and `Keep` copies it from there. The `Forget` methods clear signatures, whole or by the
 * texels a tile had read, and leave the pixels where they are.
 */
#include "host/drawing/still_layers.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace Host {

using namespace Engine;

// A hash table with linear probing. It has at least twice as many places as keys, so a free one is
// always left to end the loops here and in `Find`, and a power of two in size lets the mask stand
// for a remainder: 100 keys get 256 places.
void StillLayers::KeySet::Fill(std::span<const std::uint64_t> keys) {
    Places.assign(std::bit_ceil(std::max<std::size_t>(64, keys.size() * 2)), {0, 0});
    const std::size_t mask = Places.size() - 1;
    for (std::size_t place = 0; place < keys.size(); ++place) {
        const std::uint64_t key = keys[place];
        std::size_t at = key & mask;
        while (Places[at].first != 0 && Places[at].first != key) at = (at + 1) & mask;
        // Of equal keys, the first one's place stays.
        if (Places[at].first == 0) Places[at] = {key, place};
    }
}

// The key must not be 0, which would match a free place.
std::optional<std::size_t> StillLayers::KeySet::Find(std::uint64_t key) const {
    if (Places.empty()) return std::nullopt;
    const std::size_t mask = Places.size() - 1;
    for (std::size_t at = key & mask;; at = (at + 1) & mask) {
        if (Places[at].first == key) return Places[at].second;
        if (Places[at].first == 0) return std::nullopt;
    }
}

void StillLayers::Reads::Add(int texture, const PixelRect& texels) {
    if (texels.IsEmpty() || _textures[0] == Every) return;
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        // Textures fill the slots in order, so reaching a free one means that this texture has
        // none yet.
        if (_textures[i] == None) _textures[i] = texture;
        if (_textures[i] != texture) continue;
        // One rectangle around all the texels read may cover some that were not; a tile is then
        // forgotten needlessly, but never kept wrongly.
        _texels[i] = Union(_texels[i], texels);
        return;
    }
    // No slot is left for another texture, so from here on the tile counts as reading everything,
    // and `Meet` is true for any change.
    _textures[0] = Every;
}

bool StillLayers::Reads::Meet(int texture, const PixelRect& texels) const {
    if (_textures[0] == Every) return true;
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        if (_textures[i] == texture && !_texels[i].Intersection(texels).IsEmpty()) return true;
    }
    return false;
}

// Most shapes come in the same order as in the last list, the few that moved among them. One taken
// for moving that did not costs only painting: what a tile keeps is signed by the keys of its
// still shapes, whichever they are.
void StillLayers::Begin(SDL_Surface* output, std::span<const Shape> shapes, Pixel background) {
    // What was found for the last list becomes what this one is compared with; the table of it is
    // filled only if `FindInLast` comes to need it.
    std::swap(_keys, _lastKeys);
    _last.Places.clear();
    _keys.resize(shapes.size());
    _isStill.resize(shapes.size());
    std::size_t next = 0, missed = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Signer signer;
        signer.Add(shapes[i].Signature);
        signer.Add(shapes[i].Reach);
        // Never 0, which marks a free place.
        _keys[i] = signer.Sum | 1;
        // The place as far from the last list's end as this shape is from this list's, for when
        // shapes were added or removed earlier on. With 100 keys then and 103 shapes now, shape 50
        // is looked for at 47; shape 1 would fall below zero and gets 0.
        const std::size_t fromEnd =
            i + _lastKeys.size() >= shapes.size() ? i + _lastKeys.size() - shapes.size() : 0;
        const std::optional<std::size_t> found = FindInLast(_keys[i], next, fromEnd, missed);
        _isStill[i] = found ? 1 : 0;
        if (found) next = *found + 1;
    }
    _forgottenApart = 0;
    _isAllForgotten = false;
    Signer origin;
    origin.Add(std::bit_cast<std::uint32_t>(background));
    _origin = origin.Sum;

    // `Copy` moves four bytes a pixel, so any other format is treated as no output: there are no
    // tiles, and nothing is held.
    if (output && output->format->BytesPerPixel != 4) output = nullptr;
    const Vec2Int size = output ? Vec2Int{output->w, output->h} : Vec2Int{};
    const std::uint32_t format = output ? output->format->format : 0;
    if (!output || size != _size || format != _format) {
        _size = size;
        _format = format;
        // Rounded up, so that a partial tile at the right or lower edge counts too.
        _tiles = {(size.x + TileSide - 1) / TileSide, (size.y + TileSide - 1) / TileSide};
        _pixels.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
        _signatures.assign(static_cast<std::size_t>(_tiles.x) * static_cast<std::size_t>(_tiles.y),
                           0);
        _asked.assign(_signatures.size(), 0);
        _reads.assign(_signatures.size(), {});
    }
    // Only the pointer is kept: the surface must outlive the copies made before the next `Begin`.
    _output = output;
}

std::optional<std::size_t> StillLayers::FindInLast(std::uint64_t key, std::size_t next,
                                                   std::size_t fromEnd, std::size_t& missed) {
    std::optional<std::size_t> found = FindNear(key, next);
    // The second search is left out where the first already covered its starting place.
    if (!found && (fromEnd < next || fromEnd >= next + Nearby)) found = FindNear(key, fromEnd);
    if (found) {
        missed = 0;
        return found;
    }
    if (!_last.IsFilled()) {
        // The table costs a pass over all the last keys, so it waits for `Nearby` misses in a row;
        // until then a shape not found nearby counts as moved.
        if (++missed < Nearby) return std::nullopt;
        _last.Fill(_lastKeys);
    }
    return _last.Find(key);
}

std::optional<std::size_t> StillLayers::FindNear(std::uint64_t key, std::size_t from) const {
    const std::size_t end = std::min(_lastKeys.size(), from + Nearby);
    for (std::size_t at = from; at < end; ++at) {
        if (_lastKeys[at] == key) return at;
    }
    return std::nullopt;
}

// 0 marks a tile with nothing kept, so it never matches, even when asked for 0.
bool StillLayers::Holds(int column, int row, std::uint64_t signature) const {
    const std::uint64_t kept = KeptOf(column, row);
    return kept != 0 && kept == signature;
}

std::uint64_t StillLayers::KeptOf(int column, int row) const {
    if (column < 0 || row < 0 || column >= _tiles.x || row >= _tiles.y) return 0;
    return _signatures[static_cast<std::size_t>(row) * static_cast<std::size_t>(_tiles.x) +
                       static_cast<std::size_t>(column)];
}

// Remembers just the last signature asked for each tile: asking A, A, B, A of one answers false,
// true, false, false.
bool StillLayers::AsksAgain(int column, int row, std::uint64_t signature) {
    if (column < 0 || row < 0 || column >= _tiles.x || row >= _tiles.y) return false;
    std::uint64_t& asked =
        _asked[static_cast<std::size_t>(row) * static_cast<std::size_t>(_tiles.x) +
               static_cast<std::size_t>(column)];
    const bool isAgain = asked == signature;
    asked = signature;
    return isAgain;
}

// Doesn't look at signatures: the caller has to know from `Holds` that each of the `count` tiles
// is the one wanted.
void StillLayers::Restore(int column, int row, int count, const std::optional<PixelRect>& within) {
    Copy(column, row, count, false, within);
}

// Takes what the output shows at this moment, so it must be called once the tile shows what
// `signature` stands for and before anything else is painted over it.
void StillLayers::Keep(int column, int row, std::uint64_t signature, const Reads& reads) {
    if (column < 0 || row < 0 || column >= _tiles.x || row >= _tiles.y) return;
    Copy(column, row, 1, true);
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(_tiles.x) +
                           static_cast<std::size_t>(column);
    _signatures[at] = signature;
    _reads[at] = reads;
}

void StillLayers::Copy(int column, int row, int count, bool isKept,
                       const std::optional<PixelRect>& within) {
    if (!_output) return;
    // Tiles at the edges may stick out of the output, and are cut to it before any address is
    // worked out.
    PixelRect shown =
        PixelRect{column * TileSide, row * TileSide, count * TileSide, TileSide}.Intersection(
            {0, 0, _size.x, _size.y});
    if (within) shown = shown.Intersection(*within);
    if (shown.IsEmpty()) return;
    const auto bytes = static_cast<std::size_t>(shown.Width) * 4;
    // Row by row, since the surface's rows are `pitch` bytes apart while the kept ones follow each
    // other without gaps.
    for (int y = shown.y; y < shown.y + shown.Height; ++y) {
        auto* onOutput = static_cast<unsigned char*>(_output->pixels) +
                         static_cast<std::ptrdiff_t>(y) * _output->pitch +
                         static_cast<std::ptrdiff_t>(shown.x) * 4;
        std::uint32_t* kept = _pixels.data() +
                              static_cast<std::size_t>(y) * static_cast<std::size_t>(_size.x) +
                              static_cast<std::size_t>(shown.x);
        if (isKept) {
            std::memcpy(kept, onOutput, bytes);
        } else {
            std::memcpy(onOutput, kept, bytes);
        }
    }
}

void StillLayers::Forget() {
    std::ranges::fill(_signatures, 0);
    _isAllForgotten = true;
}

// The renderer filters across a texel's edge, so the part changed reaches a texel further.
void StillLayers::Forget(int texture, const PixelRect& texels) {
    if (_isAllForgotten) return;
    // Each call goes through all tiles, so after `MostForgottenApart` of them since `Begin`,
    // everything is forgotten at once and further calls return immediately.
    if (++_forgottenApart > MostForgottenApart) return Forget();
    // A change at 10, 10 of 4 by 4 texels becomes one at 9, 9 of 6 by 6.
    const PixelRect reached{texels.x - 1, texels.y - 1, texels.Width + 2, texels.Height + 2};
    for (std::size_t at = 0; at < _signatures.size(); ++at) {
        if (_signatures[at] != 0 && _reads[at].Meet(texture, reached)) _signatures[at] = 0;
    }
}

} // namespace Host
