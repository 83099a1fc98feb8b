// The root of the player's save. A reset, prestige or a cloud copy replaces it, so fetch it from
// `ProgressStorageService` each time. The keys and their order are the file's format.
#pragma once

#include "cards/model/card_save_records.h"
#include "features/model/inventory_item.h"
#include "online/model/ab_test_groups_model.h"
#include "online/model/coins_transaction.h"
#include "shop/model/shop_save_records.h"
#include "state/model/manager_offer_type.h"
#include "state/model/save/location_model.h"

namespace Source {

// The paid managers as older versions kept them; the installation data has the current list.
struct SpecialOffersModel {
    void Describe(Fields& fields);

    bool DoubleProfit = false;
    bool ExtendedOfflineProfit = false;
    bool AdsOff = false;
    List<ManagerOfferType> Managers;
};

// A purchase for gems that the progress holds the goods of, written before its gems were taken.
// It lives only from that write until the charge; one found at a start is charged then, under the
// same id, which the gems ledger and the backend take once.
struct GemPurchaseRecord {
    void Describe(Fields& fields);

    // The gems ledger's id of the charge.
    std::string Id;
    int Gems = 0;
    // What the charge tells the ledger was bought.
    std::string Source;
    // The gems ledger's account of a record that came with a cloud copy: the one whose copy it
    // was, where the device that made the change sends it, and where the backend knows its id.
    // Empty for a record made here.
    std::string Account;
    // The backend user of the account that the change was made for, as the gems ledger knew it
    // when the record was made; 0 when not known, and in the saves of older versions. A link may
    // hand over another user by the time a copy that holds the record is taken: sent there, it
    // would count on a user that never had it.
    std::int64_t UserId = 0;
    // Goods that another file keeps, given once the purchase is charged rather than with the rest,
    // so that no file holds them while the progress lacks the purchase: "Manager:<its type>". A
    // charge after a kill gives them again, so each is one that giving twice gives once.
    List<std::string> Owed;
};

struct PlayerProgressData {
    // Keys of `ActionEventUnixTime` that every save has.
    static constexpr const char* RegistrationDayKey = "RegistrationDay";
    static constexpr const char* LastLoginDayKey = "LastLoginDay";

    void Describe(Fields& fields);
    // Event locations included.
    int StarsOfAllLocations() const;

