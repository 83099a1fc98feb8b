#include "engine/widgets/text/typesetter.h"

#include "engine/widgets/text/fonts.h"

namespace Engine {

namespace {

constexpr float IconAdvance = 1.25f;
// Rounding must not push the last word off a line that was measured to hold it.
constexpr float FitTolerance = 0.1f;
constexpr int FitSearchSteps = 5;
// Fewer Japanese characters than this are not left alone on a paragraph's last line.
constexpr int ShortTail = 3;

// Invisible unless a line breaks at it, where it shows as a hyphen: it lets a long compound word
// of German or Russian part over two lines.
constexpr char32_t SoftHyphen = U'\u00AD';

bool IsBreakingSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == U'\u200B' || code == U'\u3000';
}

// Japanese has no spaces between its words. Korean has.
bool IsIdeographic(char32_t code) {
    return (code >= U'\u3001' && code <= U'\u30FF') || (code >= U'\u3400' && code <= U'\u9FFF') ||
           (code >= U'\uFF01' && code <= U'\uFF9F');
}

// A katakana word, long-vowel marks included, is written out of sound letters with nothing between
// them, and is never split over two lines.
bool IsKatakana(char32_t code) {
    return (code >= U'\u30A1' && code <= U'\u30FF' && code != U'\u30FB') ||
           (code >= U'\u31F0' && code <= U'\u31FF') || (code >= U'\uFF66' && code <= U'\uFF9F');
}

bool MayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view neverFirst = U"、。，．！？：；）」』】〕〉》・ー…〜々ゝゞヽヾぁ"
                                               U"ぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)";
    constexpr std::u32string_view neverLast = U"（「『【〔〈《(";
    if (IsBreakingSpace(after)) return false;
    if (IsBreakingSpace(before)) return true;
    if (before == U'-' || before == SoftHyphen) return IsLetter(after);
    if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
    if (IsKatakana(before) && IsKatakana(after)) return false;
    return neverFirst.find(after) == neverFirst.npos && neverLast.find(before) == neverLast.npos;
}

class Typesetter {
public:
    Typesetter(const RichText& text, const TextFrame& frame, float scale)
        : _text(text), _frame(frame) {
        for (const RichText::Character& character : text.Characters) {
            const TextSpan& span = text.Spans[character.Span];
            const float size = span.Size * scale;
            _block.Characters.Add(
                {_block.Characters.Count(), {}, AdvanceOf(character.Code, span) * size, size});
        }
    }

    TextBlock Run() {
        for (int begin = 0; begin < _text.Characters.Count();) {
            const int end = FindLineEnd(begin);
            if (end == _wrappedAt && CodeAt(end - 1) == SoftHyphen) ShowHyphen(end - 1);
            PlaceLine(begin, end);
            begin = end;
        }
        const float drop =
            (_frame.Size.y - _block.Size.y) * (1 - AreaOf(_frame.Alignment).Center().y);
        for (PlacedCharacter& placed : _block.Characters) placed.Position.y -= drop;
        return std::move(_block);
    }

private:
    static float AdvanceOf(char32_t code, const TextSpan& span) {
        if (span.Icon) return IconAdvance;
        if (code == U'\n' || code == U'\u200B' || code == SoftHyphen) return 0;
        return Fonts::Advance(code == U'\t' || code == U'\u00A0' ? U' ' : code, span.IsBold);
    }

    char32_t CodeAt(int index) const { return _text.Characters[index].Code; }
    bool IsUnbreakable(int index) const {
        return _text.Spans[_text.Characters[index].Span].IsUnbreakable;
    }

