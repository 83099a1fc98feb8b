// Which cards there are, and how they are grouped and graded. Saves use both the names and the
// numbers of these values, and texts are keyed by them: add to them, never change them.
#pragma once

#include "core/prelude.h"

namespace Source {

// The group decides which services take a card up: CardCharactersSystem lets the owned cards of
// Pet walk about, and SupervisorService builds an origin for those of Supervisor. Pet is 0, so a
// value-initialised group reads as Pet and cannot be told from a real one, whereas CardType has
// None for that case. Nothing here ties a CardType to its group, neither its prefix nor its
// number.
ENGINE_ENUM(CardTypeGroup, Pet = 0, Generic = 1, Visitor = 2, Supervisor = 3);

// Cards use the first four; the rest are kinds of event and special chests.
ENGINE_ENUM(RarityType, Common = 0, Rare = 1, Epic = 2, Legendary = 3, Halloween = 101, Egg = 102,
            NewYear = 103, Valentine = 104, Visitor = 105, StPatricks = 106,
            SolvendayCardsChest = 107);

// The numbers are not sorted by kind, so a range test cannot tell what a card is: the Pet_ values
// lie at 1 to 16, 52 to 54 and 86 to 89, the Supervisor_ values at 94 to 107 and 124 to 127. Ask
// the card for its group instead. The values run without a gap from 0 to 127, so the next new card
// takes 128, wherever it is listed. None is 0 and is therefore what a value-initialised field such
// as PetModel::CardType holds. SupervisorService parses names of this enum out of rewards, for
// example Supervisor_Agnes.
ENGINE_ENUM(CardType, None = 0, Pet_GingerCat = 1, Pet_Sheepdog = 2, Pet_Hen = 3, Pet_Rabbit = 4,
            Pet_Duck = 5, Pet_Goat = 6, Pet_Hedgehog = 7, Pet_Piglet = 8, Pet_Otter = 9,
            Pet_Owl = 10, Pet_Fox = 11, Pet_Parrot = 12, Pet_Poodle = 13, Pet_Swan = 14,
            Pet_Peacock = 15, Pet_Dragonet = 16, Item_Ledger = 17, Item_Postbox = 18,
            Item_Toolbox = 19, Item_Hops = 20, Item_Crate = 21, Item_Tankard = 22, Item_Goblet = 23,
            Item_Vase = 24, Item_Quilt = 25, Item_Cleaver = 26, Item_Featherbed = 27,
            Item_Privy = 28, Item_Firewood = 29, Item_Bathtub = 30, Item_Pie = 31,
            Item_Cordial = 32, Item_Soap = 33, Item_Carrots = 34, Item_Roast = 35, Item_Crown = 36,
            Item_Fiddle = 37, Item_Shield = 38, Item_CrystalBall = 39, Item_Painting = 40,
            RareVisitor_M_Knight = 41, RareVisitor_M_Bard = 42, RareVisitor_M_Merchant = 43,
            RareVisitor_M_Hunter = 44, RareVisitor_M_Monk = 45, RareVisitor_M_Sailor = 46,
            RareVisitor_M_Jester = 47, RareVisitor_M_Alchemist = 48, RareVisitor_M_Blacksmith = 49,
            RareVisitor_M_Astronomer = 50, RareVisitor_F_Countess = 51, Pet_Bat = 52,
            Pet_Reindeer = 53, Pet_Dove = 54, RareVisitor_M_Vampire = 55,
            RareVisitor_M_Toymaker = 56, RareVisitor_M_Poet = 57, RareVisitor_F_Witch = 58,
            RareVisitor_F_Skater = 59, RareVisitor_F_Dancer = 60, Item_Bottle = 61, Item_Stool = 62,
            Item_Sofa = 63, Item_Candle = 64, Item_Padlock = 65, Item_Quill = 66,
            Item_Cookbook = 67, Item_Dice = 68, Mastery_Perch = 69, Mastery_Carp = 70,
            Mastery_Puffer = 71, Mastery_Crab = 72, Mastery_Lobster = 73, Mastery_Shrimp = 74,
            Mastery_Squid = 75, Mastery_Octopus = 76, Mastery_Oyster = 77, Mastery_Shark = 78,
            PrestigeCard = 79, Item_Fern = 80, Item_Bell = 81, Item_Cutlery = 82, Item_Wand = 83,
            Item_Hourglass = 84, RareVisitor_M_Fiddler = 85, Pet_Tortoise = 86, Pet_Pony = 87,
            Pet_Badger = 88, Pet_Unicorn = 89, RareVisitor_M_Explorer = 90,
            RareVisitor_F_Herbalist = 91, RareVisitor_F_Painter = 92, RareVisitor_F_Pilot = 93,
            Supervisor_Agnes = 94, Supervisor_Barnaby = 95, Supervisor_Cecily = 96,
            Supervisor_Dunstan = 97, Supervisor_Edith = 98, Supervisor_Fergus = 99,
            Supervisor_Greta = 100, Supervisor_Horace = 101, Supervisor_Isolde = 102,
            Supervisor_Jasper = 103, Supervisor_Kitty = 104, Supervisor_Leopold = 105,
            Supervisor_Maud = 106, Supervisor_Ned = 107, Item_Pumpkin = 108, Item_Snowman = 109,
            Item_Roses = 110, Item_Shamrock = 111, Item_Sunflower = 112, Item_Lantern = 113,
            RareVisitor_F_Queen = 114, RareVisitor_M_King = 115, RareVisitor_M_Detective = 116,
            RareVisitor_M_Beekeeper = 117, RareVisitor_M_Magician = 118,
            RareVisitor_M_Shepherd = 119, Item_Broom = 120, Item_Boots = 121, Item_Map = 122,
            Item_GoldenKey = 123, Supervisor_Olive = 124, Supervisor_Percival = 125,
            Supervisor_Rosalind = 126, Supervisor_Silas = 127);

} // namespace Source
