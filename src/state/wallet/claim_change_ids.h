// A claim of free gems writes its gems to the ledger before the progress that holds the claim
// reaches the disk. A kill between the two leaves the gems with the ledger and the claim open, so
// the player may claim again: the gems of that claim take the ids of the first, and the ledger and
// the backend count them once.
#pragma once

#include "engine/base/time.h"

#include <functional>
#include <string>
#include <string_view>

namespace Source {

struct PlayerProgressData;

// The claim's name, this install and `when`, which tells one claim of the kind from every other.
std::string ClaimKey(std::string_view claim, std::string_view when);

// The day of a once-a-day claim, in UTC.
std::string ClaimDay(Engine::DateTime utc);

// Runs `grant` with the gems it changes taking their ids from the claim's key.
void GrantClaim(const std::string& key, const std::function<void()>& grant);

// Gives the progress its claims' mark where it has none, and the install its own, as the progress
// begins: a copy of the data folder put back later holds both.
void MarkClaims(PlayerProgressData& progress);

// A claim whose state only the progress keeps, which an earlier copy of the progress put back (a
// backup restored) offers again: `grant` runs with the gems it changes taking their ids from the
// claim's name, the install, the progress's mark and how many times this progress made the claim
// before. Made again from the copy put back, the claim takes the same ids, which the backend counts
// once; made again later in play (a quest of a book begun anew after a prestige, a pass's level in
// a new season), it is another claim.
void GrantCountedClaim(const std::string& claim, const std::function<void()>& grant);

} // namespace Source
