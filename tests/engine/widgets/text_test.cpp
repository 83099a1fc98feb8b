#include "engine/widgets/text.h"
#include "widget_test.h"

namespace Testing {

class RichTextTest : public WidgetTest {
protected:
    static constexpr TextStyle TenWide{.Size = 20};
    static constexpr char32_t SoftHyphen = U'\u00AD';

    // With "|" where a line ends.
    static std::string Wrapped(std::string_view markup, float columns) {
        const RichText text = RichText::Parse(markup, TenWide);
        const TextBlock block = Typeset(text, {.Size = {columns * 10, 0}});
        std::u32string lines;
        for (const PlacedCharacter& placed : block.Characters) {
            if (placed.Index > 0 && placed.Position.x == 0) lines += U'|';
            const char32_t code = text.Characters[placed.Index].Code;
            if (code != SoftHyphen)
                lines += code;
            else if (placed.Advance > 0)
                lines += U'-';
        }
        return ToUtf8(lines);
    }
};

TEST_F(RichTextTest, BreaksLinesWhereTheScriptAllows) {
    const std::pair<const char*, const char*> cases[] = {
        {"ab cde fg", "ab cde |fg"},
        {"ab<br>cd", "ab\n|cd"},
        {"abcdefgh", "abcdef|gh"},
        {"well-fed", "well-|fed"},
        {"a <nobr>bc de</nobr>", "a |bc de"},
        {"abc <b>de</b>f", "abc |def"},
        // Japanese breaks between any two characters, but not inside a katakana word, nor before
        // a small kana, a long-vowel mark or closing punctuation, and the last line of a
        // paragraph gets more than a lone character or two.
        {"ようこそ宿屋へ", "ようこそ|宿屋へ"},
        {"ようこそ宿屋。", "ようこそ|宿屋。"},
        {"ようこそ、人々", "ようこそ、|人々"},
        {"宝箱マネージャー", "宝箱|マネージャー"},
        {"ありがとうございます", "ありがとうご|ざいます"},
        {"宿屋へようこそ\nへ", "宿屋へよう|こそ\n|へ"},
        {"여관에 어서오세요", "여관에 |어서오세요"},
        // A soft hyphen shows only where the line breaks at it, and only if its hyphen fits.
        {"abc\u00ADdefgh", "abc-|defgh"},
        {"abc\u00ADdef", "abcdef"},
        {"abcde\u00ADfgh", "abcde-|fgh"},
        {"abcdef\u00ADgh", "abcdef|gh"},
        {"a cde\u00ADfgh", "a cde-|fgh"},
        // A dash after a space stays at the end of its line, never at the start of the next.
        {"abc de \u2014 f", "abc |de \u2014 f"},
        {"abc de \u2013 f", "abc |de \u2013 f"},
        // A place on the disk breaks after a folder; a count keeps its slash.
        {"ab/cd/efgh", "ab/cd/|efgh"},
        {"/a/.bcdef", "/a/|.bcdef"},
        {"abc 12/345", "abc |12/345"}};
    for (const auto& [markup, lines] : cases) EXPECT_EQ(Wrapped(markup, 6), lines) << markup;
    EXPECT_EQ(Wrapped("いまは購入できません", 9), "いまは購入でき|ません");
    EXPECT_EQ(Wrapped("エピック宝箱", 5), "エピック|宝箱");
}

// A line breaks at a hyphen, hard or soft, only where three letters or more stay on either side:
// "Use-o" and "e-mail" never part.
TEST_F(RichTextTest, BreaksAtAHyphenOnlyBetweenPartsOfThreeLetters) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"ab cd-efgh", 7, "ab |cd-efgh"},
        {"abc de-f", 7, "abc |de-f"},
        {"abc de-fg", 8, "abc |de-fg"},
        {"abc-defg", 6, "abc-|defg"},
        {"VIP-кампания", 9, "VIP-|кампания"},
        {"ab\u00ADcdefg", 6, "abcdef|g"},
        {"ab\u00ADcd\u00ADefgh", 6, "abcd-|efgh"},
        {"ab 1-abc", 6, "ab |1-abc"}};
    for (const auto& [markup, columns, lines] : cases)
        EXPECT_EQ(Wrapped(markup, columns), lines) << markup;
}

