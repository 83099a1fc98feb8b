/*
 * Builds the triangles of boxes and sprites into a Mesh, in layout units with y pointing up.
 * AddImage picks the path: a box becomes shadow, fill and border layers, each a sliced patch from
 * AddBox, while AddSprite makes a sliced patch or one quad. A partial straight fill shrinks a box
 * before it is built but cuts a sprite afterwards; a radial fill cuts either at the end.
 */
#include "engine/drawing/mesh.h"
#include "engine/widgets/image.h"

namespace Engine {

namespace {

constexpr float LargestBoxCornerPixels = 512;

Rect Grown(const Rect& rect, float by) { return Insets{-by, -by, -by, -by}.Shrink(rect); }

bool IsRadial(FillMode mode) {
    return mode == FillMode::Clockwise || mode == FillMode::CounterClockwise;
}

Rect FilledPart(Rect area, FillMode mode, float amount) {
    if (IsRadial(mode)) return area;
    // The origin moves before the size is scaled, since it needs the full width: 200 filled to
    // 0.25 from the right moves x by 150 and leaves 50.
    if (mode == FillMode::Right) area.x += area.Width * (1 - amount);
    if (mode == FillMode::Top) area.y += area.Height * (1 - amount);
    (mode == FillMode::Left || mode == FillMode::Right ? area.Width : area.Height) *= amount;
    return area;
}

void CutToRect(Mesh& mesh, const Rect& rect) {
    mesh.Cut(rect.Min(), {1, 0});
    mesh.Cut(rect.Min(), {0, 1});
    mesh.Cut(rect.Max(), {-1, 0});
    mesh.Cut(rect.Max(), {0, -1});
}

// Half a turn at a time, since a cut can only keep a convex part.
void CutToSector(Mesh& mesh, Vec2 center, FillMode mode, float amount) {
    const float side = mode == FillMode::Clockwise ? 1 : -1;
    const float angle = amount * 2 * Pi;
    Mesh firstHalf = mesh;
    firstHalf.Cut(center, {side, 0});
    mesh.Cut(center, {amount > 0.5f ? -side : side, 0});
    // Clockwise at 0.25 the normal is {0, 1}, which leaves the upper right quarter; at 0.75 it is
    // {0, -1}, which leaves the lower left quarter, and the whole right half is joined to it
    // below.
    mesh.Cut(center, {-side * std::cos(angle), std::sin(angle)});
    if (amount > 0.5f) mesh.Vertices.AddRange(std::move(firstHalf.Vertices));
}

void AddStyledBox(Mesh& mesh, const Rect& area, Color color, const BoxStyle& style,
                  const MeshContext& context) {
    const float radius = std::min({style.Radius, area.Width / 2, area.Height / 2});
    const Rect shadow =
        RectBetween(area.Min() + style.ShadowOffset, area.Max() + style.ShadowOffset);
    const Color opacity = Color::White().WithAlpha(color.a);
    AddBox(mesh, {shadow, style.ShadowColor * opacity, radius, 0, style.ShadowBlur}, context);

    // The fill stops under the border, so that it cannot fringe the outer edge.
    const float inset = style.BorderColor.a >= 1 ? style.Border / 2 : 0;
    const int firstOfFill = mesh.Vertices.Count();
    // Where the inset exceeds the radius, the negative result becomes 0 pixels in AddBox, giving
    // square corners.
    AddBox(mesh, {Grown(area, -inset), color, radius - inset}, context);
    // Only the fill is retinted, from the gradient's colour at the bottom to the plain one at the
    // top; the shadow before it keeps its own.
    for (int i = firstOfFill; i < mesh.Vertices.Count(); ++i) {
        MeshVertex& vertex = mesh.Vertices[i];
        vertex.Tint =
            Lerp(color * style.Gradient, color, (vertex.Position.y - area.y) / area.Height);
    }
    if (style.Border > 0) AddBox(mesh, {area, style.BorderColor, radius, style.Border}, context);
}

} // namespace

void AddBox(Mesh& mesh, const BoxLayer& box, const MeshContext& context) {
    if (box.Tint.a <= 0 || box.Area.Width <= 0 || box.Area.Height <= 0) return;
    const float corner = std::max({box.Radius, box.Border, box.Blur, 1.0f});
    // Big corners get a coarser patch, stretched when drawn: a radius of 300 at density 2 is made
    // at 512 / 300, about 1.71. The floor of 1 above keeps the divisor from being zero.
    const float density = std::min(context.Density, LargestBoxCornerPixels / corner);
    const auto pixels = [&](float size) {
        // A size above zero keeps at least one pixel, so a thin border does not vanish.
        return size > 0 ? std::max(RoundToInt(size * density), 1) : 0;
    };
    const BoxShape shape{pixels(box.Radius), pixels(box.Border), pixels(box.Blur)};

    const float cornerSize = static_cast<float>(shape.CornerSize());
    const float edge = cornerSize / density;
    // The corner as a fraction of the patch's width, where edge is the same corner in layout
    // units.
    const float cut = cornerSize / (2 * cornerSize + BoxShape::MiddleSize);
    const Rect area = Grown(box.Area, static_cast<float>(shape.Margin()) / density);
    mesh.AddSliced(context.Pictures.BoxPatch(shape), area, {edge, edge, edge, edge},
                   {cut, cut, cut, cut}, box.Tint);
}

void AddSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color tint, bool preservesAspect,
               const MeshContext& context) {
    Atlas::Art* art = context.Pictures.Find(sprite);
    if (!art) return;
    const SpriteShape& shape = art->Shape;
    if (shape.IsSliced()) {
        const Patch patch = context.Pictures.SpritePatch(*art, context.Density, context.IsGrey);
        const Insets& border = shape.Border;
        const Insets cuts{border.Left / shape.Size.x, border.Top / shape.Size.y,
                          border.Right / shape.Size.x, border.Bottom / shape.Size.y};
        // Slices stretch to fill the area, so preservesAspect has no effect here.
        return mesh.AddSliced(patch, area, border, cuts, tint);
    }

    Vec2 scale{area.Width / shape.Size.x, area.Height / shape.Size.y};
    // A 64 by 32 sprite in a 128 by 128 area has scales 2 and 4; taking 2 for both draws it 128 by
    // 64, centred.
    if (preservesAspect) scale.x = scale.y = std::min(scale.x, scale.y);
    const Patch patch = context.Pictures.SpritePatch(
        *art, context.Density * std::max(scale.x, scale.y), context.IsGrey);
    const Vec2 topLeft = area.Center() + shape.Size * scale * Vec2{-0.5f, 0.5f};
    mesh.AddQuad(
        patch, RectBetween(topLeft + patch.Area.Min() * scale, topLeft + patch.Area.Max() * scale),
        tint);
}

void AddImage(Mesh& mesh, const Image& image, const MeshContext& context) {
    const Rect& area = image.GetRect().LocalRect();
    const FillMode mode = image.GetFillMode();
    const float amount = image.FillAmount();
    if (amount <= 0 || area.Width <= 0 || area.Height <= 0) return;

    if (image.IsBox()) {
        AddStyledBox(mesh, FilledPart(area, mode, amount), image.GetColor(), image.Box(), context);
    } else {
        AddSprite(mesh, image.ShownSprite(), area, image.GetColor(), image.PreservesAspect(),
                  context);
        // The cut follows the whole area, not the sprite's drawn part: one centred from 32 to 96
        // in a width of 128 shows nothing from the left until the amount passes 0.25.
        if (amount < 1 && !IsRadial(mode)) CutToRect(mesh, FilledPart(area, mode, amount));
    }
    if (amount < 1 && IsRadial(mode)) CutToSector(mesh, area.Center(), mode, amount);
}

} // namespace Engine
