// One frame as textured triangles, in output pixels counted from the upper left corner.
#pragma once

#include "engine/base/math.h"

#include <span>
#include <vector>

namespace Engine {

struct Pixel {
    static Pixel Of(Color color);
    bool operator==(const Pixel&) const = default;

    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct DrawVertex {
    Vec2 Position;
    Pixel Tint;
    Vec2 Uv;
};

struct DrawState {
    int Texture = 0;
    bool IsAdditive = false;
    std::optional<Rect> Clip;
    bool operator==(const DrawState&) const = default;
};

struct DrawBatch {
    DrawState State;
    int First = 0;
    int Count = 0;
    bool operator==(const DrawBatch&) const = default;
};

class DrawList {
public:
    void Clear(Color background);
    // Drops the triangles so far, keeping the background: what comes next hides them.
    void DropHidden();
    // Three vertices to a triangle. Neighbours in the same state share a batch.
    void Add(const DrawState& state, std::span<const DrawVertex> vertices);
    // The same, for the caller to fill the `count` vertices in place.
    std::span<DrawVertex> Append(const DrawState& state, int count);

    Pixel Background() const { return _background; }
    // Changes whenever the list changes, and is never the same for two lists that differ; taken
    // after filling what `Append` gave.
    std::uint64_t Version() const;
    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }

private:
    void Extend(const DrawState& state, int count);

    Pixel _background;
    // 0 until asked for since the last change.
    mutable std::uint64_t _version = 0;
    std::vector<DrawVertex> _vertices;
    std::vector<DrawBatch> _batches;
};

} // namespace Engine