// A number keeps its unit on its line, whether the text ties them with a no-break space or the
// number came into a plain space at run time; a longer word after a number may go down alone.
TEST_F(RichTextTest, KeepsANumberWithItsUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc 5 h", "abc |5 h"},     {"abc 5 h.", "abc |5 h."},   {"ab 20 min", "ab |20 min"},
        {"ab 5 Std.", "ab |5 Std."}, {"abc 5 %", "abc |5 %"},     {"abc 5\u00A0h", "abc |5\u00A0h"},
        {"за 20 мин", "за |20 мин"}, {"ab 5 cdef", "ab 5 |cdef"}, {"abc de f", "abc de |f"}};
    for (const auto& [markup, lines] : cases) EXPECT_EQ(Wrapped(markup, 6), lines) << markup;
    EXPECT_EQ(Wrapped("馬車を3台", 4), "馬車を|3台");
}

// An inline icon stays on the line of the figure it marks, on either side of it, a word of one
// letter on the line of the word it leads ("w pokojach", "в каждом"), and a word of two on the line
// of the figure it leads ("za 30 min", "Ends in 2h"), unless the line begins with it.
TEST_F(RichTextTest, KeepsAnIconWithItsFigureAndAOneLetterWordWithTheNextWord) {
    AddResource("InlineSprites", R"({"3": "ui/coin"})");
    const std::pair<const char*, const char*> cases[] = {{"ab <sprite=3> 25", "ab |\uFFFC 25"},
                                                         {"ab <sprite=3> +5", "ab |\uFFFC +5"},
                                                         {"abc 25 <sprite=3>", "abc |25 \uFFFC"},
                                                         {"ab <sprite=3> cdef", "ab \uFFFC |cdef"},
                                                         {"ab w cdef", "ab |w cdef"},
                                                         {"ab в где", "ab |в где"},
                                                         {"ab (a cde", "ab |(a cde"},
                                                         {"w abcdef", "w |abcdef"},
                                                         {"<sprite=3> abcdef", "\uFFFC |abcdef"},
                                                         {"ab cd efgh", "ab cd |efgh"},
                                                         {"ab's cdef", "ab's |cdef"},
                                                         {"abc za 30", "abc |za 30"},
                                                         {"abc za cd", "abc za |cd"},
                                                         {"za 30 min", "za |30 min"}};
    for (const auto& [markup, lines] : cases) EXPECT_EQ(Wrapped(markup, 6), lines) << markup;
}

// A short figure that ends a paragraph, a count or a bonus, is not left alone on the last line:
// the word before it comes down with it, where both fit there ("Обычный|сундук ×1" on the stamp
// card, not "Обычный сундук|×1"). A longer figure, one within the paragraph, or one whose word
// would not fit beside it stays.
TEST_F(RichTextTest, KeepsAShortFigureThatEndsAParagraphWithTheWordBeforeIt) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"abc defg \u00D72", 8, "abc |defg \u00D72"},
        {"abc defg +5%", 8, "abc |defg +5%"},
        {"abc def \u221290", 8, "abc |def \u221290"},
        {"abc defg 12345", 8, "abc defg |12345"},
        {"abc defg \u00D72 h", 8, "abc defg |\u00D72 h"},
        {"ab cdefghij +5%", 11, "ab cdefghij |+5%"},
        {"abcdefg \u00D72", 8, "abcdefg |\u00D72"},
        {"ab cd\nabc defg \u00D72", 8, "ab cd\n|abc |defg \u00D72"},
        {"ab defg: +5", 8, "ab defg: |+5"}};
    for (const auto& [markup, columns, lines] : cases)
        EXPECT_EQ(Wrapped(markup, columns), lines) << markup;
}

// Japanese breaks between phrases (a word of kanji or katakana with the hiragana after it) where
// one keeps two thirds of what the line could hold, and a paragraph's last line holds at least four
// characters besides its closing punctuation, as far as the line before can give them.
TEST_F(RichTextTest, KeepsJapaneseWordsTogetherAndTheLastLineLong) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"第一章の報酬", 5, "第一章の|報酬"},
        {"クエストの報酬を受け取る", 8, "クエストの報酬を|受け取る"},
        {"小さいが、わしも昔は小さかった。", 12, "小さいが、わしも昔は|小さかった。"},
        {"このお店はとても良いと思います。", 14, "このお店はとても良いと|思います。"},
        {"わしもそう思いますよ。", 9, "わしもそう|思いますよ。"},
        {"市場へ行くんだが、干し草の上で寝る", 12, "市場へ行くんだが、|干し草の上で寝る"},
        {"シングルルームのベッドをレベル2に強化", 16, "シングルルームのベッドを|レベル2に強化"},
        // A figure set off by a space is no line of its own either: a supervisor's bonus broke
        // as "フロント：サービスの速さ |+5%".
        {"フロント：サービスの速さ +5%", 13, "フロント：サービスの|速さ +5%"},
        {"フロント：サービスの速さ +50%", 13, "フロント：サービスの速さ |+50%"}};
    for (const auto& [markup, columns, lines] : cases)
        EXPECT_EQ(Wrapped(markup, columns), lines) << markup;
}

