/*
 * Parses and typesets the widget's text on demand and keeps the results until an input changes.
 * Setters that affect layout call Invalidate, which empties the cache; the const getters then
 * refill it, starting from Content. The block and the height also depend on the rectangle, so each
 * is stored with the size or width it was made for.
 */
#include "engine/widgets/text.h"

namespace Engine {

namespace {

constexpr float DefaultMinTextScale = 0.5f;

} // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

std::string Text::PlainText() const {
    std::u32string plain;
    for (const RichText::Character& character : Content().Characters) {
        if (character.Code != RichText::IconCharacter && character.Code != U'\u00AD') {
            plain += character.Code;
        }
    }
    return ToUtf8(plain);
}

void Text::SetFontSize(float size) {
    if (std::exchange(_style.Size, size) != size) Invalidate();
}

void Text::SetBold(bool isBold) {
    if (std::exchange(_style.IsBold, isBold) != isBold) Invalidate();
}

void Text::SetAlignment(Anchor alignment) {
    if (std::exchange(_alignment, alignment) != alignment) Invalidate();
}

void Text::SetRich(bool isRich) {
    if (std::exchange(_isRich, isRich) != isRich) Invalidate();
}

int Text::CharacterCount() const { return Content().Characters.Count(); }

float Text::PreferredWidth() const {
    // Without wrapping the rectangle plays no part, so this needs no key.
    if (!_cache.Width) _cache.Width = Typeset(Content(), {.Wraps = false}).Size.x;
    return *_cache.Width;
}

float Text::PreferredHeight() const {
    const float width = GetRect().Width();
    if (!_cache.Height || _cache.Height->first != width) {
        _cache.Height = {width, Typeset(Content(), Frame()).Size.y};
    }
    return _cache.Height->second;
}

float Text::HeightAt(float size) const {
    // The scale applies to every span: at a font size of 40, asking for 20 gives 0.5, and a span
    // of 60 is set at 30.
    return Typeset(Content(), Frame(), _style.Size > 0 ? size / _style.Size : 1).Size.y;
}

std::optional<std::string> Text::LinkAt(Vec2 screenPoint) const {
    const Rect& rect = GetRect().LocalRect();
    // Block positions start at the upper left corner with y falling, so a point 10 below the top
    // edge becomes y = -10.
    const Vec2 point = GetRect().ScreenToLocal(screenPoint) - Vec2{rect.x, rect.Max().y};
    for (const PlacedCharacter& placed : Block().Characters) {
        if (!placed.Cell().Contains(point)) continue;
        return Content().Spans[Content().Characters[placed.Index].Span].Link;
    }
    return std::nullopt;
}

const TextBlock& Text::Block() const {
    const TextFrame frame = Frame();
    // The setters clear the cache, so only the size has to be compared.
    if (!_cache.Block || _cache.Block->first != frame.Size) {
        _cache.Block.emplace(frame.Size, TypesetToFit(Content(), frame, MinScale()));
        ++_blockVersion;
    }
    return _cache.Block->second;
}

bool Text::Fits() const { return FitsFrame(Block(), Frame()); }

const RichText& Text::Content() const {
    if (!_cache.Content) {
        _cache.Content =
            _isRich ? RichText::Parse(_text, _style) : RichText::Literal(_text, _style);
        ++_blockVersion;
    }
    return *_cache.Content;
}

std::optional<LayoutSize> Text::Measure(Axis axis) const {
    if (axis == Axis::Horizontal) return LayoutSize{0, PreferredWidth()};
    // With a preferred height of 100 and a least scale of 0.5 this gives 50 and 100.
    return LayoutSize{PreferredHeight() * MinScale(), PreferredHeight()};
}

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("Text", _text);
    fields("Size", _style.Size);
    fields("MinSize", _minSize);
    fields("Bold", _style.IsBold);
    fields("Align", _alignment);
    fields("Wrap", _wraps);
    fields("Rich", _isRich);
    fields("LineSpacing", _style.LineSpacing);
    fields("Outline", _outline);
    fields("OutlineColor", _outlineColor);
}

void Text::OnEnable() { GetRect().MarkLayoutDirty(); }

void Text::OnDisable() { GetRect().MarkLayoutDirty(); }

void Text::SetOutline(float outline, Color color) {
    // Typesetting does not use the outline, so the cache stays.
    if (outline == _outline && color == _outlineColor) return;
    _outline = outline;
    _outlineColor = color;
    MarkLookChanged();
}

void Text::Invalidate() {
    MarkLookChanged();
    _cache = {};
    // Raised before anything is typeset again, so a reader comparing versions sees the change
    // without asking for Block first.
    ++_blockVersion;
    GetRect().MarkLayoutDirty();
}

TextFrame Text::Frame() const { return {GetRect().Size(), _alignment, _wraps, _style.LineSpacing}; }

float Text::MinScale() const {
    // A least size of 10 against 40 gives 0.25; one above the font size is clamped to 1, where
    // TypesetToFit does not shrink.
    return _minSize && _style.Size > 0 ? Clamp01(*_minSize / _style.Size) : DefaultMinTextScale;
}

} // namespace Engine
