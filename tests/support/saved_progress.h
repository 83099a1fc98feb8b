// Saves read as JSON and compared key by key, for tests that check what a run left behind.
#pragma once

#include "core/prelude.h"
#include "engine/data/json.h"

namespace Testing {

using namespace Source;

// A copy in which the value of every key of one of these names, at any depth, is null.
Json Masked(Json value, const List<std::string>& keys);

// The paths, such as "/Locations/Location0/SoftCurrency", at which `actual` lacks a value of
// `expected` or holds another one. Numbers compare by value, lists entry by entry. With `bothWays`,
// what only `actual` has counts too.
List<std::string> Differences(const Json& expected, const Json& actual, bool bothWays = true);

// Writes a save, as the game would have, from a JSON file whose keys are those of the save
// record. Throws unless the game still reads every key of it as it stands, so that a prepared save
// of an older format fails at once and not halfway through a test. Needs a process, not a game.
void WritePreparedSave(const std::string& file);

} // namespace Testing
