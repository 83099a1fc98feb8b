#include "engine/drawing/draw_damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {

namespace {

// Past this many rectangles, one that holds them all paints faster than each alone.
constexpr std::size_t MostRectangles = 64;
// How far on, in things of either frame, a place where both frames' lists go on alike is looked
// for.
constexpr std::size_t Lookahead = 8;
// Where a tile's signature starts again under a thing that hides all before it.
constexpr std::uint64_t HiddenSeed = 0x2545f4914f6cdd1dULL;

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
    // The list of a still window is the last one itself, which needs no comparing.
    const std::uint64_t version = list.Version();
    if (!_isForgotten && !_isTextureChanged && (version == _lastVersion || IsLastList(list))) {
        _lastVersion = version;
        return false;
    }
    _lastVersion = version;
    std::swap(_markedGenerations, _lastGenerations);
    _lastGenerations = list.Generations();
    _batchMarks.clear();
    const auto tiles = static_cast<std::size_t>(std::max(_tiles.x * _tiles.y, 0));
    _signatures.resize(tiles);
    _repainted.assign(tiles, false);
    _reached.assign(tiles, {});
    _isAllReached = false;
    _isAnyRepainted = false;
    _marked.clear();
    return true;
}

// Batches of the same generations hold the same vertices; a list made again the same way but not
// copied is signed again, and shows nothing new.
bool DrawDamage::IsLastList(const DrawList& list) const {
    return list.Generations() == _lastGenerations;
}

void DrawDamage::Mark(const PixelRect& reach, std::uint64_t signature, int texture,
                      const PixelRect& texels, const PixelRect& hides) {
    const PixelRect shown = reach.Intersection({0, 0, _size.x, _size.y});
    if (shown.IsEmpty()) return;
    Marked marked{shown.x, shown.y, shown.x + shown.Width, shown.y + shown.Height, signature};
    // The tiles wholly hidden, of which those at the output's right and lower edges end there.
    if (const PixelRect hidden = hides.Intersection(shown); !hidden.IsEmpty()) {
        const int right = hidden.x + hidden.Width, bottom = hidden.y + hidden.Height;
        marked.HiddenLeft = (hidden.x + TileSide - 1) / TileSide;
        marked.HiddenTop = (hidden.y + TileSide - 1) / TileSide;
        marked.HiddenRight = (right >= _size.x ? _tiles.x : right / TileSide) - 1;
        marked.HiddenBottom = (bottom >= _size.y ? _tiles.y : bottom / TileSide) - 1;
    }
    _marked.push_back(marked);
    if (!_isTextureChanged || !ShowsChanges(texture, texels)) return;
    _isAnyRepainted = true;
    for (int row = marked.FirstRow(); row <= marked.LastRow(); ++row) {
        const auto rowStart = static_cast<std::size_t>(row * _tiles.x);
        for (int column = marked.FirstColumn(); column <= marked.LastColumn(); ++column) {
            _repainted[rowStart + static_cast<std::size_t>(column)] = true;
            _reached[rowStart + static_cast<std::size_t>(column)] = {0, 0, TileSide, TileSide};
        }
    }
}

// Batches of the same generation hold the same vertices; the last list's marks of the batch were
// made at the same output size, since a new size forgets them.
bool DrawDamage::MarkBatch(std::size_t batch, int texture, bool isAsBefore) {
    _batchMarks.resize(batch, _marked.size());
    _batchMarks.push_back(_marked.size());
    if (!isAsBefore || _isForgotten || batch + 1 >= _lastBatchMarks.size() ||
        batch >= _markedGenerations.size() || batch >= _lastGenerations.size() ||
        _markedGenerations[batch] != _lastGenerations[batch])
        return false;
    const auto index = static_cast<std::size_t>(texture);
    if (_isTextureChanged && index < _changes.size() && !_changes[index].Texels.empty())
        return false;
    const auto lastMarks = [&](std::size_t at) {
        return _lastMarked.begin() + static_cast<std::ptrdiff_t>(_lastBatchMarks[at]);
    };
    _marked.insert(_marked.end(), lastMarks(batch), lastMarks(batch + 1));
    return true;
}

