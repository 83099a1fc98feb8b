#include "engine/drawing/draw_damage.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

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

// A host marks two batches, a still square and one that moves, each by its square's pixels; the
// second list copies the still batch from the first. The still batch takes its marks of then only
// where nothing it depends on changed, and the areas are those of marking it anew.
TEST(DrawDamage, ABatchOfTheSameGenerationTakesItsMarksOfThenWhileNothingItShowsChanged) {
    const Rect left{0, 0, 80, 96}, right{80, 0, 80, 96};
    struct Case {
        const char* Name;
        bool IsCopied = true;
        bool IsAsBefore = true;
        bool IsTextureChanged = false;
        bool IsForgotten = false;
        bool IsTaken = true;
    };
    const Case cases[] = {
        {.Name = "copied"},
        {.Name = "made again alike", .IsCopied = false, .IsTaken = false},
        {.Name = "hiding otherwise", .IsAsBefore = false, .IsTaken = false},
        {.Name = "its texture changed", .IsTextureChanged = true, .IsTaken = false},
        {.Name = "forgotten", .IsForgotten = true, .IsTaken = false},
    };
    for (const Case& test : cases) {
        DrawDamage damage;
        const auto mark = [&](const DrawList& list, Vec2 moving, bool isAsBefore) {
            EXPECT_TRUE(damage.Begin(list, Output));
            const bool isTaken = damage.MarkBatch(0, 0, isAsBefore);
            if (!isTaken) damage.Mark({20, 20, 10, 10}, 1, 0, {0, 0, 4, 4});
            EXPECT_FALSE(damage.MarkBatch(1, 0, isAsBefore));
            damage.Mark({static_cast<int>(moving.x), static_cast<int>(moving.y), 10, 10}, 2, 0,
                        {8, 8, 4, 4});
            return std::pair(isTaken, damage.Gather());
        };
        DrawList first;
        first.Clear(Color::Black());
        AddSquare(first, {20, 20}, 10, {255, 255, 255, 255}, left);
        AddSquare(first, {100, 20}, 10, {255, 255, 255, 255}, right);
        mark(first, {100, 20}, true);
        DrawList second;
        second.Clear(Color::Black());
        if (test.IsCopied) {
            const DrawBatch& still = first.Batches()[0];
            second.AddFrom(first, still.State, still.First, still.Count);
        } else {
            AddSquare(second, {20, 20}, 10, {255, 255, 255, 255}, left);
        }
        AddSquare(second, {120, 60}, 10, {255, 255, 255, 255}, right);
        if (test.IsTextureChanged) damage.TextureChanged(0, {64, 64}, {0, 0, 2, 2});
        if (test.IsForgotten) damage.Forget();
        const auto [isTaken, areas] = mark(second, {120, 60}, test.IsAsBefore);
        EXPECT_EQ(isTaken, test.IsTaken) << test.Name;
        std::vector<PixelRect> expected{{96, 16, 16, 16}, {112, 48, 32, 32}};
        if (test.IsTextureChanged) expected.insert(expected.begin(), {16, 16, 16, 16});
        if (test.IsForgotten) expected.assign(1, {0, 0, Output.x, Output.y});
        EXPECT_EQ(areas, expected) << test.Name;
    }
}

// Things marked by a host, each by the pixels it reaches and its signature.
struct Thing {
    PixelRect Reach;
    std::uint64_t Signature;
};
using Things = std::vector<Thing>;
using TileSet = std::set<std::pair<int, int>>;

// Of each tile, the signatures of the things that meet it, in order.
std::map<std::pair<int, int>, std::vector<std::uint64_t>> MetBy(const Things& things,
                                                                Vec2Int output) {
    std::map<std::pair<int, int>, std::vector<std::uint64_t>> met;
    constexpr int Side = DrawDamage::TileSide;
    for (const Thing& thing : things) {
        const PixelRect shown = thing.Reach.Intersection({0, 0, output.x, output.y});
        if (shown.IsEmpty()) continue;
        for (int row = shown.y / Side; row <= (shown.y + shown.Height - 1) / Side; ++row)
            for (int column = shown.x / Side; column <= (shown.x + shown.Width - 1) / Side;
                 ++column)
                met[{column, row}].push_back(thing.Signature);
    }
    return met;
}

