// The one place where analytics events are built. An operation joins its arguments with the state
// of the game and reports to the publisher's kit, to the analytics bridge (`SendEvent`), or to
// both. Receivers rely on every name here, the misspelt ones too.
#pragma once

#include "cards/model/card_type.h"
#include "engine/platform/kits/ad_mediation.h"
#include "engine/platform/kits/kit_call.h"
#include "engine/platform/kits/store_product.h"
#include "features/model/ads_bonus_type.h"
#include "features/model/game_pass_type.h"
#include "services/model/ads_placements_setting.h"
#include "services/model/analytics_event_data.h"
#include "state/model/currency_type.h"
#include "state/model/token_type.h"
#include "ui/model/popup_type.h"

namespace Source {

class EventGoalStateViewOrigin;
class MergeRewardArray;

class AnalyticsUtils;
struct IAPItemInfo;
class MergeRewardArray;
struct RewardArray;
class RewardDataEntity;
struct CardRewardData;
struct EventCollectibleChallengeRewardClaim;
struct EventUseInventoryItem;
struct QuestBookData;
struct QuestTaskData;
struct SessionEvent;

// The kinds, sub-types and amounts of a bundle's rewards, each as "[a,b]".
struct RewardLists {
    std::string Types;
    std::string SubTypes;
    std::string Amounts;
};

class AnalyticsEvents {
public:
    using TextParameters = Map<std::string, std::string>;

    explicit AnalyticsEvents(Shared<AnalyticsUtils> utils);

    // The super properties: the state of the game that follows an event's own parameters.
    AnalyticsParameters GetSP() const;
    // A JSON object of texts, on one line.
    static std::string BuildParameters(const TextParameters& parameters);
    int GetSoftCurrency() const;
    std::string GetUniqueLocID() const;
    static RewardLists ConvertRewardArrayToString(const RewardArray& rewardArray);
    static RewardLists ConvertMergeRewardArrayToString(const MergeRewardArray& rewardArray);

    // Sessions and the tutorial.
    void SessionStart();
    void SessionEnd(const SessionEvent& sender);
    void Tutorial(const std::string& module, int step);
    void CompleteTutorial();

    // Locations, buildings, quests and offline income. Those without a body are not reported.
    void LocationOpen();
    void LocationClose();
    void LocationPassed();
    void LocationStarObtain(int stars, int globalStars);
    void Build(const std::string& buildingID, CurrencyType currencyType, float cost);
    void Upgrade(const std::string& /*buildingId*/, const std::string& /*upgradeId*/,
                 const std::string& /*source*/) {}
    void QuestBookObtain(const QuestBookData& questBook);
    void QuestBookOpen(const QuestBookData&) {}
    void QuestBookClaim(const QuestBookData& questBook);
    void QuestRedirect(const QuestBookData&, const QuestTaskData&) {}
    void QuestClaim(const QuestBookData& questBook, const QuestTaskData& quest);
    void CollectOfflineIncome(const std::string& type, float currentReceivedIncome);

    // Currencies.
    void CurrencyChange(const std::string& eventName, CurrencyType currencyType, int currencyDiff,
                        int total, const std::string& source);
    void PurchaseForHard(const std::string& itemId, float amount);
    void NECPurchase(const std::string& eOpenFrom, const std::string& source, int sc,
                     float hcPercentage);

    // Advertisements and tracking consent.
    void RVImpression(const AdsPlacementsSetting& placement);
    void OnRVRequested(const AdsPlacementsSetting&) {}
    void OnRVWatched(const AdsPlacementsSetting& placement);
    void RVCanceled(const AdsPlacementsSetting& placement);
    void TrackRvEvent(const AdsPlacementsSetting& placement, const std::string& eventName);
    void OnRVMinimized(AdsOfferType type);
    void OnRVFailed(const std::string& typePlace, int errorCode, const std::string& networkName);
    void AdsProgression_LevelUp(AdsBonusType type, int level);
    void ShowInterstitial(const std::string& trigger);
    // `count` is the player's total of watched videos.
    void SendRVCounter(int count);
    void SendRV3InRd0();
    void SendRV5InRd0();
    void SendRV10();
    void SendRV20();
    void TrackAdRevenue(const AdInfo& adInfo, const std::string& adsPlacementsSetting);
    void TrackAdRevenue2(const std::optional<AdInfo>& adInfo,
                         const std::string& currentPlacementId);
    void IDFA_Game(int type, bool result);
    void IDFA_Native(int type, bool result);

