// The looks that a guest can have. The number tells the group: men below 100, women below 200,
// rare men from 501 and rare women from 601.
#pragma once

#include "core/prelude.h"

namespace Source {

// clang-format off
ENGINE_ENUM(GuestCharacterSkinType,
    Random = -1, None = 0,
    Man1 = 1, Man2, Man3, Man4,
    Farmer = 5, Sailor, Hiker, Miner, Cowboy, Skier, Surfer, Brewer,
    ManVarnhold = 30, ManTembrook, ManQuillrun, ManOssendale,
    Woman1 = 101, Woman2, Woman3, Woman4, Woman5, Cowgirl, Gardener,
    WomanVarnhold = 130, WomanTembrook, WomanQuillrun, WomanOssendale,
    Knight = 501, Bard, Merchant, Hunter, Traveller, Monk, Mariner, Jester, Alchemist, Blacksmith,
    Astronomer, Vampire, Toymaker, Poet, Fiddler, Explorer, King, Detective, Beekeeper, Magician,
    Shepherd,
    Countess = 601, Witch, Skater, Dancer, Herbalist, Painter, Pilot, Queen);
// clang-format on

ENGINE_ENUM(SkinToneType, White, Afro);

} // namespace Source