// The tiles met by other things, or the same in another order.
TileSet Differing(const Things& before, const Things& after, Vec2Int output = Output) {
    auto metBefore = MetBy(before, output), metAfter = MetBy(after, output);
    TileSet tiles;
    for (const auto& [tile, signatures] : metBefore)
        if (metAfter[tile] != signatures) tiles.insert(tile);
    for (const auto& [tile, signatures] : metAfter)
        if (metBefore[tile] != signatures) tiles.insert(tile);
    return tiles;
}

// The tiles of the areas.
TileSet TilesOf(const std::vector<PixelRect>& areas) {
    TileSet tiles;
    for (const PixelRect& rect : areas) {
        for (int y = rect.y; y < rect.y + rect.Height; y += DrawDamage::TileSide)
            for (int x = rect.x; x < rect.x + rect.Width; x += DrawDamage::TileSide)
                tiles.insert({x / DrawDamage::TileSide, y / DrawDamage::TileSide});
    }
    return tiles;
}

// A thing of up to 40 pixels a side anywhere over the output, or a little past its edges.
Thing AnyThing(std::mt19937& random, Vec2Int output) {
    const int x = static_cast<int>(random() % static_cast<unsigned>(output.x + 20)) - 10,
              y = static_cast<int>(random() % static_cast<unsigned>(output.y + 20)) - 10;
    return Thing{{x, y, static_cast<int>(random() % 40) + 1, static_cast<int>(random() % 40) + 1},
                 random() % 6 + 1};
}

// Marks frame after frame, as a host does, each frame a list that is new byte for byte.
class Marker {
public:
    explicit Marker(Vec2Int output = Output) : _output(output) {}

    TileSet Marked(const Things& things) {
        DrawList list;
        list.Clear(Color::Black());
        AddSquare(list, {static_cast<float>(_frame++), 0}, 1);
        EXPECT_TRUE(_damage.Begin(list, _output));
        for (const Thing& thing : things) _damage.Mark(thing.Reach, thing.Signature, 0, {});
        return TilesOf(_damage.Gather());
    }

private:
    Vec2Int _output;
    DrawDamage _damage;
    int _frame = 0;
};

// Whatever changes from frame to frame, the tiles repainted are those whose things differ, or
// come in another order: not one more nor one fewer.
TEST(DrawDamage, RepaintsExactlyTheTilesMetByOtherThingsOrInAnotherOrder) {
    const Thing ground{{0, 0, 160, 96}, 1}, guest{{20, 20, 10, 10}, 2}, other{{24, 24, 20, 20}, 3},
        sign{{100, 50, 30, 30}, 4};
    struct Case {
        const char* Name;
        Things Before, After;
    } const cases[] = {
        {"the same", {ground, guest, sign}, {ground, guest, sign}},
        {"moved only in the stacking", {ground, guest, other, sign}, {ground, other, guest, sign}},
        {"vanished behind one that stays", {ground, guest, other}, {ground, other}},
        {"appeared behind one that stays", {ground, other}, {ground, guest, other}},
        {"the second half changed",
         {ground, guest, other, sign},
         {ground, guest, sign, {{90, 0, 9, 9}, 3}}},
        {"the first changed", {ground, guest, sign}, {{{0, 0, 160, 96}, 9}, guest, sign}},
        {"the same twice, one vanished", {guest, guest, other}, {guest, other}},
    };
    for (const Case& test : cases) {
        Marker marker;
        marker.Marked(test.Before);
        EXPECT_EQ(marker.Marked(test.After), Differing(test.Before, test.After)) << test.Name;
    }
}

// Frames of a few hundred things that move, vanish, appear and trade places, a few or many at a
// time, among things of the same signatures; on an output of more tiles across than a word has
// bits, too.
TEST(DrawDamage, RepaintsExactlyWhatDiffersOverFramesOfRandomChanges) {
    for (const Vec2Int output : {Output, Vec2Int{1100, 40}}) {
        std::mt19937 random(7);
        const auto anyThing = [&] { return AnyThing(random, output); };
        Things things(300);
        for (Thing& thing : things) thing = anyThing();
        Marker marker(output);
        marker.Marked(things);
        for (int frame = 0; frame < 120; ++frame) {
            const Things before = things;
            // Now and then more changes than are worth finding one by one.
            const int changes = frame % 20 == 19 ? 500 : static_cast<int>(random() % 8);
            for (int c = 0; c < changes; ++c) {
                const std::size_t at = random() % things.size();
                switch (random() % 4) {
                case 0: things[at] = anyThing(); break;
                case 1: things.erase(things.begin() + static_cast<std::ptrdiff_t>(at)); break;
                case 2:
                    things.insert(things.begin() + static_cast<std::ptrdiff_t>(at), anyThing());
                    break;
                default: std::swap(things[at], things[(at + 1 + random() % 3) % things.size()]);
                }
            }
            ASSERT_EQ(marker.Marked(things), Differing(before, things, output))
                << "frame " << frame << " of " << output.x << " x " << output.y;
        }
    }
}

