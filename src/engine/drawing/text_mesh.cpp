/*
 * Turns the characters that layout has placed into quads: glyphs, icons and the rules that
 * underline or strike them. Outlines are added in a first pass and everything else in a second,
 * since the order in the mesh decides what covers what. Positions stay in layout units throughout;
 * pixels matter only in choosing which glyph picture to ask the atlas for.
 */
#include "engine/drawing/mesh.h"
#include "engine/widgets/text.h"

namespace Engine {

namespace {

constexpr int LargestGlyphPixels = 400;
// As fractions of the font size.
constexpr float InlineIconSide = 1.15f;
constexpr float MiddleOfCapitals = 0.37f;
constexpr float UnderlineHeight = -0.16f;
constexpr float StrikeHeight = 0.26f;
constexpr float RuleThickness = 0.07f;
constexpr float ItalicSlope = 0.2f;

class TextMesher {
public:
    // Placed positions count from the upper left corner of the text's rectangle, with y up, so
    // this corner is added to each of them.
    TextMesher(Mesh& mesh, const Text& text, const MeshContext& context)
        : _mesh(mesh), _text(text), _context(context), _content(text.Content()) {
        const Rect& rect = text.GetRect().LocalRect();
        _topLeft = {rect.x, rect.Max().y};
    }

    void Run() {
        const List<PlacedCharacter>& characters = _text.Block().Characters;
        // Characters past the visible limit are left out but keep their places in the layout, so
        // revealing more text does not move what already shows.
        const int count = std::min(characters.Count(), _text.MaxVisibleCharacters());
        // All outlines go first, so that none covers a neighbouring letter.
        for (int i = 0; _text.Outline() > 0 && i < count; ++i) {
            if (!IconOf(characters[i]))
                AddGlyph(characters[i], _text.Outline(), Faded(_text.OutlineColor()));
        }
        for (int i = 0; i < count; ++i)
            AddCharacter(characters[i], i + 1 < count ? &characters[i + 1] : nullptr);
    }

private:
    // A placed character holds an index into the content, through which its code and span are
    // found.
    char32_t CodeOf(const PlacedCharacter& placed) const {
        return _content.Characters[placed.Index].Code;
    }
    const TextSpan& SpanOf(const PlacedCharacter& placed) const {
        return _content.Spans[_content.Characters[placed.Index].Span];
    }
    Color Faded(Color color) const { return color.WithAlpha(color.a * _text.Alpha()); }

    // An empty sprite means that the character is drawn as a glyph. Both passes ask here, so an
    // icon or emoji never gets an outline.
    Sprite IconOf(const PlacedCharacter& placed) const {
        const char32_t code = CodeOf(placed);
        if (code == RichText::IconCharacter) return SpanOf(placed).Icon;
        return _context.Pictures.IsEmoji(code) ? Sprite{"emoji:" + ToUtf8(std::u32string(1, code))}
                                               : Sprite{};
    }

    void AddCharacter(const PlacedCharacter& placed, const PlacedCharacter* next) {
        if (const Sprite icon = IconOf(placed)) return AddIcon(placed, icon);
        const TextSpan& span = SpanOf(placed);
        const Color color = span.Tint ? Faded(*span.Tint) : _text.GetColor();
        AddGlyph(placed, 0, color);
        // A rule under a space joins the words on either side of it: it does not run on past the
        // last word of a line, where a line breaks inside an underlined phrase, nor past its end.
        if (IsWhiteSpace(CodeOf(placed))) {
            // `next` is null at the last visible character, so a space there has no rule until the
            // letter after it shows.
            const bool joins = next && next->Position.y == placed.Position.y;
            if (!joins) return;
            const TextSpan& after = SpanOf(*next);
            if (span.IsUnderlined && after.IsUnderlined) AddRule(placed, UnderlineHeight, color);
            if (span.IsStruck && after.IsStruck) AddRule(placed, StrikeHeight, color);
            return;
        }
        if (span.IsUnderlined) AddRule(placed, UnderlineHeight, color);
        if (span.IsStruck) AddRule(placed, StrikeHeight, color);
    }

    void AddIcon(const PlacedCharacter& placed, const Sprite& icon) {
        const Vec2 center =
            _topLeft + placed.Position + Vec2{placed.Advance / 2, placed.Size * MiddleOfCapitals};
        // Half the icon's side: at a font size of 20 it reaches 11.5 each way, a square of 23.
        const Vec2 reach = Vec2{0.5f, 0.5f} * (placed.Size * InlineIconSide);
        AddSprite(_mesh, icon, RectBetween(center - reach, center + reach), Faded(Color::White()),
                  true, _context);
    }

    void AddGlyph(const PlacedCharacter& placed, float outline, Color color) {
        // A soft hyphen has room only where a line breaks at it.
        const char32_t code = CodeOf(placed) == U'\u00AD' ? U'-' : CodeOf(placed);
        if (placed.Advance <= 0 || IsWhiteSpace(code)) return;
        // Size 24 at a density of 2 asks for 48 pixels, each 0.5 units wide. Size 300 would need
        // 600 and is held to 400, at 0.75 units a pixel: the glyph keeps its size on screen and is
        // only less sharp.
        const int size = Clamp(RoundToInt(placed.Size * _context.Density), 1, LargestGlyphPixels);
        const float unit = placed.Size / static_cast<float>(size);
        // At least 1 pixel, since an outline of 0 asks for the glyph itself. An outline of 1.5
        // units at 0.5 units a pixel becomes 3.
        const int outlineSize = outline > 0 ? Clamp(RoundToInt(outline / unit), 1, size) : 0;
        const Patch patch = _context.Pictures.GlyphPatch(
            {code, SpanOf(placed).IsBold, size, outlineSize, placed.Around});

        const Vec2 origin = _topLeft + placed.Position;
        const Rect area =
            RectBetween(origin + patch.Area.Min() * unit, origin + patch.Area.Max() * unit);
        // The slant moves the top and the bottom apart, so each takes half: an area 30 high leans
        // 3 to the right above and 3 to the left below.
        _mesh.AddQuad(patch, area, color,
                      SpanOf(placed).IsItalic ? area.Height * ItalicSlope / 2 : 0);
    }

    // Only the solid middle of a box is used, so that the pieces of one rule leave no seams.
    void AddRule(const PlacedCharacter& placed, float height, Color color) {
        Patch solid = _context.Pictures.BoxPatch({});
        solid.Uv =
            RectBetween(solid.Uv.Min() + solid.Uv.Size() / 3, solid.Uv.Max() - solid.Uv.Size() / 3);
        // This is the lower edge of the rule. At size 20 an underline spans from 3.2 to 1.8 below
        // the baseline.
        const Vec2 start = _topLeft + placed.Position + Vec2{0, placed.Size * height};
        // One pixel more than the advance, so that the rule runs into the piece under the next
        // character.
        const float overlap = 1 / _context.Density;
        _mesh.AddQuad(solid,
                      {start.x, start.y, placed.Advance + overlap, placed.Size * RuleThickness},
                      color);
    }

    Mesh& _mesh;
    const Text& _text;
    const MeshContext& _context;
    const RichText& _content;
    Vec2 _topLeft;
};

} // namespace

void AddText(Mesh& mesh, const Text& text, const MeshContext& context) {
    TextMesher(mesh, text, context).Run();
}

} // namespace Engine
