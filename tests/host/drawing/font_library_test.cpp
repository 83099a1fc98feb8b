#include "engine/widgets/text/typesetter.h"
#include "host/drawing/font_library.h"
#include "support/host_test.h"

namespace Testing {

// Each script is drawn in a font whose letters read unmistakably at the small sizes: Cyrillic's д
// must not come from a face that draws it like a Latin g, while Latin and digits keep the game's
// own font.
class FontLibraryTest : public HostTest {};

TEST_F(FontLibraryTest, ChoosesTheFontOfEachScript) {
    Host::FontLibrary& fonts = Outside<Host::FontLibrary>();
    for (const bool isBold : {false, true}) {
        for (const char32_t latin : std::u32string_view(U"g4Aé:")) {
            EXPECT_EQ(fonts.FamilyOf(latin, isBold), "Comfortaa") << int(latin) << isBold;
        }
        for (const char32_t cyrillic : std::u32string_view(U"дчУЖё")) {
            EXPECT_EQ(fonts.FamilyOf(cyrillic, isBold), "PT Sans") << int(cyrillic) << isBold;
        }
        EXPECT_EQ(fonts.FamilyOf(U'宿', isBold), "WenQuanYi Micro Hei") << isBold;
    }
}

// A digit or a Latin letter inside Russian, Japanese or Korean is drawn in the font of the letters
// around it, so it is as wide as there; an emoji stays one, and Latin text keeps its own font.
TEST_F(FontLibraryTest, ASharedCharacterTakesTheFontOfTheTextAroundIt) {
    Outside<Host::FontLibrary>();
    const auto advanceOf = [](std::string_view markup, int index) {
        const RichText text = RichText::Parse(markup, {.Size = 100, .IsBold = true});
        return Typeset(text, {.Size = {10000, 0}}).Characters[index].Advance;
    };
    const float latinTwo = advanceOf("2h", 0), latinV = advanceOf("VIP", 0);
    EXPECT_EQ(advanceOf("Income 2h", 7), latinTwo);
    EXPECT_NE(advanceOf("Доход за 2ч", 9), latinTwo);
    EXPECT_NE(advanceOf("VIP-кампания", 0), latinV);
    EXPECT_NE(advanceOf("レベル2", 3), latinTwo);

    Host::FontLibrary& fonts = Outside<Host::FontLibrary>();
    for (const bool isBold : {false, true}) {
        for (const char32_t shared : std::u32string_view(U"2V:- ")) {
            EXPECT_EQ(fonts.FamilyOf(shared, isBold, Script::Cyrillic), "PT Sans") << int(shared);
            EXPECT_EQ(fonts.FamilyOf(shared, isBold, Script::EastAsian), "WenQuanYi Micro Hei")
                << int(shared);
            EXPECT_EQ(fonts.FamilyOf(shared, isBold, Script::Latin), "Comfortaa") << int(shared);
        }
        EXPECT_EQ(fonts.FamilyOf(U'宿', isBold, Script::Cyrillic), "WenQuanYi Micro Hei");
        EXPECT_EQ(fonts.FamilyOf(U'д', isBold, Script::EastAsian), "PT Sans");
        EXPECT_EQ(fonts.FamilyOf(U'😀', isBold, Script::Cyrillic), fonts.FamilyOf(U'😀', isBold));
    }
}

} // namespace Testing