    int GameDayHours = 12;
    // The minute within that hour; older saves lack it and start at the hour.
    int GameDayMinutes = 0;
    // The last second that the game ran. Saves of older versions hold it as a 32-bit number, which
    // reads as well.
    std::int64_t UnixTime = 0;
    float HardCurrency = 0;
    Map<std::string, Shared<LocationModel>> Locations;
    std::optional<std::string> ActiveLocation;
    Shared<QuestLogModel> QuestLog = Make<QuestLogModel>();
    float VipCampaignLeftTime = 0;
    Shared<SpecialOffersModel> SpecialOffers = Make<SpecialOffersModel>();
    Map<std::string, std::int64_t> ActionEventUnixTime;
    Map<CardType, Shared<PetModel>> Pets;
    List<std::string> CompletedTutorModules;
    std::optional<std::string> UserID;
    int SaveVersion = 0;
    // Hits, by location id.
    Map<std::string, int> PinataData;
    int LastStampCard = 0;
    std::optional<std::string> LastAppVersion;
    Map<std::string, Shared<ExtraCoinsLocationData>> ExtraCoins;
    Map<std::string, RewardItemState> ShopFreeItems;
    bool IsCheater = false;
    List<Shared<InventoryItem>> InventoryItems;
    List<Shared<ActiveIapModel>> ActiveIapsModel;
    std::optional<std::string> OwnerPlayerID;
    std::optional<std::string> DeviceID;
    Shared<Source::EggSaveData> EggSaveData = Make<Source::EggSaveData>();
    // Skins of older versions, until the card service has turned them into shards.
    List<GuestCharacterSkinType> UnlockedVisitorSkins;
    Map<AdsBonusType, Shared<AdsBonusModel>> AdsBonuses;
    bool EnablePush = false;
    List<Shared<TripleRewardsModel>> TripleRewardsModels;
    Shared<Source::PiggyBankModel> PiggyBankModel = Make<Source::PiggyBankModel>();
    Shared<Source::CollectiblesModel> CollectiblesModel;
    int PrestigeLevel = 0;
    // The rank whose reward this progress holds, written with the reward: the statistics' mark
    // that a reward is owed lies in another file. Older saves have none; their mark tells.
    std::optional<int> PrestigeRankPaid;
    // The rank whose reward is owed, written with the rank itself, so that a game ended before the
    // statistics' mark reached the disk still pays it.
    std::optional<int> PrestigeRankOwed;
    // Pet chests bought for gems, by an id of each, with the installation's key of their rarity:
    // written with the purchase and kept until the installation's count of them is on disk too.
    Map<std::string, std::string> ChestPurchasesToCount;
    Map<std::string, Shared<LandmarkModel>> LandmarkModels;
    Map<std::string, Shared<TLEModel>> TLEModels;
    List<std::string> SpecialCards;
    // As older versions kept them; the installation data has the current ones.
    Map<std::string, Shared<Source::SubscriptionModel>> SubscriptionModel;
    Shared<Source::SpinWheelModel> SpinWheelModel = Make<Source::SpinWheelModel>();
    Map<std::string, Shared<Source::WeeklyOfferModel>> WeeklyOfferModel;
    List<Shared<SupervisorAssignation>> SupervisorAssignations;
    int UnlockMergeInventorySlots = 0;
    int UserSpeechBubbleInteractions = 0;
    Map<std::string, std::string> UserKeyValueProperty;
    List<Shared<WizardryEvent::EventLeaderboardModel>> EventLeaderboards;
    bool IsCrossPromoPassed = false;
    Shared<ABTestGroupsModel> ABTestGroups = Make<ABTestGroupsModel>();
    List<Shared<GamePassData>> GamePassDatas;
    List<GemPurchaseRecord> GemPurchases;
    // The earns of gems that this progress holds and the gems ledger may not have yet, in the same
    // form, the gems earned: each is written with what earned it, and goes once the ledger has
    // it. One found at a start is handed to the ledger then, under its id, which the ledger and
    // the backend take once. Older saves have none.
    List<GemPurchaseRecord> GemEarns;
    // The store's transactions whose rewards this progress holds, the latest last: the store
    // delivers a purchase again until the game confirms it, and one found here is not granted
    // twice.
    List<std::string> StorePurchasesGranted;
    // A copy of the gems ledger's changes not yet answered by the backend, which its file keeps
    // first: should that file and its copy both be lost, they are taken from here.
    List<BackendApi::CoinsTransaction> GemChangesNotSent;
    // How many times the gems ledger had written its file when it last told the progress: a
    // ledger's file with fewer writes is older than this progress.
    std::int64_t GemLedgerWrites = 0;
    // The account whose balance the gems ledger had last taken as the gems shown, when it last
    // told the progress: the progress's gems are that account's. Empty while the gems shown may be
    // another account's (from the change of the account shown until the ledger's next write), in
    // a copy from the cloud, and in older saves.
    std::string GemLedgerShown;
    // A copy of the gems ledger's moves of logins given up that a link may still undo, which its
    // file keeps first (see `BackendApi::MovedOut`): should that file be lost, or put back older
    // than this progress, they are taken from here. Older saves have none.
    List<BackendApi::MovedOut> GemMovesOut;
    // The mark of this progress, made as it begins, and how many times it has made each claim of
    // gems that it offers again once an earlier copy of it is put back: the gems of such a claim
    // take their ids from both (see `GrantCountedClaim`). Older saves have neither.
    std::string ClaimsMark;
    Map<std::string, int> ClaimCounts;
    // How many times the save had been written in this data folder when this record was: the save
    // and its copy are read by it, the one written later first. Older saves have 0.
    std::int64_t Writes = 0;
};

} // namespace Source
