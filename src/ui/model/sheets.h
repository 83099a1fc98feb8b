// The languages and the sheets of texts. Their names, not their numbers, are stored and used in the
// names of resources.
#pragma once

#include "core/prelude.h"

namespace Localization {

ENGINE_ENUM(LanguageCode, N = 0, DE = 37, EN = 44, ES = 57, FR = 82, IT = 105, JA = 109, KO = 117,
            PL = 145, PT_BR = 148, RU = 154);

ENGINE_ENUM(ESheet, Common, Interface, Tutorials, Buildings, BuildingUpgrades, Quests, StoryQuests,
            Characters, Locations, Pets, PushNotifications, InventoryItems, Bundles, Questsv2,
            Questbook, AdsBonus, Cards, Collectibles, Prestige, SpeechBubbles, Merge);

} // namespace Localization

namespace Source {
using Localization::ESheet;
using Localization::LanguageCode;
} // namespace Source
