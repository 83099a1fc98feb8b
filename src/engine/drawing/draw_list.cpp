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
    _version = 0;
    _background = Pixel::Of(background);
    _vertices.clear();
    _batches.clear();
    _generations.clear();
    _copying = {};
}

void DrawList::DropHidden() {
    _version = 0;
    _vertices.clear();
    _batches.clear();
    _generations.clear();
    _copying = {};
}

void DrawList::Add(const DrawState& state, std::span<const DrawVertex> vertices) {
    Extend(state, static_cast<int>(vertices.size()));
    _copying = {};
    _generations.back() = _ownGeneration;
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
}

std::span<DrawVertex> DrawList::Append(const DrawState& state, int count) {
    Extend(state, count);
    _copying = {};
    _generations.back() = _ownGeneration;
    const std::size_t first = _vertices.size();
    _vertices.resize(first + static_cast<std::size_t>(count));
    return std::span(_vertices).subspan(first);
}

// A copy that begins a batch is of an earlier batch when that begins where it does, in the same
// state; the copies after it in the batch must go on from where it ended, and the batch is of that
// one's generation while it holds all of it and nothing more.
void DrawList::AddFrom(const DrawList& earlier, const DrawState& state, int first, int count) {
    const std::vector<DrawBatch>& batches = earlier._batches;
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
                              ? earlier._generations[_copying.Batch]
                              : _ownGeneration;
    const auto begin = earlier._vertices.begin() + first;
    _vertices.insert(_vertices.end(), begin, begin + count);
}

bool DrawList::Extend(const DrawState& state, int count) {
    _version = 0;
    const bool opens = _batches.empty() || _batches.back().State != state;
    if (opens) {
        _batches.push_back({state, static_cast<int>(_vertices.size())});
        _ownGeneration = NextGeneration();
        _generations.push_back(_ownGeneration);
    }
    _batches.back().Count += count;
    return opens;
}

} // namespace Engine