// The same over batches, as a host marks them: most are copied whole from the last list and take
// their marks of then, while the others change and shift where the later ones begin, in this
// list or the last, now and then one's texture shows new texels.
TEST(DrawDamage, RepaintsExactlyWhatDiffersWhileMostBatchesAreTakenAsTheyWere) {
    constexpr int Batches = 12;
    for (const Vec2Int output : {Output, Vec2Int{1100, 40}}) {
        std::mt19937 random(11);
        const auto anyThing = [&] { return AnyThing(random, output); };
        std::vector<Things> batches(Batches);
        for (Things& things : batches) things.resize(random() % 30);
        for (Things& things : batches)
            for (Thing& thing : things) thing = anyThing();
        const auto all = [&] {
            Things things;
            for (const Things& batch : batches)
                things.insert(things.end(), batch.begin(), batch.end());
            return things;
        };
        DrawDamage damage;
        DrawList last;
        std::vector<bool> isChanged(Batches, true);
        for (int frame = 0; frame < 150; ++frame) {
            const Things before = all();
            if (frame > 0) {
                isChanged.assign(Batches, false);
                for (int c = static_cast<int>(random() % 4); c > 0; --c) {
                    const std::size_t b = random() % Batches;
                    Things& things = batches[b];
                    isChanged[b] = true;
                    const std::size_t at = things.empty() ? 0 : random() % things.size();
                    switch (things.empty() ? 2 : random() % 3) {
                    case 0: things[at] = anyThing(); break;
                    case 1: things.erase(things.begin() + static_cast<std::ptrdiff_t>(at)); break;
                    default:
                        things.insert(things.begin() + static_cast<std::ptrdiff_t>(at), anyThing());
                    }
                }
            }
            const int changedTexture = frame % 7 == 6 ? static_cast<int>(random() % 2) : -1;
            if (changedTexture >= 0) damage.TextureChanged(changedTexture, {64, 64}, {0, 0, 4, 4});
            DrawList list;
            list.Clear(Color::Black());
            for (int b = 0; b < Batches; ++b) {
                const DrawState state{b % 2};
                if (!isChanged[static_cast<std::size_t>(b)]) {
                    const DrawBatch& was = last.Batches()[static_cast<std::size_t>(b)];
                    list.AddFrom(last, state, was.First, was.Count);
                    continue;
                }
                const DrawVertex drawn[] = {{{static_cast<float>(frame), 0}}, {{1, 0}}, {{1, 1}}};
                list.Add(state, drawn);
            }
            // A list made only of the last one's batches shows nothing new.
            TileSet tiles;
            if (damage.Begin(list, output)) {
                for (int b = 0; b < Batches; ++b) {
                    const bool isTaken = damage.MarkBatch(static_cast<std::size_t>(b), b % 2, true);
                    const bool isCopied = !isChanged[static_cast<std::size_t>(b)];
                    ASSERT_EQ(isTaken, isCopied && b % 2 != changedTexture) << "frame " << frame;
                    if (isTaken) continue;
                    for (const Thing& thing : batches[static_cast<std::size_t>(b)])
                        damage.Mark(thing.Reach, thing.Signature, b % 2, {0, 0, 64, 64});
                }
                tiles = TilesOf(damage.Gather());
            }
            if (frame == 0) {
                last = std::move(list);
                continue;
            }
            TileSet expected = Differing(before, all(), output);
            // What shows new texels is painted again whatever it is.
            for (int b = 0; changedTexture >= 0 && b < Batches; ++b) {
                if (b % 2 != changedTexture) continue;
                for (const auto& [tile, met] : MetBy(batches[static_cast<std::size_t>(b)], output))
                    expected.insert(tile);
            }
            ASSERT_EQ(tiles, expected)
                << "frame " << frame << " of " << output.x << " x " << output.y;
            last = std::move(list);
        }
    }
}

} // namespace
} // namespace Testing
