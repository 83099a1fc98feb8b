/*
 * Splits marked-up text into characters and spans, each character holding the index of the span
 * that styles it. Parse hands tags and plain runs to a MarkupParser; Literal hands it the whole
 * text as plain. The parser keeps the open tags and, when they change, begins a new span by
 * applying them in order to the base style.
 */
#include "engine/widgets/text/markup.h"

#include "engine/assets/asset_library.h"

namespace Engine {

namespace {

// Joiners and variation selectors have no shape of their own.
bool IsShapeless(char32_t code) {
    return code == U'\r' || code == U'\u200D' || (code >= U'\uFE00' && code <= U'\uFE0F');
}

std::string Unquoted(std::string_view text) {
    std::string value = Trim(text);
    const bool isQuoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return isQuoted ? value.substr(1, value.size() - 2) : value;
}

// With a base of 40, "80%" gives 32, "+4" gives 44 and "-4" gives 36. Zero, negative or unreadable
// sizes give nullopt, and the tag is then shown as text.
std::optional<float> ParseTagSize(std::string_view value, float baseSize) {
    const bool isPercent = value.ends_with('%');
    const bool isRelative = value.starts_with('+') || value.starts_with('-');
    if (isPercent) value.remove_suffix(1);
    if (value.starts_with('+')) value.remove_prefix(1);
    const std::optional<float> number = ParseFloat(value);
    if (!number) return std::nullopt;
    const float size = isPercent    ? baseSize * *number / 100
                       : isRelative ? baseSize + *number
                                    : *number;
    return std::isfinite(size) && size > 0 ? std::optional(size) : std::nullopt;
}

Sprite NumberedSprite(const std::string& number) {
    const Json* table = Resources().LoadJson("InlineSprites");
    const Json* name = table ? table->Find(number) : nullptr;
    return name ? Sprite{name->AsString()} : Sprite{};
}

class MarkupParser {
public:
    explicit MarkupParser(const TextStyle& style)
        : _base{.Size = style.Size, .IsBold = style.IsBold} {
        // Characters point at the last span, so one must exist before any text.
        BeginSpan();
    }

    void AddText(std::string_view text) {
        for (char32_t code : ToUtf32(text)) {
            if (!IsShapeless(code)) Result.Characters.Add({code, Result.Spans.Count() - 1});
        }
    }

    // False when it is no tag that we know.
    bool AddTag(std::string_view tag) {
        if (tag.starts_with('/')) return Close(tag.substr(1));
        if (tag.starts_with('#')) return Open({"color", std::string(tag)});
        // Without an equals sign the whole tag is the name and the value is empty; substr would
        // throw if the position passed the end.
        const std::size_t equals = std::min(tag.find('='), tag.size());
        const std::string name = Trim(tag.substr(0, equals));
        const std::string value = Unquoted(tag.substr(std::min(equals + 1, tag.size())));
        if (name == "br") {
            AddText("\n");
        } else if (name == "sprite" || name == "sprite index") {
            AddIcon(NumberedSprite(value));
        } else if (name == "sprite name") {
            AddIcon({value});
        } else {
            return Open({name, value});
        }
        return true;
    }

    RichText Result;

private:
    struct Tag {
        std::string Name, Value;
    };

    // The assignments both set the span and report the tag as valid. Percentages refer to the
    // base: 80% inside 80% of 40 is still 32.
    bool Apply(const Tag& tag, TextSpan& span) const {
        if (tag.Name == "b") return span.IsBold = true;
        if (tag.Name == "i") return span.IsItalic = true;
        if (tag.Name == "u") return span.IsUnderlined = true;
        if (tag.Name == "s") return span.IsStruck = true;
        if (tag.Name == "nobr") return span.IsUnbreakable = true;
        if (tag.Name == "link") return (span.Link = tag.Value).has_value();
        if (tag.Name == "color") return (span.Tint = Color::ParseTagValue(tag.Value)).has_value();
        if (tag.Name != "size") return false;
        const std::optional<float> size = ParseTagSize(tag.Value, _base.Size);
        span.Size = size.value_or(span.Size);
        return size.has_value();
    }

    bool Open(const Tag& tag) {
        // Tried on a scratch span first, so a bad tag never joins the open ones.
        if (TextSpan trial; !Apply(tag, trial)) return false;
        _open.Add(tag);
        BeginSpan();
        return true;
    }

    // Ends the innermost open tag of that name, even when others were opened after it. A listed
    // name with nothing open is swallowed; another name returns false and is shown as text.
    bool Close(std::string_view name) {
        for (int i = _open.Count() - 1; i >= 0; --i) {
            if (_open[i].Name != name) continue;
            _open.RemoveAt(i);
            BeginSpan();
            return true;
        }
        return List<std::string_view>{"b", "i", "u", "s", "nobr", "link", "color", "size", "sprite"}
            .Contains(name);
    }

    void AddIcon(Sprite icon) {
        // An unlisted sprite number ends here: the tag is consumed but adds no character.
        if (!icon) return;
        BeginSpan().Icon = std::move(icon);
        Result.Characters.Add({RichText::IconCharacter, Result.Spans.Count() - 1});
        // Without a new span, the text that follows would share the icon's.
        BeginSpan();
    }

    TextSpan& BeginSpan() {
        TextSpan span = _base;
        // Later tags overwrite earlier ones, so closing an inner color brings the outer one back.
        for (const Tag& tag : _open) Apply(tag, span);
        Result.Spans.Add(std::move(span));
        return Result.Spans.Last();
    }

    TextSpan _base;
    List<Tag> _open;
};

} // namespace

RichText RichText::Parse(std::string_view text, const TextStyle& style) {
    MarkupParser parser(style);
    while (!text.empty()) {
        const std::size_t close = text.starts_with('<') ? text.find_first_of("<>", 1) : text.npos;
        if (close != text.npos && text[close] == '>' && parser.AddTag(text.substr(1, close - 1))) {
            text.remove_prefix(close + 1);
            continue;
        }
        // Searching from 1 takes a refused '<' as text too, so each pass consumes at least one
        // character.
        const std::string_view plain = text.substr(0, text.find('<', 1));
        parser.AddText(plain);
        text.remove_prefix(plain.size());
    }
    return std::move(parser.Result);
}

RichText RichText::Literal(std::string_view text, const TextStyle& style) {
    MarkupParser parser(style);
    parser.AddText(text);
    return std::move(parser.Result);
}

} // namespace Engine
