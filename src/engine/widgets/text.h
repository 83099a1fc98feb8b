// Rich text (see text/markup.h) that wraps, and shrinks when it does not fit its rectangle.
#pragma once

#include "engine/widgets/graphic.h"
#include "engine/widgets/text/typesetter.h"

namespace Engine {

class Text final : public Graphic {
public:
    Text() : Graphic(false) { AddKind(TextKind); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // What the player reads: the text without its tags and soft hyphens.
    std::string PlainText() const;

    float FontSize() const { return _style.Size; }
    void SetFontSize(float size);
    bool IsBold() const { return _style.IsBold; }
    void SetBold(bool isBold);
    Anchor Alignment() const { return _alignment; }
    void SetAlignment(Anchor alignment);
    // When false, tags are shown as they are written: for what players type.
    void SetRich(bool isRich);

    // Counts what is left after the tags, spaces included.
    int CharacterCount() const;
    int MaxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count) {
        if (std::exchange(_maxVisibleCharacters, count) != count) MarkLookChanged();
    }

    // Without wrapping, and wrapped to the present width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The height that the text takes in its width when written at `size`.
    float HeightAt(float size) const;
    // The id of the `<link=id>` at a screen point.
    std::optional<std::string> LinkAt(Vec2 screenPoint) const;

    // Set into the rectangle, with positions counted from its upper left corner.
    const TextBlock& Block() const;
    // False when even shrunk as far as it may the text overflows its rectangle or cuts a word.
    bool Fits() const;
    const RichText& Content() const;
    // Changes whenever `Block` or `Content` may give something else than before.
    std::uint32_t BlockVersion() const { return _blockVersion; }

    std::optional<LayoutSize> Measure(Axis axis) const override;
    void Describe(Fields& fields) override;

    float Outline() const { return _outline; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutline(float outline, Color color);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Cache {
        std::optional<RichText> Content;
        std::optional<float> Width;
        // Each with the width or size that it was made for.
        std::optional<std::pair<float, float>> Height;
        std::optional<std::pair<Vec2, TextBlock>> Block;
    };

    void Invalidate();
    TextFrame Frame() const;
    float MinScale() const;

    std::string _text;
    TextStyle _style;
    std::optional<float> _minSize;
    Anchor _alignment = Anchor::Center;
    bool _wraps = true;
    bool _isRich = true;
    int _maxVisibleCharacters = INT32_MAX;
    mutable Cache _cache;
    mutable std::uint32_t _blockVersion = 0;
    float _outline = 0;
    Color _outlineColor = Color::Black();
};

} // namespace Engine