// A particle of more than one kana stays whole and with its noun, and the break after it ends a
// phrase: the suite's description broke as "シングルルームよ|りずっと稼ぎます。".
TEST_F(RichTextTest, KeepsAJapaneseParticleWholeAndWithItsNoun) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"ひとりでもふたりでも泊まれる広いスイート。シングルルームよりずっと稼ぎます。", 15,
         "ひとりでもふたりでも泊まれる|広いスイート。|シングルルームよりずっと|稼ぎます。"},
        {"シングルルームよりずっと稼ぎます。", 10, "シングルルームより|ずっと稼ぎます。"},
        {"宿からの手紙を読みます", 5, "宿からの|手紙を|読みます"},
        {"スイートですよりずっと", 8, "スイートですより|ずっと"}};
    for (const auto& [markup, columns, lines] : cases)
        EXPECT_EQ(Wrapped(markup, columns), lines) << markup;
}

// Digits, punctuation and Latin letters take the script of their paragraph, or else of the text,
// so that the font of the letters around them draws them.
TEST_F(RichTextTest, SharedCharactersTakeTheScriptOfTheTextAroundThem) {
    const auto scripts = [](std::string_view markup) {
        const RichText text = RichText::Parse(markup, TenWide);
        std::string found;
        for (const PlacedCharacter& placed : Typeset(text, {.Size = {1000, 0}}).Characters)
            found += "LCE"[static_cast<int>(placed.Around)];
        return found;
    };
    EXPECT_EQ(scripts("Income 2h"), "LLLLLLLLL");
    EXPECT_EQ(scripts("Доход 2ч"), "CCCCCCCC");
    EXPECT_EQ(scripts("VIP-кампания"), "CCCCCCCCCCCC");
    EXPECT_EQ(scripts("<b>20</b> дней"), "CCCCCCC");
    EXPECT_EQ(scripts("Уровень\n2"), "CCCCCCCCC");
    EXPECT_EQ(scripts("宿 3\nУровень 2"), "EEEECCCCCCCCC");
    EXPECT_EQ(scripts("レベル2"), "EEEE");
    EXPECT_EQ(scripts("레벨 2"), "EEEE");
}

TEST_F(RichTextTest, ShowsWhatIsNoTagAsItStands) {
    for (const char* text :
         {"1 < 2 > 0", "<what>", "<color=nope>x", "<size=-99>x", "<b", "<>", "</>"}) {
        EXPECT_EQ(Wrapped(text, 100), text);
    }
    EXPECT_EQ(Wrapped("<<b>x</b></b>", 100), "<x");
}

TEST_F(RichTextTest, TagsNestAndMayCloseOutOfOrder) {
    AddResource("InlineSprites", R"({"3": "ui/coin"})");
    const RichText text = RichText::Parse(
        "<color=#FF0000><b><#0000FF>a</color><size=50%>b</color>c</b></size><sprite=3>d", TenWide);
    const auto span = [&](int index) { return text.Spans[text.Characters[index].Span]; };
    EXPECT_EQ(span(0).Tint, (Color{0, 0, 1, 1}));
    EXPECT_EQ(span(1).Tint, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(!span(2).Tint && span(2).IsBold && span(2).Size == 10);
    EXPECT_EQ(span(3).Icon.Name, "ui/coin");
    EXPECT_TRUE(!span(4).Icon && !span(4).IsBold && span(4).Size == 20);
}

TEST_F(RichTextTest, ShrinksToFitButNotBelowItsMinimum) {
    Show(
        R"({"Name": "A", "RectTransform": {"Size": [150, 200]}, "Text": {"Text": "Innkeepers", "MinSize": 20}})");
    const Handle<Text> text = The<Text>("A");
    EXPECT_EQ(text->Block().LineCount, 1);
    EXPECT_NEAR(text->Block().Characters[0].Size, 30, 1);
    text->SetText(std::string(500, 'x'));
    EXPECT_EQ(text->Block().Characters[0].Size, 20);
}

TEST_F(RichTextTest, FindsTheLinkUnderAPoint) {
    Show(R"({"Name": "A", "Text": {"Text": "read <link=\"terms\">these</link>"}})");
    EXPECT_EQ(The<Text>("A")->LinkAt({590, 960}), "terms");
    EXPECT_EQ(The<Text>("A")->LinkAt({490, 960}), std::nullopt);
    EXPECT_EQ(The<Text>("A")->LinkAt({590, 1100}), std::nullopt);
}

} // namespace Testing
