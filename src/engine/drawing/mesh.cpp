/*
 * Builds a graphic's triangles as a flat list of vertices, three to a triangle, with none shared
 * between triangles. Slicing lays out a grid of nine cells and passes each through the quad
 * builder, which drops those with no area. Cutting rewrites the whole list against a line, so it
 * affects only what was added before it.
 */
#include "engine/drawing/mesh.h"

namespace Engine {

namespace {

// Keeps the ratio of the two: 30 and 50 in a room of 40 are scaled by 0.5 to 15 and 25, and meet
// without overlapping.
void ShrinkPairInto(float& first, float& second, float room) {
    if (first + second <= room) return;
    const float scale = room / (first + second);
    first *= scale;
    second *= scale;
}

MeshVertex VertexBetween(const MeshVertex& a, const MeshVertex& b, float t) {
    return {Lerp(a.Position, b.Position, t), Lerp(a.Tint, b.Tint, t), Lerp(a.Uv, b.Uv, t),
            a.Texture};
}

} // namespace

void Mesh::AddQuad(const Patch& patch, const Rect& area, Color tint, float slant) {
    if (!patch || area.Width <= 0 || area.Height <= 0) return;
    const Vec2 min = area.Min(), max = area.Max();
    const Vec2 uvMin = patch.Uv.Min(), uvMax = patch.Uv.Max();
    // The mesh has y up while v runs down the picture, so the top vertices take the smallest v.
    const MeshVertex topLeft{{min.x + slant, max.y}, tint, uvMin, patch.Texture};
    const MeshVertex topRight{{max.x + slant, max.y}, tint, {uvMax.x, uvMin.y}, patch.Texture};
    const MeshVertex bottomRight{{max.x - slant, min.y}, tint, uvMax, patch.Texture};
    const MeshVertex bottomLeft{{min.x - slant, min.y}, tint, {uvMin.x, uvMax.y}, patch.Texture};
    Vertices.Std().insert(Vertices.Std().end(),
                          {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void Mesh::AddSliced(const Patch& patch, const Rect& area, Insets corners, const Insets& cuts,
                     Color tint) {
    if (area.Width <= 0 || area.Height <= 0) return;
    ShrinkPairInto(corners.Left, corners.Right, area.Width);
    ShrinkPairInto(corners.Top, corners.Bottom, area.Height);
    const Rect middle = corners.Shrink(area);
    const float xs[] = {area.x, middle.x, middle.Max().x, area.Max().x};
    // Runs from the top down, against the y axis, to pair with `vs`, where row 0 is the top of the
    // patch.
    const float ys[] = {area.Max().y, middle.Max().y, middle.y, area.y};
    const float us[] = {0, cuts.Left, 1 - cuts.Right, 1};
    const float vs[] = {0, cuts.Top, 1 - cuts.Bottom, 1};
    const auto uvAt = [&](int column, int row) {
        return patch.Uv.Min() + patch.Uv.Size() * Vec2{us[column], vs[row]};
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Patch slice{patch.Texture,
                              RectBetween(uvAt(column, row), uvAt(column + 1, row + 1))};
            AddQuad(slice, RectBetween({xs[column], ys[row + 1]}, {xs[column + 1], ys[row]}), tint);
        }
    }
}

void Mesh::Cut(Vec2 point, Vec2 normal) {
    // The old triangles are moved out first, because the loop refills `Vertices` while it reads
    // them.
    const List<MeshVertex> whole = std::exchange(Vertices, {});
    for (int first = 0; first + 2 < whole.Count(); first += 3) {
        List<MeshVertex> kept;
        for (int i = 0; i < 3; ++i) {
            const MeshVertex& from = whole[first + i];
            const MeshVertex& to = whole[first + (i + 1) % 3];
            const float fromSide = Dot(from.Position - point, normal);
            const float toSide = Dot(to.Position - point, normal);
            // A corner exactly on the line is kept, and its product of 0 adds no second point
            // there.
            if (fromSide >= 0) kept.Add(from);
            // Sides of 3 and -1 cross at 3 / 4 of the way. Opposite signs also keep the divisor
            // from being 0.
            if (fromSide * toSide < 0)
                kept.Add(VertexBetween(from, to, fromSide / (fromSide - toSide)));
        }
        // A fan from the first point: one corner cut off leaves four points and so two triangles;
        // fewer than three points leave none.
        for (int i = 2; i < kept.Count(); ++i) Vertices.AddRange({kept[0], kept[i - 1], kept[i]});
    }
}

} // namespace Engine
