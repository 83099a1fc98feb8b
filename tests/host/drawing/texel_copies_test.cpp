#include "host/drawing/texel_copies.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Testing {
namespace {

using namespace Engine;

// A picture of 40 x 30 texels, each its own number, two rows of spare pixels apart.
class TexelCopiesTest : public testing::Test {
protected:
    static constexpr Vec2Int Size{40, 30};
    static constexpr int Pitch = 42;

    TexelCopiesTest() : _texels(static_cast<std::size_t>(Pitch * Size.y)) {
        std::iota(_texels.begin(), _texels.end(), 1u);
    }

    Host::PixelSheet Sheet() { return {_texels.data(), Pitch, Size, 0}; }
    std::uint32_t& At(int x, int y) { return _texels[static_cast<std::size_t>(y * Pitch + x)]; }
    // Whether the copy holds the picture's texels of `rect` as they are now, row by row.
    ::testing::AssertionResult Holds(const Host::PixelSheet& copy, const PixelRect& rect) {
        if (!copy.Pixels) return ::testing::AssertionFailure() << "no copy";
        if (copy.Pitch != rect.Width || copy.Size.x != rect.Width || copy.Size.y != rect.Height)
            return ::testing::AssertionFailure() << "of another size";
        for (int y = 0; y < rect.Height; ++y) {
            for (int x = 0; x < rect.Width; ++x) {
                if (copy.Pixels[y * copy.Pitch + x] != At(rect.x + x, rect.y + y))
                    return ::testing::AssertionFailure() << "texel " << x << ", " << y;
            }
        }
        return ::testing::AssertionSuccess();
    }

    Host::TexelCopies Copies;

private:
    std::vector<std::uint32_t> _texels;
};

// A copy is made once and read again while its texels stay; changed texels let go of the copies
// that hold any of them, of that texture only, and the next copy holds the new ones.
TEST_F(TexelCopiesTest, KeepsACopyWhileItsTexelsStay) {
    const PixelRect limb{3, 4, 9, 17}, other{20, 2, 20, 28};
    const Host::PixelSheet first = Copies.Of(0, Sheet(), limb);
    EXPECT_TRUE(Holds(first, limb));
    EXPECT_TRUE(Holds(Copies.Of(0, Sheet(), other), other)) << "to the picture's last texel";
    EXPECT_EQ(Copies.Of(0, Sheet(), limb).Pixels, first.Pixels) << "made once";
    EXPECT_EQ(Copies.Count(), 2);

    At(11, 20) = 0;
    Copies.Changed(1, {11, 20, 1, 1});
    Copies.Changed(0, {12, 4, 8, 17});
    Copies.Changed(0, {3, 21, 9, 2});
    EXPECT_EQ(Copies.Count(), 2) << "another texture's texels, and texels beside the limb's";
    EXPECT_FALSE(Holds(Copies.Of(0, Sheet(), limb), limb));
    Copies.Changed(0, {11, 20, 1, 1});
    EXPECT_EQ(Copies.Count(), 1);
    EXPECT_TRUE(Holds(Copies.Of(0, Sheet(), limb), limb)) << "its last texel changed";
    EXPECT_TRUE(Holds(Copies.Of(1, Sheet(), limb), limb)) << "the same texels of another texture";
    EXPECT_EQ(Copies.Count(), 3);
}

// Let go when not read between two calls; none for texels outside the picture or too many.
TEST_F(TexelCopiesTest, LetsGoOfCopiesNotReadAndMakesNoneItCannotHold) {
    const PixelRect read{0, 0, 5, 5}, unread{5, 5, 5, 5};
    Copies.Of(0, Sheet(), read);
    Copies.Of(0, Sheet(), unread);
    Copies.DropUnused();
    EXPECT_EQ(Copies.Count(), 2);
    Copies.Of(0, Sheet(), read);
    Copies.DropUnused();
    EXPECT_EQ(Copies.Count(), 1);
    EXPECT_TRUE(Holds(Copies.Of(0, Sheet(), read), read));

    for (const PixelRect& outside :
         {PixelRect{-1, 0, 5, 5}, {36, 0, 5, 5}, {0, 26, 5, 5}, {3, 3, 0, 4}}) {
        EXPECT_EQ(Copies.Of(0, Sheet(), outside).Pixels, nullptr)
            << outside.x << ", " << outside.y << " of " << outside.Width << " x " << outside.Height;
    }
    std::vector<std::uint32_t> large(300 * 300);
    EXPECT_EQ(Copies.Of(2, {large.data(), 300, {300, 300}, 0}, {0, 0, 300, 300}).Pixels, nullptr);
    EXPECT_EQ(Copies.Count(), 1);
    Copies.Clear();
    EXPECT_EQ(Copies.Count(), 0);
}

} // namespace
} // namespace Testing
