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
    // Adds `count` vertices of `earlier` from its vertex `first` on: a part of a list made before
    // this one, which stays as it is while this one is made.
    void AddFrom(const DrawList& earlier, const DrawState& state, int first, int count);

    Pixel Background() const { return _background; }
    // Changes whenever the list changes, and is never the same for two lists that differ; taken
    // after filling what `Append` gave.
    std::uint64_t Version() const;
    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    // Of each batch, its generation: two batches of one generation, in one list or in two, hold
    // the same state and the same vertices, byte for byte. A batch made of the whole of a batch of
    // an earlier list, copied with `AddFrom` in one piece or in several in order, and of nothing
    // else, is of that batch's generation; any other is of a new one. So a reader that kept what
    // it made of a batch knows it again without comparing the vertices.
    const std::vector<std::uint64_t>& Generations() const { return _generations; }

private:
    // Of the last batch while it is made of a batch of an earlier list from that batch's first
    // vertex on: which batch, and its vertex that the next copy must begin at.
    struct Copying {
        const DrawList* Earlier = nullptr;
        std::size_t Batch = 0;
        int Next = 0;
    };

    // Returns whether the vertices begin a new batch.
    bool Extend(const DrawState& state, int count);

    Pixel _background;
    // 0 until asked for since the last change.
    mutable std::uint64_t _version = 0;
    std::vector<DrawVertex> _vertices;
    std::vector<DrawBatch> _batches;
    std::vector<std::uint64_t> _generations;
    // The last batch's own new generation, which it is of unless it is a copy.
    std::uint64_t _ownGeneration = 0;
    Copying _copying;
};

} // namespace Engine