const std::vector<PixelRect>& DrawDamage::Gather() {
    for (Changes& changes : _changes) changes.Texels.clear();
    if (!_batchMarks.empty()) _batchMarks.push_back(_marked.size());
    _damage.clear();
    const PixelRect output{0, 0, _size.x, _size.y};
    if (_isForgotten || _last.size() != _signatures.size()) {
        ClearAgain();
        if (_tiles.x > 0 && _tiles.y > 0) AddMoved({0, 0, _size.x, _size.y, 0});
        _isAllReached = true;
        SignAgain();
        _last = _signatures;
        if (!output.IsEmpty()) _damage.push_back(output);
    } else {
        FindMoved();
        SignAgain();
        GatherChanged();
    }
    std::swap(_marked, _lastMarked);
    std::swap(_batchMarks, _lastBatchMarks);
    _isForgotten = false;
    return _damage;
}

// Take the things that both frames' lists share, in the same order in each: a tile that no other
// thing of either frame reaches is met by the same shared things, in the same order, in both, and
// keeps its signature. So only the tiles that the others reach are signed again; the fewer others,
// the fewer tiles.
void DrawDamage::FindMoved() {
    ClearAgain();
    _moved.clear();
    const std::size_t lastCount = _lastMarked.size(), count = _marked.size();
    std::size_t first = 0;
    while (first < lastCount && first < count && _lastMarked[first] == _marked[first]) ++first;
    std::size_t lastEnd = lastCount, end = count;
    while (lastEnd > first && end > first && _lastMarked[lastEnd - 1] == _marked[end - 1]) {
        --lastEnd;
        --end;
    }
    FindEdits(first, lastEnd, end);
}

void DrawDamage::ClearAgain() {
    _words = (_tiles.x + 63) / 64;
    _again.assign(static_cast<std::size_t>(std::max(_words * _tiles.y, 0)), 0);
    _againTop = _tiles.y;
    _againBottom = -1;
}

namespace {

// Of the columns of a word of tiles, those from `left` to `right`.
std::uint64_t ColumnsOf(int word, int left, int right) {
    const int first = std::max(left - word * 64, 0), last = std::min(right - word * 64, 63);
    if (first > last) return 0;
    const std::uint64_t upToLast = last == 63 ? ~0ULL : (1ULL << (last + 1)) - 1;
    return upToLast & ~((1ULL << first) - 1);
}

} // namespace

// The tiles that the thing meets are signed again, and within each the pixels that it reaches
// may differ.
void DrawDamage::AddMoved(const Marked& marked) {
    const int left = marked.FirstColumn(), right = marked.LastColumn();
    const int top = marked.FirstRow(), bottom = marked.LastRow();
    _againTop = std::min(_againTop, top);
    _againBottom = std::max(_againBottom, bottom);
    for (int row = top; row <= bottom; ++row) {
        std::uint64_t* words = _again.data() + static_cast<std::ptrdiff_t>(row * _words);
        for (int word = left / 64; word <= right / 64; ++word)
            words[word] |= ColumnsOf(word, left, right);
        const int y = row * TileSide;
        const auto reachedTop = static_cast<std::uint8_t>(std::max(marked.Top - y, 0));
        const auto reachedBottom =
            static_cast<std::uint8_t>(std::min(marked.Bottom - y, int{TileSide}));
        Reached* reached = _reached.data() + static_cast<std::ptrdiff_t>(row * _tiles.x);
        for (int column = left; column <= right; ++column) {
            const int x = column * TileSide;
            Reached& tile = reached[column];
            tile.Left =
                std::min(tile.Left, static_cast<std::uint8_t>(std::max(marked.Left - x, 0)));
            tile.Top = std::min(tile.Top, reachedTop);
            tile.Right = std::max(
                tile.Right, static_cast<std::uint8_t>(std::min(marked.Right - x, int{TileSide})));
            tile.Bottom = std::max(tile.Bottom, reachedBottom);
        }
    }
}

PixelRect DrawDamage::ChangedWithin(const PixelRect& area) const {
    const PixelRect shown = area.Intersection({0, 0, _size.x, _size.y});
    if (shown.IsEmpty() || _isAllReached || _reached.size() != _signatures.size()) return shown;
    const int left = shown.x / TileSide, right = (shown.x + shown.Width - 1) / TileSide;
    const int top = shown.y / TileSide, bottom = (shown.y + shown.Height - 1) / TileSide;
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (int row = top; row <= bottom; ++row) {
        const Reached* reached = _reached.data() + static_cast<std::ptrdiff_t>(row * _tiles.x);
        for (int column = left; column <= right; ++column) {
            const Reached& tile = reached[column];
            if (tile.Right <= tile.Left || tile.Bottom <= tile.Top) continue;
            minX = std::min(minX, column * TileSide + tile.Left);
            maxX = std::max(maxX, column * TileSide + tile.Right);
            minY = std::min(minY, row * TileSide + tile.Top);
            maxY = std::max(maxY, row * TileSide + tile.Bottom);
        }
    }
    if (minX >= maxX || minY >= maxY) return {};
    return PixelRect{minX, minY, maxX - minX, maxY - minY}.Intersection(shown);
}

