/*
 * Turns a uniform draw into a weighted index by walking the running totals, and draws distinct
 * integers without retries. Both forms of `RollChances`, and through them `PickWeighted`, end in
 * `IndexOfDraw`.
 */
#include "core/utilities/random_util.h"

namespace Source::RandomUtil {

int RollChances(const List<float>& chances) {
    return IndexOfDraw(chances, Random::Range(0.0f, chances.Sum(std::identity())));
}

int RollChances(const std::function<bool(int)>& chanceZeroingCondition,
                const List<float>& chances) {
    List<float> counted = chances;
    for (int i = 0; i < counted.Count(); ++i) {
        if (chanceZeroingCondition && chanceZeroingCondition(i)) counted[i] = 0;
    }
    return RollChances(counted);
}

int IndexOfDraw(const List<float>& chances, float draw) {
    float below = 0;
    for (int i = 0; i < chances.Count(); ++i) {
        const float upTo = below + chances[i];
        // For chances 2, 0, 3 a draw of 2 gives index 0, 4 gives 2, and 5 gives -1. The first
        // interval includes its upper end, so a draw of 0 over all-zero chances still gives 0.
        if (i == 0 ? draw <= upTo : below <= draw && draw < upTo) return i;
        below = upTo;
    }
    return -1;
}

int PickWeighted(const List<float>& chances) {
    if (const int picked = RollChances(chances); picked >= 0) return picked;
    // Stops at index 0 even if that chance is 0; an empty list gives -1.
    int last = chances.Count() - 1;
    while (last > 0 && chances[last] <= 0) --last;
    return last;
}

List<int> GenerateNonRepeatingRandoms(int count, int min, int max) {
    const std::int64_t available = std::int64_t{max} - min;
    if (available <= 0 || count < 0 || available < count) {
        throw ArgumentError(Format("Range {0} to {1} ({2} values), or count {3} is illegal", min,
                                   max, available, count));
    }
    Set<int> drawn;
    // For 3 numbers from [0, 5) `top` runs through 2, 3, 4. When a draw repeats, `top` itself is
    // taken: earlier rounds stayed below it, so it is still free.
    for (int top = max - count; top < max; ++top) {
        if (!drawn.Add(Random::Range(min, top + 1))) drawn.Add(top);
    }
    List<int> numbers = drawn.Items();
    // The rounds above do not give a uniformly random order, so the numbers are shuffled.
    for (int n = count; n >= 2; --n) std::swap(numbers[Random::Range(0, n)], numbers[n - 1]);
    return numbers;
}

} // namespace Source::RandomUtil
