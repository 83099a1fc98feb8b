#include "engine/widgets/text/typesetter.h"

#include "engine/widgets/text/fonts.h"

#include <array>
#include <optional>

namespace Engine {

namespace {

constexpr float IconAdvance = 1.25f;
// Rounding must not push the last word off a line that was measured to hold it.
constexpr float FitTolerance = 0.1f;
constexpr int FitSearchSteps = 5;
// Fewer Japanese characters than this, closing punctuation aside, are not left alone on a
// paragraph's last line.
constexpr int ShortTail = 4;
// The longest word after a number that is taken for its unit ("20 Min.", "5 h", "3 ч").
constexpr int LongestUnit = 3;
// A line breaks at a hyphen only with this many letters on either side of it: "Use-|o" and
// "e-|Mail" stay whole.
constexpr int FewestLettersAtAHyphen = 3;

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

bool IsHan(char32_t code) {
    return (code >= U'\u3400' && code <= U'\u9FFF') || (code >= U'\uF900' && code <= U'\uFAFF') ||
           code == U'\u3005';
}

bool IsHiragana(char32_t code) { return code >= U'\u3041' && code <= U'\u309F'; }

// Western and full-width digits.
bool IsNumeral(char32_t code) {
    return (code >= U'0' && code <= U'9') || (code >= U'\uFF10' && code <= U'\uFF19');
}

bool IsBasicLatinLetter(char32_t code) { return (code | 0x20) >= U'a' && (code | 0x20) <= U'z'; }

bool IsClosingPunctuation(char32_t code) {
    constexpr std::u32string_view closing = U"、。，．！？：；）」』】〕〉》…!?,.:;)";
    return closing.find(code) != closing.npos;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view neverFirst = U"、。，．！？：；）」』】〕〉》・ー…〜々ゝゞヽヾぁ"
                                               U"ぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)";
    constexpr std::u32string_view neverLast = U"（「『【〔〈《(";
    if (IsBreakingSpace(after)) return false;
    // A dash set off by spaces ends the words before it: a line does not begin with it.
    if (IsBreakingSpace(before)) return after != U'\u2014' && after != U'\u2013';
    if (before == U'-' || before == SoftHyphen) return IsLetter(after);
    // A place on the disk is one long word: it breaks after a folder ("/data/|harthold"), but a
    // count keeps its parts ("9/20").
    if (before == U'/') return IsBasicLatinLetter(after) || after == U'.' || after == U'_';
    if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
    if (IsKatakana(before) && IsKatakana(after)) return false;
    // A number keeps its counter or unit: 3台, 20分.
    if (IsNumeral(before)) return false;
    return neverFirst.find(after) == neverFirst.npos && neverLast.find(before) == neverLast.npos;
}

// Japanese runs its words together. A phrase is a word of kanji, katakana, digits or Latin with
// the hiragana that follows it (its endings and particles), and ends at punctuation; one hiragana
// between kanji that is no particle belongs to the word (干し草, 受け取る). A break inside a phrase
// ("報|酬", "小さ|い", "レベル|2") is taken only where no break between phrases fits.
bool IsInsideAPhrase(char32_t earlier, char32_t before, char32_t after) {
    constexpr std::u32string_view particles = U"はがをにでともへのやか";
    if (IsClosingPunctuation(before) || IsBreakingSpace(before) || before == U'-' ||
        before == SoftHyphen) {
        return false;
    }
    if (IsHiragana(after)) return true;
    if (!IsIdeographic(before)) return false;
    if (IsHiragana(before)) {
        return !IsHiragana(earlier) && particles.find(before) == particles.npos && IsHan(after);
    }
    if (IsNumeral(after) || IsBasicLatinLetter(after)) return true;
    return IsHan(before) && IsHan(after);
}

// The particles that follow a noun and end its phrase though hiragana comes next, as より before
// ずっと in "シングルルームより|ずっと稼ぎます". After kanji one hiragana may be the word's own
// ending (確か, 上がる), so only は and を stand alone there; after katakana, digits or Latin every
// particle of one kana does.
constexpr std::array<std::u32string_view, 22> LongParticles = {
    U"からの", U"までの", U"よりも", U"からは", U"までは", U"より", U"から", U"まで",
    U"など",   U"だけ",   U"ほど",   U"しか",   U"には",   U"では", U"とは", U"への",
    U"との",   U"での",   U"にも",   U"でも",   U"とも",   U"へも"};
// "です" and "でした" follow a noun too, but are its copula, all of one piece.
constexpr std::array<std::u32string_view, 2> Copulas = {U"です", U"でし"};
constexpr std::u32string_view ParticlesAfterKanji = U"はを";
constexpr std::u32string_view ParticlesAfterOthers = U"はがをにでともへのや";

// A chance to break a line, whether it is one to take only when no better one fits, and whether
// it would part a word from the hiragana after it: a noun from its particle, a verb from its
// ending ("読み|ます").
struct Break {
    int At;
    bool IsWeak;
    bool PartsAWord = false;
};

class Typesetter {
public:
    Typesetter(const RichText& text, const TextFrame& frame, float scale)
        : _text(text), _frame(frame) {
        const Script textScript = FirstScriptFrom(0, false);
        for (int i = 0; i < text.Characters.Count(); ++i) {
            const RichText::Character& character = text.Characters[i];
            if (i == 0 || text.Characters[i - 1].Code == U'\n') {
                const Script own = FirstScriptFrom(i, true);
                _paragraphScript = own == Script::Latin ? textScript : own;
            }
            const TextSpan& span = text.Spans[character.Span];
            const float size = span.Size * scale;
            _block.Characters.Add(
                {i, {}, AdvanceOf(character.Code, span) * size, size, _paragraphScript});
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
    // The script of the first letter from `begin` that is not Latin, to the paragraph's end or
    // the text's.
    Script FirstScriptFrom(int begin, bool inParagraph) const {
        for (int i = begin; i < _text.Characters.Count(); ++i) {
            const char32_t code = _text.Characters[i].Code;
            if (inParagraph && code == U'\n') break;
            if (const Script script = ScriptOf(code); script != Script::Latin) return script;
        }
        return Script::Latin;
    }

    float AdvanceOf(char32_t code, const TextSpan& span) const {
        if (span.Icon) return IconAdvance;
        if (code == U'\n' || code == U'\u200B' || code == SoftHyphen) return 0;
        return Fonts::Advance(code == U'\t' || code == U'\u00A0' ? U' ' : code, span.IsBold,
                              _paragraphScript);
    }

    char32_t CodeAt(int index) const { return _text.Characters[index].Code; }
    bool IsUnbreakable(int index) const {
        return _text.Spans[_text.Characters[index].Span].IsUnbreakable;
    }

    int FindLineEnd(int begin) {
        float width = 0;
        _breaks.Clear();
        for (int i = begin; i < _text.Characters.Count(); ++i) {
            if (CodeAt(i) == U'\n') return i + 1;
            width += _block.Characters[i].Advance;
            if (i == begin || !_frame.Wraps) continue;
            const bool isTied = IsUnbreakable(i - 1) && IsUnbreakable(i);
            if (!isTied && MayBreakBetween(CodeAt(i - 1), CodeAt(i)) && !IsBeforeAUnit(i) &&
                !IsTiedOverTheSpace(begin, i) && HyphenLeavesWholeParts(i) &&
                HyphenFits(i, width)) {
                AddBreak(i);
            }
            if (IsBreakingSpace(CodeAt(i)) || width <= _frame.Size.x + FitTolerance) continue;
            if (!_breaks.IsEmpty()) {
                _wrappedAt = KeepingTheTail(begin);
                return _wrappedAt;
            }
            _block.HasCutWord = true;
            return i;
        }
        return _text.Characters.Count();
    }

    // A particle stays whole ("より" never parts), and the break after it ends a phrase.
    void AddBreak(int i) {
        const AtAParticle particle = WhereAtAParticle(i);
        if (particle == AtAParticle::Inside) return;
        const bool isWeak = particle != AtAParticle::After &&
                            IsInsideAPhrase(i > 1 ? CodeAt(i - 2) : U' ', CodeAt(i - 1), CodeAt(i));
        _breaks.Add({i, isWeak, isWeak && IsHiragana(CodeAt(i))});
    }

    // The first of the hiragana at `i` and the length of the particle they begin, when they follow
    // a noun: 2 for "ルーム|よりずっと", 3 for "宿|からの", none for "受け取る" or "スイート|です".
    std::optional<std::pair<int, int>> ParticleAround(int i) const {
        if (!IsHiragana(CodeAt(i))) return std::nullopt;
        int start = i;
        while (start > 0 && IsHiragana(CodeAt(start - 1))) --start;
        if (start == 0) return std::nullopt;
        const char32_t noun = CodeAt(start - 1);
        const bool afterKanji = IsHan(noun);
        if (!afterKanji && !IsKatakana(noun) && !IsNumeral(noun) && !IsBasicLatinLetter(noun))
            return std::nullopt;
        std::u32string run;
        for (int k = start; k < _text.Characters.Count() && IsHiragana(CodeAt(k)); ++k)
            run += CodeAt(k);
        for (const std::u32string_view copula : Copulas) {
            if (run.starts_with(copula)) return std::nullopt;
        }
        for (const std::u32string_view particle : LongParticles) {
            if (run.starts_with(particle))
                return std::pair{start, static_cast<int>(particle.size())};
        }
        const std::u32string_view single = afterKanji ? ParticlesAfterKanji : ParticlesAfterOthers;
        if (single.find(run[0]) == single.npos) return std::nullopt;
        return std::pair{start, 1};
    }

    // Where a break before `i` falls as to the particle after a noun.
    enum class AtAParticle { No, Before, Inside, After };
    AtAParticle WhereAtAParticle(int i) const {
        const auto particle = ParticleAround(i);
        if (!particle) return AtAParticle::No;
        const int into = i - particle->first;
        if (into == 0) return AtAParticle::Before;
        return into < particle->second ? AtAParticle::Inside : AtAParticle::After;
    }

    // Whether `i` begins the unit of the number before the space before it: "20 Min.", "10 %".
    bool IsBeforeAUnit(int i) const {
        if (i < 2 || !IsBreakingSpace(CodeAt(i - 1)) || !IsNumeral(CodeAt(i - 2))) return false;
        if (CodeAt(i) == U'%' || CodeAt(i) == U'\u2030' || CodeAt(i) == U'\u00B0') return true;
        int letters = 0;
        while (i + letters < _text.Characters.Count() && IsLetter(CodeAt(i + letters)) &&
               ScriptOf(CodeAt(i + letters)) != Script::EastAsian) {
            if (++letters > LongestUnit) return false;
        }
        return letters > 0;
    }

    // Whether the space before `i` ties what stands on either side of it: an icon and the figure
    // it marks ("<coin> 25", "25 <coin>"), or a word of one letter and the word it leads, which
    // Russian and Polish never leave at the end of a line ("в|комнате", "w|pokojach"), after a
    // space or an opening bracket or quote (a straight one may be an apostrophe: "Joiner's
    // Toolbox"); so does a word of two letters and the figure it leads ("za|30 min", "in|2h").
    // Unless the line begins with it, where no other chance to break is left.
    bool IsTiedOverTheSpace(int begin, int i) const {
        if (i - 2 <= begin || !IsBreakingSpace(CodeAt(i - 1))) return false;
        if (IsIcon(i - 2)) return StartsANumber(i);
        if (IsIcon(i)) return IsNumeral(CodeAt(i - 2));
        const auto isWordLetter = [this](int at) {
            return IsLetter(CodeAt(at)) && ScriptOf(CodeAt(at)) != Script::EastAsian;
        };
        const auto beginsAWord = [this](int at) {
            constexpr std::u32string_view opening = U"(«„“";
            return IsBreakingSpace(CodeAt(at)) || opening.find(CodeAt(at)) != opening.npos;
        };
        if (!isWordLetter(i - 2)) return false;
        if (beginsAWord(i - 3)) return true;
        return i - 3 > begin && isWordLetter(i - 3) && beginsAWord(i - 4) && StartsANumber(i);
    }

    bool IsIcon(int index) const {
        return static_cast<bool>(_text.Spans[_text.Characters[index].Span].Icon);
    }

    // A digit, or a sign before one: "25", "+5", "−90".
    bool StartsANumber(int i) const {
        if (IsNumeral(CodeAt(i))) return true;
        constexpr std::u32string_view signs = U"+-\u2212";
        return signs.find(CodeAt(i)) != signs.npos && i + 1 < _text.Characters.Count() &&
               IsNumeral(CodeAt(i + 1));
    }

    // Of the chances to break the line, the last between two Japanese phrases, unless that leaves
    // the line shorter than two thirds of what the last chance would (half, where the last chance
    // would part a word from its particle or ending). Then in Japanese, where that
    // leaves the paragraph's last line short, an earlier one: as far back as it takes, and on to
    // one between phrases where there is one, while the line keeps at least as many characters
    // as it sends down, closing punctuation aside.
    int KeepingTheTail(int begin) const {
        int k = _breaks.Count() - 1;
        // Rather than part a word from its particle or ending, a line may be as short as half.
        const int shortest = _breaks[k].PartsAWord ? 2 : 3;
        const int kept = shortest - 1;
        for (int strong = k; strong >= 0 && shortest * (_breaks[strong].At - begin) >=
                                                kept * (_breaks[k].At - begin);
             --strong) {
            if (!_breaks[strong].IsWeak) {
                k = strong;
                break;
            }
        }
        const int last = _breaks[k].At;
        // A short figure that ends the paragraph ("×2", "+5%") takes the word before it along,
        // where both fit on the line below: "Обычный|сундук ×1", not "Обычный сундук|×1". After
        // a colon the figure is the label's value, and may stand alone: "Splitter:|+10".
        if (k > 0 && !_breaks[k - 1].IsWeak && IsBreakingSpace(CodeAt(_breaks[k - 1].At - 1)) &&
            IsBreakingSpace(CodeAt(last - 1)) && IsLetter(CodeAt(last - 2)) &&
            EndsAsAShortFigure(last) && FitsOnALine(_breaks[k - 1].At))
            return _breaks[k - 1].At;
        // A break at a space after Japanese counts too, whatever follows it: "速さ +5%".
        const bool afterJapaneseSpace = last - 2 > begin && IsBreakingSpace(CodeAt(last - 1)) &&
                                        IsIdeographic(CodeAt(last - 2));
        if (!afterJapaneseSpace &&
            (!IsIdeographic(CodeAt(last - 1)) || !IsIdeographic(CodeAt(last))))
            return last;
        // A third of a narrow line is long enough.
        const int shortTail = std::min(ShortTail, (last - begin + 2) / 3);
        if (TailFrom(last, shortTail) >= shortTail) return last;
        int end = last;
        while (end < _text.Characters.Count() && CodeAt(end) != U'\n') ++end;
        while (end > last && IsClosingPunctuation(CodeAt(end - 1))) --end;
        const auto keepsTheLine = [&](int at) { return at - begin >= end - at; };
        int chosen = k;
        while (chosen > 0 && TailFrom(_breaks[chosen].At, shortTail) < shortTail &&
               keepsTheLine(_breaks[chosen - 1].At)) {
            --chosen;
        }
        for (int earlier = chosen; _breaks[chosen].IsWeak && earlier >= 0; --earlier) {
            if (!keepsTheLine(_breaks[earlier].At)) break;
            if (!_breaks[earlier].IsWeak) chosen = earlier;
        }
        return _breaks[chosen].At;
    }

    // Whether what stands from `begin` to the paragraph's end, closing punctuation aside, is a
    // figure of four characters at most: "×2", "+5%", "−90", "25\u00A0%".
    bool EndsAsAShortFigure(int begin) const {
        constexpr std::u32string_view marks = U"+-\u2212\u00D7%\u2030.,\u00A0\u202F";
        constexpr int longest = 4;
        int count = 0;
        bool hasDigit = false;
        for (int i = begin; i < _text.Characters.Count() && CodeAt(i) != U'\n'; ++i) {
            const char32_t code = CodeAt(i);
            if (IsClosingPunctuation(code)) continue;
            if (IsNumeral(code))
                hasDigit = true;
            else if (marks.find(code) == marks.npos)
                return false;
            if (++count > longest) return false;
        }
        return hasDigit && (StartsANumber(begin) || CodeAt(begin) == U'\u00D7');
    }

    // Whether what stands from `begin` to the paragraph's end fits on one line.
    bool FitsOnALine(int begin) const {
        float width = 0;
        for (int i = begin; i < _text.Characters.Count() && CodeAt(i) != U'\n'; ++i)
            width += _block.Characters[i].Advance;
        return width <= _frame.Size.x + FitTolerance;
    }

    // The characters from `begin` to the paragraph's end, closing punctuation aside; counted up
    // to `enough`.
    int TailFrom(int begin, int enough) const {
        int count = 0;
        for (int i = begin; i < _text.Characters.Count() && CodeAt(i) != U'\n'; ++i) {
            if (!IsClosingPunctuation(CodeAt(i)) && ++count == enough) break;
        }
        return count;
    }

    // Whether a break before `i` after a hyphen leaves enough letters of the word on each line.
    // The parts are counted to the next space, hyphen or punctuation; soft hyphens join them.
    bool HyphenLeavesWholeParts(int i) const {
        if (CodeAt(i - 1) != U'-' && CodeAt(i - 1) != SoftHyphen) return true;
        return LettersOfThePart(i - 2, -1) >= FewestLettersAtAHyphen &&
               LettersOfThePart(i, 1) >= FewestLettersAtAHyphen;
    }

    // The letters from `from` on in the direction `step`, up to the first character that is
    // neither letter, digit nor soft hyphen; counted up to enough.
    int LettersOfThePart(int from, int step) const {
        int letters = 0;
        for (int i = from; i >= 0 && i < _text.Characters.Count(); i += step) {
            const char32_t code = CodeAt(i);
            if (code == SoftHyphen) continue;
            if (!IsLetter(code) && !IsNumeral(code)) break;
            if (IsLetter(code) && ++letters == FewestLettersAtAHyphen) break;
        }
        return letters;
    }

    // Whether the line still holds the hyphen that a break before `i` after a soft hyphen shows.
    bool HyphenFits(int i, float width) const {
        if (CodeAt(i - 1) != SoftHyphen) return true;
        const float before = width - _block.Characters[i].Advance;
        return before + HyphenAdvance(i - 1) <= _frame.Size.x + FitTolerance;
    }

    float HyphenAdvance(int index) const {
        const TextSpan& span = _text.Spans[_text.Characters[index].Span];
        return Fonts::Advance(U'-', span.IsBold, _block.Characters[index].Around) *
               _block.Characters[index].Size;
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
    // The current line's chances to break.
    List<Break> _breaks;
    Script _paragraphScript = Script::Latin;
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
