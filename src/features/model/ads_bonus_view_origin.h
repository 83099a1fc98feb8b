// What an offer's window shows of the bonus for watching its videos in a row.
#pragma once

#include "core/observables/event_variable.h"
#include "features/model/ads_bonus_type.h"
#include "ui/model/localization_pair.h"

namespace Source {

struct AdsBonusLevelEconomy;

struct AdsBonusViewOrigin {
    Source::AdsBonusType AdsBonusType{};
    LocalizationPair LocPair_Title;
    LocalizationPair LocPair_Benefit;
    LocalizationPair LocPair_AdButton;
    LocalizationPair LocPair_LevelName;
    LocalizationPair LocPair_Speech;
    Shared<AdsBonusLevelEconomy> CurrentLevelEconomy;
    // Toward the next level.
    EventVariable<int> AdsWatched;
    int Level = 0;
};

} // namespace Source
