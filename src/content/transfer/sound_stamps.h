// What the content check found sound, kept across starts in one file of the content folder. A
// bundle's stamp sums all that the check read for its verdict: the bundle's bytes, and what else
// the verdict rests on (the inn's balance data beside its view, the package's copy that the class
// of balance data is compared with). A bundle whose stamp still matches is as sound as when it was
// checked, so it is not unpacked and loaded once more at every start; one changed in a single byte,
// or checked by another version of the game, is checked whole again. A damaged file of stamps is
// no stamp at all.
#pragma once

#include "core/prelude.h"

namespace CDN::SoundStamps {

inline constexpr const char* FileName = "Checked.json";

// `bundle` is the bundle's path in the content folder.
bool Matches(const std::string& bundle, const std::string& stamp);
// Noted for `Save`.
void Keep(const std::string& bundle, std::string stamp);
// Writes what was kept since the last write, if anything. A failure leaves the bundles to be
// checked whole at the next start.
void Save();

} // namespace CDN::SoundStamps
