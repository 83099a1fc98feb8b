/*
 * Checks how a draw list copies vertices out of an earlier list, using tables of small cases that
 * each run on newly made lists. The first test looks at generation numbers: it builds one earlier
 * list with two batches, runs a recipe against it and compares the number of each resulting batch
 * with those two. The second runs the same steps twice, once into a separate list that reads from
 * a snapshot and once into a list that is remade and reads from itself. The two results must then
 * agree in vertices, batches, background and kept generations.
 */
#include "engine/drawing/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace Testing {
namespace {

using namespace Engine;

// Six vertices, each its own.
std::vector<DrawVertex> Vertices(float from) {
    // The x positions run from `from` to `from + 5`, so starts ten apart never overlap: 10 gives
    // 10 to 15. A vertex copied from the wrong place or in the wrong order therefore shows in a
    // comparison.
    std::vector<DrawVertex> vertices;
    for (int i = 0; i < 6; ++i) vertices.push_back({{from + static_cast<float>(i), 0}});
    return vertices;
}

// A batch takes the generation of a batch of an earlier list only when it is made of all of that
// batch, copied in order, and of nothing else; every other batch takes a new one.
TEST(DrawList, ABatchIsOfAnEarlierOnesGenerationOnlyWhenCopiedFromItWhole) {
    // The states differ from each other, so vertices added under `first` and then `second` form
    // two batches rather than joining into one.
    const DrawState first{0}, second{0, true}, clipped{0, false, Rect{0, 0, 10, 10}};
    DrawList earlier;
    earlier.Clear(Color::Black());
    earlier.Add(first, Vertices(0));
    earlier.Add(second, Vertices(10));
    const std::uint64_t firstBatch = earlier.Generations()[0],
                        secondBatch = earlier.Generations()[1];
    // With equal numbers the cases below could not tell which batch a generation came from.
    ASSERT_NE(firstBatch, secondBatch);
    // `from` counts vertices through the whole earlier list, not within a batch: the first batch
    // is 0 to 5 and the second starts at 6.
    const auto copy = [&](DrawList& list, const DrawState& state, int from, int count) {
        list.AddFrom(earlier, state, from, count);
    };
    const struct {
        const char* What;
        std::function<void(DrawList&)> Make;
        // One entry for each batch expected, so the length is checked too. Zero is a marker for a
        // new generation, not a number to compare with.
        std::vector<std::uint64_t> Generations;
    } cases[] = {
        {"copied whole", [&](DrawList& list) { copy(list, first, 0, 6); }, {firstBatch}},
        {"in two pieces",
         [&](DrawList& list) { copy(list, first, 0, 2), copy(list, first, 2, 4); },
         {firstBatch}},
        {"both batches",
         [&](DrawList& list) { copy(list, first, 0, 6), copy(list, second, 6, 6); },
         {firstBatch, secondBatch}},
        {"the second after new vertices",
         [&](DrawList& list) { list.Add(first, Vertices(20)), copy(list, second, 6, 6); },
         {0, secondBatch}},
        {"its pieces swapped",
         [&](DrawList& list) { copy(list, first, 3, 3), copy(list, first, 0, 3); },
         {0}},
        {"a piece twice",
         [&](DrawList& list) { copy(list, first, 0, 3), copy(list, first, 0, 3); },
         {0}},
        {"a part", [&](DrawList& list) { copy(list, first, 0, 3); }, {0}},
        {"from its second vertex", [&](DrawList& list) { copy(list, first, 1, 5); }, {0}},
        {"with a vertex more",
         [&](DrawList& list) {
             // The added vertex has the same state and joins the copied six, so one batch of seven
             // is expected, no longer the earlier one.
             copy(list, first, 0, 6);
             const std::vector<DrawVertex> more = Vertices(30);
             list.Add(first, std::span(more).first(1));
         },
         {0}},
        {"with vertices filled in after",
         [&](DrawList& list) { copy(list, first, 0, 6), list.Append(first, 3); },
         {0}},
        {"in another state", [&](DrawList& list) { copy(list, clipped, 0, 6); }, {0}},
        {"the same vertices added anew",
         [&](DrawList& list) { list.Add(first, Vertices(0)); },
         {0}},
        {"copied after a drop",
         [&](DrawList& list) {
             list.Add(first, Vertices(40));
             list.DropHidden();
             copy(list, first, 0, 6);
         },
         {firstBatch}},
    };
    for (const auto& test : cases) {
        DrawList list;
        list.Clear(Color::Black());
        test.Make(list);
        // Stops here on a mismatch, because the loop below indexes both by the same `b`.
        ASSERT_EQ(list.Generations().size(), test.Generations.size()) << test.What;
        for (std::size_t b = 0; b < test.Generations.size(); ++b) {
            const std::uint64_t generation = list.Generations()[b];
            if (test.Generations[b] != 0) {
                EXPECT_EQ(generation, test.Generations[b]) << test.What << ", batch " << b;
            } else {
                EXPECT_NE(generation, firstBatch) << test.What << ", batch " << b;
                EXPECT_NE(generation, secondBatch) << test.What << ", batch " << b;
            }
        }
    }
}

// A list made again over itself, copying from itself as it was, comes out as one made apart from
// a copy of it: whether what it copies lies where it goes, was written over by what came before
// it, or lies past it; and afterwards the list before stays readable, as it was.
TEST(DrawList, AListMadeOverItselfIsAsOneMadeApart) {
    // `third` equals the `{1}` that `fill` appends with.
    const DrawState first{0}, second{0, true}, third{1};
    // Each step adds to `list` from `earlier`, which is `list` itself when made over.
    using Step = std::function<void(DrawList & list, const DrawList& earlier)>;
    const auto copy = [](const DrawState& state, int from, int count) -> Step {
        // Captures by value, since the step runs long after the parameters of `copy` are gone.
        return [=](DrawList& list, const DrawList& earlier) {
            list.AddFrom(earlier, state, from, count);
        };
    };
    const auto add = [](const DrawState& state, float from) -> Step {
        return [=](DrawList& list, const DrawList&) { list.Add(state, Vertices(from)); };
    };
    const Step fill = [](DrawList& list, const DrawList&) {
        // Sets the position alone, while the comparison below covers whole vertices, so what
        // `Append` leaves in the other fields counts as well.
        for (DrawVertex& vertex : list.Append({1}, 3)) vertex.Position = {77, 7};
    };
    const Step drop = [](DrawList& list, const DrawList&) { list.DropHidden(); };
    const struct {
        const char* What;
        std::vector<Step> Steps;
    } cases[] = {
        {"all where it lay", {copy(first, 0, 6), copy(second, 6, 6), copy(third, 12, 6)}},
        {"a batch made anew", {copy(first, 0, 6), add(second, 50), copy(third, 12, 6)}},
        {"copied after more came before",
         {add(first, 50), add(first, 60), copy(first, 0, 6), copy(second, 6, 12)}},
        {"copied from further on", {copy(second, 6, 6), copy(third, 12, 6), copy(first, 0, 3)}},
        {"a part of what was written over, twice",
         {copy(third, 12, 6), copy(first, 3, 3), copy(first, 3, 3), copy(third, 12, 6)}},
        {"filled in place, and past the end",
         {copy(first, 0, 6), fill, copy(second, 9, 3), copy(third, 12, 6), add(first, 70)}},
        {"after a drop",
         {add(first, 50), copy(second, 0, 6), drop, copy(first, 0, 6), copy(third, 12, 6)}},
        {"filled in, dropped, and then where it lay",
         {fill, drop, copy(first, 0, 6), copy(second, 6, 6)}},
        {"nothing", {}},
    };
    for (const auto& test : cases) {
        DrawList earlier;
        earlier.Clear(Color::Black());
        earlier.Add(first, Vertices(0));
        earlier.Add(second, Vertices(10));
        earlier.Add(third, Vertices(20));
        // A full copy taken before the remake: it is the source for `apart` and the reference for
        // what `earlier` held.
        const DrawList before = earlier;
        DrawList apart;
        apart.Clear(Color::White());
        // White differs from the black set above, so a background left over from before would be
        // noticed.
        earlier.Remake(Color::White());
        for (const Step& step : test.Steps) {
            step(apart, before);
            // The same object is both target and source, so `AddFrom` has to read the vertices as
            // they were before `Remake`, even where this pass has already written.
            step(earlier, earlier);
        }
        const std::span<const DrawVertex> made = earlier.Vertices(), wanted = apart.Vertices();
        ASSERT_EQ(made.size(), wanted.size()) << test.What;
        // The case without steps leaves both lists empty, and `memcmp` must not be given the null
        // pointer an empty span may hold.
        EXPECT_TRUE(made.empty() ||
                    std::memcmp(made.data(), wanted.data(), made.size() * sizeof(DrawVertex)) == 0)
            << test.What;
        EXPECT_EQ(earlier.Batches(), apart.Batches()) << test.What;
        EXPECT_EQ(earlier.Background(), apart.Background()) << test.What;
        ASSERT_EQ(earlier.Generations().size(), apart.Generations().size()) << test.What;
        for (std::size_t b = 0; b < apart.Generations().size(); ++b) {
            // New generations need not match between the two lists, so their places in `before`
            // are compared instead, with 3, the end, for one not found there. "A batch made anew"
            // gives 0, 3, 2 in both.
            const auto kept = std::ranges::find(before.Generations(), apart.Generations()[b]);
            const auto keptToo = std::ranges::find(before.Generations(), earlier.Generations()[b]);
            EXPECT_EQ(kept - before.Generations().begin(), keptToo - before.Generations().begin())
                << test.What << ", batch " << b;
        }
        // Still 18, three batches of six, however many vertices the steps have written since.
        ASSERT_EQ(earlier.EarlierCount(), before.Vertices().size()) << test.What;
        std::vector<DrawVertex> readAgain;
        earlier.CopyEarlier(0, earlier.EarlierCount(), readAgain);
        EXPECT_EQ(std::memcmp(readAgain.data(), before.Vertices().data(),
                              readAgain.size() * sizeof(DrawVertex)),
                  0)
            << test.What;
    }
}

} // namespace
} // namespace Testing