// Walks both lists, the last frame's from `first` to `lastEnd` and this frame's from `first` to
// `end`, taking the things that are the same in both, in order. Where they differ, the nearest
// place where both go on alike, a few things on in either, is taken, and the things skipped to it
// differ; where there is none near, one of each differs. Any things taken in order make a sound
// comparison; these are all but the few around a change, as when a guest walks or moves among
// others in the stacking.
void DrawDamage::FindEdits(std::size_t first, std::size_t lastEnd, std::size_t end) {
    std::size_t before = first, now = first;
    const auto isSame = [&](std::size_t inLast, std::size_t inThis) {
        return inLast < lastEnd && inThis < end && _lastMarked[inLast] == _marked[inThis];
    };
    while (before < lastEnd && now < end) {
        if (_lastMarked[before] == _marked[now]) {
            ++before, ++now;
            continue;
        }
        // The fewest skipped, where the next thing is the same too. Mostly a thing was changed in
        // place, and neither this one nor the last one's comes again near: then any place found
        // skips at least one of each, so these two are skipped at once and the search goes on
        // from the next. That may line the two frames up otherwise than the search would, but
        // every pair taken as the same is compared, so what is signed again still covers every
        // change.
        std::size_t skipLast = 0, skipThis = 0;
        bool isFound = !ComesAgainNear(before, now, lastEnd, end);
        if (isFound) skipLast = skipThis = 1;
        for (std::size_t skipped = 1; skipped <= Lookahead && !isFound; ++skipped) {
            for (std::size_t inLast = 0; inLast <= skipped; ++inLast) {
                const std::size_t inThis = skipped - inLast;
                if (isSame(before + inLast, now + inThis) &&
                    (isSame(before + inLast + 1, now + inThis + 1) ||
                     (before + inLast + 1 == lastEnd && now + inThis + 1 == end))) {
                    skipLast = inLast, skipThis = inThis, isFound = true;
                    break;
                }
            }
        }
        if (!isFound) skipLast = skipThis = 1;
        for (std::size_t i = 0; i < skipLast; ++i) AddMoved(before + i, true);
        for (std::size_t i = 0; i < skipThis; ++i) AddMoved(now + i, false);
        before += skipLast, now += skipThis;
    }
    for (; before < lastEnd; ++before) AddMoved(before, true);
    for (; now < end; ++now) AddMoved(now, false);
}

void DrawDamage::AddMoved(std::size_t at, bool isLast) {
    const Marked& marked = isLast ? _lastMarked[at] : _marked[at];
    AddMoved(marked);
    if (!_isNotingMoved) return;
    const std::vector<std::size_t>& starts = isLast ? _lastBatchMarks : _batchMarks;
    const auto batch = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) -
                                                starts.begin());
    _moved.push_back(
        {{marked.Left, marked.Top, marked.Right - marked.Left, marked.Bottom - marked.Top},
         batch == 0 ? 0 : batch - 1,
         isLast});
}

// Whether this frame's thing at `now` is among the last frame's just after `before`, or the last
// frame's at `before` among this frame's just after `now`.
bool DrawDamage::ComesAgainNear(std::size_t before, std::size_t now, std::size_t lastEnd,
                                std::size_t end) const {
    const std::size_t lastNear = std::min(lastEnd, before + Lookahead + 1);
    const std::size_t near = std::min(end, now + Lookahead + 1);
    for (std::size_t i = before + 1; i < lastNear; ++i)
        if (_lastMarked[i] == _marked[now]) return true;
    for (std::size_t i = now + 1; i < near; ++i)
        if (_marked[i] == _lastMarked[before]) return true;
    return false;
}

