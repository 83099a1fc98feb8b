/*
 * Names everything the player's save holds, and adds up the stars of its locations. The root's
 * `Describe` reaches the nested records through its members, among them the special offers and gem
 * records described here. The order of the list is part of the format and differs from the order
 * of declaration, so it must not be sorted to match the struct.
 */
#include "state/model/save/player_progress_data.h"

#include "engine/data/codec.h"

namespace Source {

void SpecialOffersModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DoubleProfit, ExtendedOfflineProfit, AdsOff, Managers);
}

// Serves both `GemPurchases` and `GemEarns`, so a change here alters the records of both.
void GemPurchaseRecord::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, Gems, Source, Account, UserId, Owed);
}

void PlayerProgressData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, GameDayHours, UnixTime, HardCurrency, Locations, ActiveLocation,
                    QuestLog, VipCampaignLeftTime, SpecialOffers, ActionEventUnixTime, Pets,
                    CompletedTutorModules, UserID, SaveVersion, PinataData, LastStampCard,
                    LastAppVersion, ExtraCoins, ShopFreeItems, IsCheater, InventoryItems);
    HARTHOLD_FIELDS(fields, ActiveIapsModel, OwnerPlayerID, DeviceID, EggSaveData,
                    UnlockedVisitorSkins, AdsBonuses, EnablePush, TripleRewardsModels,
                    PiggyBankModel, CollectiblesModel, PrestigeLevel, LandmarkModels, TLEModels,
                    SpecialCards, SubscriptionModel, SpinWheelModel, WeeklyOfferModel,
                    SupervisorAssignations, UnlockMergeInventorySlots,
                    UserSpeechBubbleInteractions);
    HARTHOLD_FIELDS(fields, UserKeyValueProperty, EventLeaderboards, IsCrossPromoPassed,
                    ABTestGroups);
    // Named by hand because the key is not the member's name; it keeps its place between the two
    // lists.
    fields("GPD", GamePassDatas);
    HARTHOLD_FIELDS(fields, GameDayMinutes, GemPurchases, GemChangesNotSent, StorePurchasesGranted,
                    GemEarns, GemLedgerWrites, GemLedgerShown, ClaimsMark, ClaimCounts, GemMovesOut,
                    PrestigeRankPaid, PrestigeRankOwed, ChestPurchasesToCount, Writes);
}

// Locations with 5, 3 and 0 stars give 8, and no locations give 0. Every entry must hold a
// location, as null is not checked.
int PlayerProgressData::StarsOfAllLocations() const {
    return ToInt(Locations.Entries().Sum(
        [](const auto& location) { return static_cast<double>(location.Value->Stars); }));
}

} // namespace Source
