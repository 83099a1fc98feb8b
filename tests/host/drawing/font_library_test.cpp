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

} // namespace Testing
