#include "engine/drawing/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

namespace Testing {
namespace {

using namespace Engine;

// Six vertices, each its own.
std::vector<DrawVertex> Vertices(float from) {
    std::vector<DrawVertex> vertices;
    for (int i = 0; i < 6; ++i) vertices.push_back({{from + static_cast<float>(i), 0}});
    return vertices;
}

// A batch takes the generation of a batch of an earlier list only when it is made of all of that
// batch, copied in order, and of nothing else; every other batch takes a new one.
TEST(DrawList, ABatchIsOfAnEarlierOnesGenerationOnlyWhenCopiedFromItWhole) {
    const DrawState first{0}, second{0, true}, clipped{0, false, Rect{0, 0, 10, 10}};
    DrawList earlier;
    earlier.Clear(Color::Black());
    earlier.Add(first, Vertices(0));
    earlier.Add(second, Vertices(10));
    const std::uint64_t firstBatch = earlier.Generations()[0],
                        secondBatch = earlier.Generations()[1];
    ASSERT_NE(firstBatch, secondBatch);
    const auto copy = [&](DrawList& list, const DrawState& state, int from, int count) {
        list.AddFrom(earlier, state, from, count);
    };
    const struct {
        const char* What;
        std::function<void(DrawList&)> Make;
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

} // namespace
} // namespace Testing
