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
    // Begins the list again over what it holds, which stays readable as the earlier list (until
    // the next `Clear` or `Remake`): `AddFrom` with this list as the earlier one copies from it as
    // it was. A run copied to the place where it lay is neither read nor written, so a list that
    // is mostly what it was, as a still inn's with a few figures walking, costs what changed.
    void Remake(Color background);
    // Drops the triangles so far, keeping the background: what comes next hides them.
    void DropHidden();
    // Three vertices to a triangle. Neighbours in the same state share a batch.
    void Add(const DrawState& state, std::span<const DrawVertex> vertices);
    // The same, for the caller to fill the `count` vertices in place.
    std::span<DrawVertex> Append(const DrawState& state, int count);
    // Adds `count` vertices of `earlier` from its vertex `first` on: a part of a list made before
    // this one, which stays as it is while this one is made, or of this list before `Remake`.
    void AddFrom(const DrawList& earlier, const DrawState& state, int first, int count);
    // Of the list before the last `Remake`, while it is readable: its number of vertices, 0 when
    // there is none, and a copy of `count` of them from `first` on.
    std::size_t EarlierCount() const { return _earlierCount; }
    void CopyEarlier(std::size_t first, std::size_t count, std::vector<DrawVertex>& into) const;

    Pixel Background() const { return _background; }
    // Changes whenever the list changes, and is never the same for two lists that differ; taken
    // after filling what `Append` gave.
    std::uint64_t Version() const;
    std::span<const DrawVertex> Vertices() const { return {_vertices.data(), _count}; }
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

    // Of the earlier list, set aside before the place where it lay was written over.
    struct SetAside {
        std::size_t At = 0, Count = 0, Into = 0;
    };

    // Returns whether the vertices begin a new batch.
    bool Extend(const DrawState& state, int count);
    // Makes room for `count` vertices after the last, setting aside what of the earlier list lay
    // there, and returns where they go.
    std::size_t Grow(std::size_t count);
    // The earlier list's vertices from `first` on, into `into`: where they lay, where they were
    // set aside, or from its place apart.
    void ReadEarlier(std::size_t first, std::size_t count, DrawVertex* into) const;
    void PutBackSetAside();
    // Has the earlier list lie whole in `_apart`, and this one go on in a place of its own.
    void MoveApart();
    const std::vector<DrawBatch>& BatchesOf(const DrawList& earlier) const {
        return &earlier == this ? _earlierBatches : earlier._batches;
    }
    const std::vector<std::uint64_t>& GenerationsOf(const DrawList& earlier) const {
        return &earlier == this ? _earlierGenerations : earlier._generations;
    }

    Pixel _background;
    // 0 until asked for since the last change.
    mutable std::uint64_t _version = 0;
    // The list is the first `_count`; past them, while it is remade, what the earlier list held
    // there.
    std::vector<DrawVertex> _vertices;
    std::size_t _count = 0;
    std::vector<DrawBatch> _batches;
    std::vector<std::uint64_t> _generations;
    // The list before `Remake`: its batches, generations and number of vertices, and, while it
    // lies in place, its vertices written over so far, in order of place; or else, whole, apart.
    std::vector<DrawBatch> _earlierBatches;
    std::vector<std::uint64_t> _earlierGenerations;
    std::size_t _earlierCount = 0;
    std::vector<SetAside> _setAside;
    std::vector<DrawVertex> _asideVertices;
    bool _isApart = false;
    std::vector<DrawVertex> _apart;
    // The last batch's own new generation, which it is of unless it is a copy.
    std::uint64_t _ownGeneration = 0;
    Copying _copying;
};

} // namespace Engine
