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
        {"宿屋へようこそ\nへ", "宿屋へよ|うこそ\n|へ"},
        {"여관에 어서오세요", "여관에 |어서오세요"},
        // A soft hyphen shows only where the line breaks at it, and only if its hyphen fits.
        {"ab\u00ADcdefg", "ab-|cdefg"},
        {"abc\u00ADdef", "abcdef"},
        {"abcde\u00ADfgh", "abcde-|fgh"},
        {"abcdef\u00ADgh", "abcdef|gh"},
        {"ab cd\u00ADefgh", "ab cd-|efgh"}};
    for (const auto& [markup, lines] : cases) EXPECT_EQ(Wrapped(markup, 6), lines) << markup;
    EXPECT_EQ(Wrapped("いまは購入できません", 9), "いまは購入でき|ません");
    EXPECT_EQ(Wrapped("エピック宝箱", 5), "エピック|宝箱");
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
