/*
 * Checks the settings that ship with the game for completeness, and the lookups that read them for
 * their answers on a miss. The shipped tests load the real assets and walk whole enums, so a new
 * card, rarity, resource or staff kind without an icon makes them fail. The lookup tests use small
 * tables built in place instead.
 */
#include "core/settings/building_icon_settings.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "support/host_test.h"

namespace Testing {

using ShippedSettingsTest = HostTest;

TEST_F(ShippedSettingsTest, EveryAssetIsLinked) {
    // The addresses are compared: both calls must return the same object.
    EXPECT_EQ(&Get::Settings(), &Get::Settings());
    // An asset without a link is written as null. Going through the JSON covers each written
    // member, so a new setting is checked without a change here.
    const Json linked = Json::Parse(ToJsonText(Get::Settings()));
    for (const Json::Member& member : linked.GetMembers())
        EXPECT_FALSE(member.Value.IsNull()) << member.Key;

    EXPECT_GT(Get::Settings()
                  .Economy->GetHardOffer(Hard::HardOfferType::TripleOfflineIncome)
                  .HardCurrencyPrice,
              0);
    EXPECT_TRUE(Resources().Load<BuildSettingsAsset>("Build"));
}

TEST_F(ShippedSettingsTest, EveryCardResourceAndStaffKindHasAnIcon) {
    const IconSettings& icons = *Get::Settings().IconSettings;
    for (const CardType card : ValuesOf<CardType>()) {
        // None is the one card kind that may lack an icon.
        EXPECT_TRUE(card == CardType::None || IconOf(icons.PetIcons, card)) << NameOf(card);
    }
    for (const RarityType rarity : ValuesOf<RarityType>()) {
        EXPECT_TRUE(IconOf(icons.PetChestIcons, rarity)) << NameOf(rarity);
        // The backgrounds are keyed by the number of the rarity, not by the enum.
        EXPECT_TRUE(IconOf(icons.RewardRarityBackgrounds, static_cast<int>(rarity)));
    }
    for (const ResourceType resource : ValuesOf<ResourceType>())
        EXPECT_TRUE(icons.ResourcesTypeIcons.GetOr(resource)) << NameOf(resource);
    for (const auto staff : ValuesOf<BuildingServiceType>())
        EXPECT_TRUE(icons.GetServiceTypeIcon(staff)) << NameOf(staff);
}

TEST_F(ShippedSettingsTest, PlacementsKeepTheirNamesAndTellAnalyticsTheLocationKind) {
    const AdsPlacements& shipped = Get::Settings().Ads->Placements;
    // The names and their order must match those of a freshly built AdsPlacements, so renaming or
    // moving a placement in the asset alone fails here.
    const auto name = [](const auto& each) { return each->Placement; };
    EXPECT_EQ(shipped.AdsPlacementsSettings().Select(name).Std(),
              AdsPlacements().AdsPlacementsSettings().Select(name).Std());
    // The count is fixed, so adding or removing a placement means changing this number too.
    EXPECT_EQ(shipped.AdsPlacementsSettings().Count(), 17);
    // Every placement has videos to watch; only a record left at its default starts capped.
    for (const auto& placement : shipped.AdsPlacementsSettings())
        EXPECT_GT(placement->MaxCap, 0) << placement->Placement;
    // A record can have its own default cap: TaxiOffer starts at NoCap, LandmarkOffer at 4.
    EXPECT_EQ(AdsPlacements().TaxiOffer->MaxCap, AdsPlacements::NoCap);
    EXPECT_EQ(AdsPlacements().LandmarkOffer->MaxCap, 4);

    EXPECT_EQ(shipped.RichGuyOffer->EventRvType(), "RichGuy");
    // The location kind is appended to the analytics name: "ad_rewarded_" + "RichGuy" +
    // "FishingEvent". Taxi's EventRvType stays plain in the same location.
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::FishingEvent);
    EXPECT_EQ(shipped.RichGuyOffer->FennowEventRvType(), "ad_rewarded_RichGuyFishingEvent");
    EXPECT_EQ(shipped.TaxiOffer->EventRvType(), "Taxi");
}

TEST(SettingsLookupTest, AMissGivesTheFirstPairOrNothing) {
    const auto buttons = FromJsonText<BundleHudButtonIconsList>(
        R"([{"Type": "a", "Icon": "first"}, {"Type": "b"}, {"Type": "b", "Icon": "late"}])");
    // An unknown type falls back to the first pair of the list.
    EXPECT_EQ(buttons.GetBundleButtonIcon("missing").Name, "first");
    // The first "b" decides although it has no icon; the search neither goes on to "late" nor
    // falls back to "first".
    EXPECT_FALSE(buttons.GetBundleButtonIcon("b"));
    EXPECT_FALSE(BundleHudButtonIconsList().GetBundleButtonIcon("a"));

    EventSettings events;
    events.ValentineDay = {{"left"}, {"right"}};
    // The index counts from 0, so 1 is the second icon. An event without icons gives an empty one.
    EXPECT_EQ(events.GetTokenPuzzleIcon(SpecialEventType::ValentineDay, 1).Name, "right");
    EXPECT_FALSE(events.GetTokenPuzzleIcon(SpecialEventType::MergeEvent, 1));
}

TEST(SettingsLookupTest, UpkeepBringsAnIconTableInStepWithItsIds) {
    BuildingIconSettings table;
    table.Icons = {{"gone", {"x"}}, {"kept", {"y"}}};
    // The table is compared with these ids: "gone" isn't among them and is deleted, "kept" keeps
    // its icon, and "new" is added without one. The blank id must not produce an entry.
    table.SetCachedIds({"new", " ", "kept"});
    table.TryDeleteRedundantIcons();
    table.TryAddNewIcons();

    EXPECT_THAT(
        table.Icons.Select([](const IdIconPair& pair) { return pair.Id + pair.Icon.Name; }).Std(),
        testing::ElementsAre("kepty", "new"));
}

} // namespace Testing
