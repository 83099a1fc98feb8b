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

// The claim's name, this install and `when`, which tells one claim of the kind from every other.
std::string ClaimKey(std::string_view claim, std::string_view when);

// The day of a once-a-day claim, in UTC.
std::string ClaimDay(Engine::DateTime utc);

// Runs `grant` with the gems it changes taking their ids from the claim's key.
void GrantClaim(const std::string& key, const std::function<void()>& grant);

} // namespace Source
