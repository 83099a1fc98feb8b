#include "engine/drawing/draw_list.h"

#include <algorithm>
#include <atomic>

namespace Engine {

Pixel Pixel::Of(Color color) {
    // This runs for every vertex of every frame; what is not a number is 0.
    const auto level = [](float value) {
        const float scaled = Clamp01(value) * 255 + 0.5f;
        return static_cast<std::uint8_t>(scaled == scaled ? static_cast<int>(scaled) : 0);
    };
    return {level(color.r), level(color.g), level(color.b), level(color.a)};
}

namespace {

std::uint64_t NextGeneration() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

} // namespace

std::uint64_t DrawList::Version() const {
    static std::atomic<std::uint64_t> last = 0;
    if (_version == 0) _version = ++last;
    return _version;
}

void DrawList::Clear(Color background) {
    Remake(background);
    _vertices.clear();
    _count = 0;
    _earlierBatches.clear();
    _earlierGenerations.clear();
    _earlierCount = 0;
}

void DrawList::Remake(Color background) {
    _version = 0;
    _background = Pixel::Of(background);
    std::swap(_batches, _earlierBatches);
    std::swap(_generations, _earlierGenerations);
    _batches.clear();
    _generations.clear();
    _earlierCount = _count;
    _count = 0;
    _setAside.clear();
    _asideVertices.clear();
    _isApart = false;
    _copying = {};
}

void DrawList::DropHidden() {
    _version = 0;
    // What was written over goes back, so that the earlier list lies where it lay again.
    PutBackSetAside();
    _count = 0;
    _batches.clear();
    _generations.clear();
    _copying = {};
}

void DrawList::Add(const DrawState& state, std::span<const DrawVertex> vertices) {
    Extend(state, static_cast<int>(vertices.size()));
    _copying = {};
    _generations.back() = _ownGeneration;
    const std::size_t at = Grow(vertices.size());
    std::ranges::copy(vertices, _vertices.begin() + static_cast<std::ptrdiff_t>(at));
}

std::span<DrawVertex> DrawList::Append(const DrawState& state, int count) {
    Extend(state, count);
    _copying = {};
    _generations.back() = _ownGeneration;
    const std::size_t at = Grow(static_cast<std::size_t>(count));
    return std::span(_vertices).subspan(at, static_cast<std::size_t>(count));
}

// A copy that begins a batch is of an earlier batch when that begins where it does, in the same
// state; the copies after it in the batch must go on from where it ended, and the batch is of that
// one's generation while it holds all of it and nothing more.
void DrawList::AddFrom(const DrawList& earlier, const DrawState& state, int first, int count) {
    const std::vector<DrawBatch>& batches = BatchesOf(earlier);
    if (Extend(state, count)) {
        const auto from = std::ranges::lower_bound(batches, first, {}, &DrawBatch::First);
        _copying = from != batches.end() && from->First == first && from->State == state
                       ? Copying{&earlier, static_cast<std::size_t>(from - batches.begin()), first}
                       : Copying{};
    } else if (_copying.Earlier != &earlier || _copying.Next != first) {
        _copying = {};
    }
    _copying.Next += count;
    const DrawBatch* copied = _copying.Earlier ? &batches[_copying.Batch] : nullptr;
    _generations.back() = copied && _copying.Next == copied->First + copied->Count
                              ? GenerationsOf(earlier)[_copying.Batch]
                              : _ownGeneration;
    const auto from = static_cast<std::size_t>(first);
    const auto size = static_cast<std::size_t>(count);
    if (&earlier != this) {
        const std::size_t at = Grow(size);
        std::copy_n(earlier._vertices.begin() + first, size,
                    _vertices.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    // Where they lay, with nothing from there on written over: they stay.
    if (!_isApart && from == _count && from + size <= _earlierCount) {
        _count += size;
        return;
    }
    // What follows a run that moved has mostly moved too, by as much: the earlier list is read
    // from a place of its own from then on, rather than set aside piece by piece.
    MoveApart();
    const std::size_t at = Grow(size);
    ReadEarlier(from, size, _vertices.data() + at);
}

void DrawList::CopyEarlier(std::size_t first, std::size_t count,
                           std::vector<DrawVertex>& into) const {
    into.resize(count);
    ReadEarlier(first, count, into.data());
}

bool DrawList::Extend(const DrawState& state, int count) {
    _version = 0;
    const bool opens = _batches.empty() || _batches.back().State != state;
    if (opens) {
        _batches.push_back({state, static_cast<int>(_count)});
        _ownGeneration = NextGeneration();
        _generations.push_back(_ownGeneration);
    }
    _batches.back().Count += count;
    return opens;
}

// While the earlier list lies in place, only the places after the last vertex are written, so
// what of it lies from there on is as it was, and what was written over lies in `_setAside`, in
// order; once that grows large, the list moves apart from it.
std::size_t DrawList::Grow(std::size_t count) {
    const std::size_t at = _count;
    if (!_isApart && at < _earlierCount) {
        const std::size_t to = std::min(at + count, _earlierCount);
        if (_asideVertices.size() + (to - at) > _earlierCount / 4) {
            MoveApart();
        } else {
            _setAside.push_back({at, to - at, _asideVertices.size()});
            _asideVertices.insert(_asideVertices.end(),
                                  _vertices.begin() + static_cast<std::ptrdiff_t>(at),
                                  _vertices.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    if (_vertices.size() < at + count) _vertices.resize(at + count);
    _count = at + count;
    return at;
}

void DrawList::ReadEarlier(std::size_t first, std::size_t count, DrawVertex* into) const {
    if (_isApart) {
        std::copy_n(_apart.begin() + static_cast<std::ptrdiff_t>(first), count, into);
        return;
    }
    const std::size_t end = first + count;
    auto aside = std::ranges::upper_bound(_setAside, first, {}, &SetAside::At);
    if (aside != _setAside.begin() && std::prev(aside)->At + std::prev(aside)->Count > first)
        --aside;
    for (std::size_t at = first; at < end;) {
        if (aside != _setAside.end() && aside->At <= at) {
            const std::size_t to = std::min(end, aside->At + aside->Count);
            into = std::copy_n(_asideVertices.begin() +
                                   static_cast<std::ptrdiff_t>(aside->Into + (at - aside->At)),
                               to - at, into);
            at = to;
            ++aside;
            continue;
        }
        const std::size_t to = aside != _setAside.end() ? std::min(end, aside->At) : end;
        into = std::copy_n(_vertices.begin() + static_cast<std::ptrdiff_t>(at), to - at, into);
        at = to;
    }
}

void DrawList::PutBackSetAside() {
    for (const SetAside& aside : _setAside) {
        std::copy_n(_asideVertices.begin() + static_cast<std::ptrdiff_t>(aside.Into), aside.Count,
                    _vertices.begin() + static_cast<std::ptrdiff_t>(aside.At));
    }
    _setAside.clear();
    _asideVertices.clear();
}

// The list so far goes to the other place, and what was written over goes back where it lay.
void DrawList::MoveApart() {
    if (_isApart) return;
    if (_apart.size() < _count) _apart.resize(_count);
    std::copy_n(_vertices.begin(), _count, _apart.begin());
    PutBackSetAside();
    std::swap(_vertices, _apart);
    _isApart = true;
}

} // namespace Engine
