// Weighted and uniform random picks.
#pragma once

#include "core/prelude.h"
#include "engine/base/random.h"

#include <limits>

namespace Source::RandomUtil {

// The index of the picked chance; 0 when all are 0. It is -1 when the draw hits the total exactly,
// so a caller that needs an index uses `PickWeighted`.
int RollChances(const List<float>& chances);
// A chance whose index meets the condition counts as 0.
int RollChances(const std::function<bool(int)>& chanceZeroingCondition, const List<float>& chances);
// The pick of `RollChances` for a given draw between 0 and the total.
int IndexOfDraw(const List<float>& chances, float draw);

// As `RollChances`, but a draw that hits the total takes the last positive chance.
int PickWeighted(const List<float>& chances);

// Distinct numbers from [min, max), in random order. Throws when there are not that many.
List<int> GenerateNonRepeatingRandoms(int count, int min = 0,
                                      int max = std::numeric_limits<int>::max());

// Throws for an empty list.
template <class T> T GetRandom(const List<T>& list) { return list[Random::Range(0, list.Count())]; }

} // namespace Source::RandomUtil

namespace Corvane::Utils::ArrayUtils {
using Source::RandomUtil::GetRandom;
}