// From nothing, in the tiles to sign again.
void DrawDamage::SignAgain() {
    for (int row = _againTop; row <= _againBottom; ++row) {
        const std::uint64_t* words = _again.data() + static_cast<std::ptrdiff_t>(row * _words);
        std::uint64_t* tiles = _signatures.data() + static_cast<std::ptrdiff_t>(row * _tiles.x);
        for (int word = 0; word < _words; ++word) {
            for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1)
                tiles[word * 64 + std::countr_zero(bits)] = 0;
        }
    }
    CountAgain();
    for (const Marked& marked : _marked) {
        const int top = std::max(marked.FirstRow(), _againTop);
        const int bottom = std::min(marked.LastRow(), _againBottom);
        const int left = marked.FirstColumn(), right = marked.LastColumn();
        if (top > bottom || !MeetsAgain(left, top, right, bottom)) continue;
        for (int row = top; row <= bottom; ++row) {
            const std::uint64_t* words = _again.data() + static_cast<std::ptrdiff_t>(row * _words);
            std::uint64_t* tiles = _signatures.data() + static_cast<std::ptrdiff_t>(row * _tiles.x);
            for (int word = left / 64; word <= right / 64; ++word) {
                for (std::uint64_t bits = words[word] & ColumnsOf(word, left, right); bits != 0;
                     bits &= bits - 1) {
                    const int column = word * 64 + std::countr_zero(bits);
                    std::uint64_t& tile = tiles[column];
                    const bool isHidden = row >= marked.HiddenTop && row <= marked.HiddenBottom &&
                                          column >= marked.HiddenLeft &&
                                          column <= marked.HiddenRight;
                    // What came before shows nowhere in a hidden tile.
                    tile = Signer::Mixed((isHidden ? HiddenSeed : tile) ^ marked.Signature);
                }
            }
        }
    }
}

// Most things marked lie where nothing moved, and are passed by on four counts each rather than a
// look at each of their rows: the table holds, from the first row signed again on, of each tile's
// upper left corner, how many tiles signed again lie above it and to its left.
void DrawDamage::CountAgain() {
    const int rows = std::max(_againBottom - _againTop + 1, 0);
    const auto stride = static_cast<std::size_t>(_tiles.x + 1);
    _againBefore.assign(static_cast<std::size_t>(rows + 1) * stride, 0);
    for (int row = 0; row < rows; ++row) {
        const std::uint64_t* words =
            _again.data() + static_cast<std::ptrdiff_t>((row + _againTop) * _words);
        const int* above = _againBefore.data() + static_cast<std::size_t>(row) * stride;
        int* counts = _againBefore.data() + static_cast<std::size_t>(row + 1) * stride;
        int inRow = 0;
        for (int column = 0; column < _tiles.x; ++column) {
            inRow += static_cast<int>(words[column / 64] >> (column % 64) & 1);
            counts[column + 1] = above[column + 1] + inRow;
        }
    }
}

bool DrawDamage::MeetsAgain(int left, int top, int right, int bottom) const {
    const auto stride = static_cast<std::size_t>(_tiles.x + 1);
    const auto at = [&](int row, int column) {
        return _againBefore[static_cast<std::size_t>(row - _againTop) * stride +
                            static_cast<std::size_t>(column)];
    };
    return at(bottom + 1, right + 1) - at(top, right + 1) - at(bottom + 1, left) + at(top, left) >
           0;
}

// Runs of changed tiles in a row; a run that spans the same columns as one in the row above
// lengthens that one.
void DrawDamage::GatherChanged() {
    const PixelRect output{0, 0, _size.x, _size.y};
    _open.clear();
    for (int row = 0; row < _tiles.y; ++row) {
        _stillOpen.clear();
        const auto rowStart = static_cast<std::size_t>(row * _tiles.x);
        const std::uint64_t* words = _again.data() + static_cast<std::ptrdiff_t>(row * _words);
        const bool isSignedAgain =
            row >= _againTop && row <= _againBottom &&
            std::any_of(words, words + _words, [](auto w) { return w != 0; });
        if (!isSignedAgain && !_isAnyRepainted) {
            _open.clear();
            continue;
        }
        const auto changed = [&](int column) {
            const std::size_t tile = rowStart + static_cast<std::size_t>(column);
            return _repainted[tile] || ((words[column / 64] >> (column % 64) & 1) != 0 &&
                                        _signatures[tile] != _last[tile]);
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
        for (int word = 0; isSignedAgain && word < _words; ++word) {
            for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
                const std::size_t tile =
                    rowStart + static_cast<std::size_t>(word * 64 + std::countr_zero(bits));
                _last[tile] = _signatures[tile];
            }
        }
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

} // namespace Engine
