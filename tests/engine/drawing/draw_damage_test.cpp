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

TEST(DrawDamage, ANewPictureInATextureRepaintsWhatUsesIt) {
    DrawDamage damage;
    DrawList list;
    list.Clear(Color::Black());
    AddSquare(list, {20, 20}, 10);
    damage.Compare(list, Output);
    damage.TextureChanged(1);
    EXPECT_TRUE(damage.Compare(list, Output).empty());
    damage.TextureChanged(0);
    const std::vector<PixelRect> square{{16, 16, 16, 16}};
    EXPECT_EQ(damage.Compare(list, Output), square);
}

} // namespace
} // namespace Testing
