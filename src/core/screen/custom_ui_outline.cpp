/*
 * Builds the outline by enlarging and recolouring the vertices in place, then adding the untouched
 * ones after them, so that the original is drawn on top. The vertex count doubles.
 */
#include "core/screen/custom_ui_outline.h"

namespace Source {

namespace {

constexpr int FullLevel = 255;

int ToLevel(float channel) { return RoundToInt(Clamp01(channel) * FullLevel); }
float FromLevel(int level) { return static_cast<float>(level) / FullLevel; }

} // namespace

void CustomUIOutline::Describe(Fields& fields) {
    fields("size", size);
    fields("m_EffectColor", effectColor);
    HARTHOLD_FIELDS(fields, _rectTransform, m_UseGraphicAlpha);
}

void CustomUIOutline::ModifyMesh(List<MeshVertex>& vertices) {
    if (!IsActiveAndEnabled()) return;
    const Vec2 extent = (_rectTransform ? *_rectTransform : RectTransform::Of(GetNode())).Size();
    // An empty rectangle would cause a division by zero below.
    if (extent.x <= 0 || extent.y <= 0) return;

    // Scaling is about the origin. With size 2 and a width of 100 the factor is 1.04, so an edge
    // at 50 moves to 52.
    const Vec2 growth{size / extent.x * 2 + 1, size / extent.y * 2 + 1};
    List<MeshVertex> original = vertices;
    for (MeshVertex& vertex : vertices) {
        vertex.Position = vertex.Position * growth;
        vertex.Tint = OutlineColorOver(vertex.Tint);
    }
    vertices.AddRange(std::move(original));
}

Color CustomUIOutline::OutlineColorOver(Color vertex) const {
    int alpha = ToLevel(effectColor.a);
    // Multiplied in whole levels, rounding down: 128 and 128 give 64.
    if (m_UseGraphicAlpha) alpha = alpha * ToLevel(vertex.a) / FullLevel;
    return {FromLevel(ToLevel(effectColor.r)), FromLevel(ToLevel(effectColor.g)),
            FromLevel(ToLevel(effectColor.b)), FromLevel(alpha)};
}

} // namespace Source