    // The shop.
    void PurchaseSuccess(const IAPItemInfo& item, const std::string& purchaseToken,
                         const Product& product);
    void PurchaseFailed(const Product& product);
    void IAPAccept(const Product& product, PopupType lastOpenPopup);
    void IAPView(const IAPItemInfo& product, PopupType lastOpenPopup);
    void ShopOpen(PopupType shopType);
    void ShopTabView(PopupType shopType, const std::string& tabType);
    void ShopClose(PopupType shopType);
    void OpenCrossPromoWindow(const std::string& crossPromoId);
    void AcceptCrossPromo(const std::string& crossPromoId);

    // Cards and the features of progression.
    void UseInventoryItem(const EventUseInventoryItem& sender);
    void LandmarkFinalUpgrade(const std::string& id);
    void PetChestOpen(RarityType rarity, bool isPaid);
    void CardOrdering(const std::string& cardId, TokenType tokenType, int price, float amount);
    void StampCardCollect(const CardRewardData& reward);
    void RateUsOpenClose(int result);
    void TripleRewardCardTrigger(const std::string& cardID);
    void TripleRewardCardClaim(const std::string& cardID, const std::string& partId,
                               const RewardArray& rewardArray);
    void PiggyBankAvailable(int purchaseAvailableCount);
    void PiggyBankPurchased(const std::string& source, float amount, int purchaseAvailableCount);
    void PrestigeRankUp(int prestigeLevel);
    void Login(const std::string& source, const RewardArray& rewardArray);
    void SpinWheel(const std::string& spinType, const RewardDataEntity& rewardDataEntity);
    void GamePassClaim(GamePassType pass, int requirement, bool isPaid);
    void SendOldUserEvent();
    // `itemsLeft` is not sent.
    void CollectionRewardClaim(const EventCollectibleChallengeRewardClaim& claim,
                               const List<int>& itemsLeft);
    // The reward lists as "[a,b]" texts; the step, the number of milestones and the points are
    // those of the merge event, or 0 without one.
    void MergeOrderComplete(int orderId, const MergeRewardArray& rewardArray,
                            const EventGoalStateViewOrigin* origin);

    // Live events.
    void EventAvailable(int numberOfWeek, const std::string& eventId, int startStep, int maxStep);
    void EventStart(int numberOfWeek, const std::string& eventId, int step, int maxStep,
                    const std::string& source);
    void EventTierUpdate(const std::string& eventId, int step, int maxStep, int numberOfWeek,
                         int points, const std::string& source);
    void EventComplete(const std::string& eventId, int step, int maxStep, int numberOfWeek,
                       int points, const RewardArray& rewardArray, const std::string& source);

    Signal<AnalyticsEventData> SendEvent;

private:
    struct Milestone {
        std::string EventId;
        int Step, MaxStep, Week, Points;
        std::string Source;
    };

    // To the bridge, followed by the super properties.
    void Send(const std::string& title, AnalyticsParameters parameters = {});
    // To the kit, after the soft currency and the unique location id.
    void Track(const std::string& name, const TextParameters& parameters) const;
    // The same, with the location's progress as the last parameter.
    void TrackWithProgress(const std::string& name, TextParameters parameters) const;
    static TextParameters WithProgress(TextParameters parameters);
    // To both, with the same parameters.
    void ReportTexts(const std::string& name, const TextParameters& parameters);
    // To both, with the ids followed by the reward.
    void ReportReward(const std::string& name, const TextParameters& ids,
                      const RewardDataEntity& reward);
    void ReportMilestone(const std::string& name, const Milestone& at,
                         const TextParameters& rewards);
    void ReportSession(const std::string& name);
    TextParameters LocationParameters() const;
    std::string QuestBookTag(const QuestBookData& questBook) const;
    void SendVideoEvent(const std::string& title, const std::string& id, AdsOfferType offer);
    void SendAdRevenue(const std::string& title, const AdInfo& adInfo, const std::string& source);
    void SendConsent(const std::string& title, int type, bool result);

    Shared<AnalyticsUtils> _utils;
    std::string _version;
};

} // namespace Source