    int FindLineEnd(int begin) {
        float width = 0;
        List<int> breaks;
        for (int i = begin; i < _text.Characters.Count(); ++i) {
            if (CodeAt(i) == U'\n') return i + 1;
            width += _block.Characters[i].Advance;
            if (i == begin || !_frame.Wraps) continue;
            const bool isTied = IsUnbreakable(i - 1) && IsUnbreakable(i);
            if (!isTied && MayBreakBetween(CodeAt(i - 1), CodeAt(i)) && HyphenFits(i, width)) {
                breaks.Add(i);
            }
            if (IsBreakingSpace(CodeAt(i)) || width <= _frame.Size.x + FitTolerance) continue;
            if (!breaks.IsEmpty()) {
                _wrappedAt = KeepingTheTail(begin, breaks);
                return _wrappedAt;
            }
            _block.HasCutWord = true;
            return i;
        }
        return _text.Characters.Count();
    }

    // The last of the line's chances to break, or an earlier one where the last would leave a
    // short tail of Japanese alone on the paragraph's last line: as far back as it takes, while
    // the line keeps at least as many characters as it sends down.
    int KeepingTheTail(int begin, const List<int>& breaks) const {
        const int last = breaks.Last();
        if (!IsIdeographic(CodeAt(last - 1)) || !IsIdeographic(CodeAt(last))) return last;
        int end = last;
        while (end < _text.Characters.Count() && CodeAt(end) != U'\n') ++end;
        int chosen = last;
        for (int k = breaks.Count() - 2; k >= 0 && end - chosen < ShortTail; --k) {
            if (breaks[k] - begin < end - breaks[k]) break;
            chosen = breaks[k];
        }
        return chosen;
    }

    // Whether the line still holds the hyphen that a break before `i` after a soft hyphen shows.
    bool HyphenFits(int i, float width) const {
        if (CodeAt(i - 1) != SoftHyphen) return true;
        const float before = width - _block.Characters[i].Advance;
        return before + HyphenAdvance(i - 1) <= _frame.Size.x + FitTolerance;
    }

    float HyphenAdvance(int index) const {
        const TextSpan& span = _text.Spans[_text.Characters[index].Span];
        return Fonts::Advance(U'-', span.IsBold) * _block.Characters[index].Size;
    }

    void ShowHyphen(int index) { _block.Characters[index].Advance = HyphenAdvance(index); }

    void PlaceLine(int begin, int end) {
        float size = 0, pen = 0, width = 0;
        for (int i = begin; i < end; ++i) {
            PlacedCharacter& placed = _block.Characters[i];
            placed.Position.x = pen;
            pen += placed.Advance;
            size = std::max(size, placed.Size);
            if (!IsBreakingSpace(CodeAt(i)) && CodeAt(i) != U'\n') width = pen;
        }
        _block.Size.x = std::max(_block.Size.x, width);
        _block.Size.y += size * LineHeight * (_block.LineCount++ > 0 ? _frame.LineSpacing : 1);
        const Vec2 start{(_frame.Size.x - width) * AreaOf(_frame.Alignment).Center().x,
                         size * LineDescent - _block.Size.y};
        for (int i = begin; i < end; ++i) _block.Characters[i].Position += start;
    }

    const RichText& _text;
    const TextFrame& _frame;
    TextBlock _block;
    // Where the last line was wrapped at a chance to break, rather than cut or ended.
    int _wrappedAt = -1;
};

} // namespace

bool FitsFrame(const TextBlock& block, const TextFrame& frame) {
    return !block.HasCutWord && block.Size.x <= frame.Size.x + FitTolerance &&
           block.Size.y <= frame.Size.y + FitTolerance;
}

TextBlock Typeset(const RichText& text, const TextFrame& frame, float scale) {
    return Typesetter(text, frame, scale).Run();
}

TextBlock TypesetToFit(const RichText& text, const TextFrame& frame, float minScale) {
    TextBlock best = Typeset(text, frame);
    if (minScale >= 1 || FitsFrame(best, frame)) return best;

    best = Typeset(text, frame, minScale);
    float fits = minScale, overflows = 1;
    for (int step = 0; step < FitSearchSteps; ++step) {
        const float scale = (fits + overflows) / 2;
        TextBlock block = Typeset(text, frame, scale);
        if (FitsFrame(block, frame)) {
            best = std::move(block);
            fits = scale;
        } else {
            overflows = scale;
        }
    }
    return best;
}

} // namespace Engine
