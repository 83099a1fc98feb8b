#include "engine/drawing/draw_list.h"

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
}

void DrawList::DropHidden() {
    _version = 0;
    _vertices.clear();
    _batches.clear();
}

void DrawList::Add(const DrawState& state, std::span<const DrawVertex> vertices) {
    Extend(state, static_cast<int>(vertices.size()));
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
}

std::span<DrawVertex> DrawList::Append(const DrawState& state, int count) {
    Extend(state, count);
    const std::size_t first = _vertices.size();
    _vertices.resize(first + static_cast<std::size_t>(count));
    return std::span(_vertices).subspan(first);
}

void DrawList::Extend(const DrawState& state, int count) {
    _version = 0;
    if (_batches.empty() || _batches.back().State != state) {
        _batches.push_back({state, static_cast<int>(_vertices.size())});
    }
    _batches.back().Count += count;
}

} // namespace Engine
