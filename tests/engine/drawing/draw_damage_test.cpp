#include "engine/drawing/draw_damage.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;

constexpr Vec2Int Output{160, 96};

// A square of two triangles with its upper left corner at `at`.
void AddSquare(DrawList& list, Vec2 at, float side, Pixel tint = {255, 255, 255, 255},
               std::optional<Rect> clip = {}) {
    const DrawVertex a{at, tint}, b{at + Vec2{side, 0}, tint}, c{at + Vec2{side, side}, tint},
        d{at + Vec2{0, side}, tint};
    const DrawVertex triangles[] = {a, b, c, a, c, d};
    list.Add({0, false, clip}, triangles);
}

// The damage of a second list after a first.
std::vector<PixelRect> DamageAfter(const std::function<void(DrawList&)>& first,
                                   const std::function<void(DrawList&)>& second) {
    DrawDamage damage;
    DrawList list;
    list.Clear(Color::Black());
    first(list);
    damage.Compare(list, Output);
    list.Clear(Color::Black());
    second(list);
    return damage.Compare(list, Output);
}

TEST(DrawDamage, CoversWhatChangedAndNothingElse) {
    const auto square = [](Vec2 at) { return [at](DrawList& list) { AddSquare(list, at, 10); }; };
    EXPECT_TRUE(DamageAfter(square({20, 20}), square({20, 20})).empty());
    // Off the output, nothing shows.
    EXPECT_TRUE(DamageAfter(square({500, 20}), square({600, 20})).empty());

    // Both where it was and where it is, with a pixel's margin, in whole tiles.
    const std::vector<PixelRect> moved = DamageAfter(square({20, 20}), square({100, 60}));
    const std::vector<PixelRect> expected{{16, 16, 16, 16}, {96, 48, 16, 32}};
    EXPECT_EQ(moved, expected);

    const auto tinted = [](std::uint8_t alpha) {
        return [alpha](DrawList& list) { AddSquare(list, {20, 20}, 10, {255, 255, 255, alpha}); };
    };
    EXPECT_EQ(DamageAfter(tinted(255), tinted(254)).size(), 1u);
    const auto clipped = [](float width) {
        return [width](DrawList& list) {
            AddSquare(list, {20, 20}, 10, {255, 255, 255, 255}, Rect{0, 0, width, 96});
        };
    };
    EXPECT_EQ(DamageAfter(clipped(160), clipped(25)).size(), 1u);

    // The same shapes in another order blend differently.
    const auto both = [](bool isSwapped) {
        return [isSwapped](DrawList& list) {
            AddSquare(list, {20, 20}, 10, {255, 0, 0, 128});
            AddSquare(list, {20, 20}, 10,
                      {0, 0, 255, isSwapped ? std::uint8_t(127) : std::uint8_t(128)});
        };
    };
    EXPECT_EQ(DamageAfter(both(false), both(true)).size(), 1u);
}

TEST(DrawDamage, AllOfTheOutputWhenThePictureIsNew) {
    DrawDamage damage;
    DrawList list;
    list.Clear(Color::Black());
    AddSquare(list, {20, 20}, 10);
    const std::vector<PixelRect> whole{{0, 0, Output.x, Output.y}};
    EXPECT_EQ(damage.Compare(list, Output), whole);
    EXPECT_TRUE(damage.Compare(list, Output).empty());
    damage.Forget();
    EXPECT_EQ(damage.Compare(list, Output), whole);
    const std::vector<PixelRect> larger{{0, 0, 200, 100}};
    EXPECT_EQ(damage.Compare(list, {200, 100}), larger);
    list.Clear(Color::White());
    EXPECT_EQ(damage.Compare(list, {200, 100}), larger);
}

// Two squares of one texture of 64 x 64 texels, showing its left and its right half.
TEST(DrawDamage, ANewPictureInATextureRepaintsWhatShowsThosePixels) {
    constexpr Vec2Int TextureSize{64, 64};
    const auto squares = [](DrawList& list) {
        const auto add = [&](Vec2 at, float u) {
            const Pixel white{255, 255, 255, 255};
            const DrawVertex a{at, white, {u, 0}}, b{at + Vec2{10, 0}, white, {u + 0.5f, 0}},
                c{at + Vec2{10, 10}, white, {u + 0.5f, 1}}, d{at + Vec2{0, 10}, white, {u, 1}};
            const DrawVertex triangles[] = {a, b, c, a, c, d};
            list.Add({0}, triangles);
        };
        add({20, 20}, 0);
        add({100, 60}, 0.5f);
    };
    DrawDamage damage;
    DrawList list;
    list.Clear(Color::Black());
    squares(list);
    damage.Compare(list, Output);

    const auto afterChange = [&](int texture, PixelRect texels) {
        damage.TextureChanged(texture, TextureSize, texels);
        return damage.Compare(list, Output);
    };
    EXPECT_TRUE(afterChange(1, {0, 0, 64, 64}).empty());
    const std::vector<PixelRect> left{{16, 16, 16, 16}}, right{{96, 48, 16, 32}};
    EXPECT_EQ(afterChange(0, {4, 10, 8, 8}), left);
    EXPECT_TRUE(damage.Compare(list, Output).empty());
    EXPECT_EQ(afterChange(0, {40, 50, 8, 8}), right);
    // The renderer filters across the edge between the halves.
    EXPECT_EQ(afterChange(0, {32, 0, 1, 1}).size(), 2u);
}

} // namespace
} // namespace Testing
