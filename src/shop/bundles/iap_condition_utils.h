// The tests of a catalogue entry's open and close conditions against the player's records.
#pragma once

#include "state/model/balance/shop_economy.h"

namespace Source {

class IapConditionUtils {
public:
    // Whether the entry may open on the game event that asks. `args` is empty, or holds one text:
    // the store id just bought, a location id, an expired store id or an event id.
    static bool TryActivateBundle(const IapEconomyData& iap, OpenConditionType triggered,
                                  const List<std::string>& args);
    // Whether the entry must close, or may not open.
    static bool TryCloseBundle(const IapEconomyData& iap);

    // Minutes since the save was created, in single precision.
    static float MinutesSinceRegistration();
    // Days since the save was created, as a fraction.
    static double DaysSinceRegistration();
    // Minutes read from a condition's text, into whole seconds.
    static std::optional<int> MinutesToSeconds(const std::string& minutes);
};

} // namespace Source
