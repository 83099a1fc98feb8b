// The events of cards, the features of progression and live events.
#include "cards/model/collectible_events.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"
#include "merge/model/merge_reward_entity.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_formats.h"
#include "services/analytics/reward_parameters.h"
#include "services/kit/fennow_kit.h"
#include "state/model/balance/global_records.h"
#include "state/model/rewards/reward_array.h"

namespace Source {

// Gives both receivers the same texts: TrackWithProgress takes them as they are, and Send takes
// them joined onto an empty AnalyticsParameters. This suits events whose values may all travel as
// text. CardOrdering and StampCardCollect build two separate lists instead, because there Send is
// given numbers.
void AnalyticsEvents::ReportTexts(const std::string& name, const TextParameters& parameters) {
    TrackWithProgress(name, parameters);
    Send(name, Joined(AnalyticsParameters(), parameters));
}

// TrackEvent takes a bare list without keys, so the order of balance, amount, GetUniqueLocID and
// packed text is part of the event's format, and swapping two entries changes what each position
// means. Send gets keyed values instead, with the amount as a float and without what WithProgress
// adds to the text.
void AnalyticsEvents::UseInventoryItem(const EventUseInventoryItem& sender) {
    // The item is described by its first reward alone, however many it holds.
    const Shared<RewardDataEntity> reward = sender.Item->FirstReward();
    const std::string type = NameOf(reward->GetRewardType());
    const std::string subType = reward->GetRewardSubType();
    const std::string text = BuildParameters(WithProgress({{"Type", type}, {"SubType", subType}}));
    FennowKit().TrackEvent("ItemUse", {GetSoftCurrency(), sender.Amount, GetUniqueLocID(), text});
    Send("ItemUse",
         {{"Type", type}, {"SubType", subType}, {"Amount", static_cast<float>(sender.Amount)}});
}

void AnalyticsEvents::LandmarkFinalUpgrade(const std::string& id) {
    FennowKit().TrackEvent("LandmarkFinalUpgrade", {GetSoftCurrency(), GetUniqueLocID(), id});
    Send("LandmarkFinalUpgrade", {{"ID", id}});
}

namespace {

// Weeks begin on Sunday, and the first is the one that holds the first of January.
int WeekOfYear(DateTime date) {
    // The weekday of the first of January, counted from Sunday as 0, shifts the days so that a new
    // week starts on each Sunday. If the year begins on a Wednesday (3), the 4th gives (3 + 3) / 7
    // + 1 = 1 and Sunday the 5th gives (4 + 3) / 7 + 1 = 2. The result runs from 1 to 54; a leap
    // year that begins on a Saturday reaches 54 on its last day.
    const auto firstDay = static_cast<int>(DateTime(date.Year(), 1, 1).DayOfWeek());
    return (date.DayOfYear() - 1 + firstDay) / 7 + 1;
}

} // namespace

// Whatever standard exception is thrown while the parameters are built or sent ends in the catch
// below, so a failed report does not disturb the claim itself. The list of items left is accepted
// but not reported.
void AnalyticsEvents::CollectionRewardClaim(const EventCollectibleChallengeRewardClaim& claim,
                                            const List<int>& /*itemsLeft*/) {
    // Only the bridge hears of it, in numbers where they are numbers.
    try {
        const Shared<RewardDataEntity> first = claim.Reward->FirstOrNone();
        // Thrown for the catch of this same method: an empty reward array leads to a log entry and
        // no event, and the dereference below is never reached.
        if (!first) throw Error("the claim holds no reward");
        // The challenge's level goes out as the step. The week comes from DateTime::Now, whereas
        // the session code in AnalyticsService works with UtcNow.
        Send("CollectionRewardClaim",
             Joined(AnalyticsParameters{{"ID", claim.ChallengeId}},
                    RewardParameters::ForBridge(*first),
                    AnalyticsParameters{{"Step", claim.Level},
                                        {"WeekNumber", WeekOfYear(DateTime::Now())}}));
    } catch (const std::exception&) {
        Log::Error("Error during track claim collectibles");
    }
}

void AnalyticsEvents::PetChestOpen(RarityType rarity, bool isPaid) {
    ReportTexts("PetChestOpen", {{"ID", NameOf(rarity)}, {"Source", isPaid ? "Paid" : "Free"}});
}

// The price travels under "Amount" and the amount of tokens under "Count"; keep this in mind when
// matching the parameters with the event's fields.
void AnalyticsEvents::CardOrdering(const std::string& cardId, TokenType tokenType, int price,
                                   float amount) {
    const TextParameters card{
        {"ID", cardId}, {"Type", NameOf(RewardType::Token)}, {"SubType", NameOf(tokenType)}};
    // The same two values are prepared twice. The texts keep a fractional count, so 2.5 becomes
    // "2.5", while the numbers for Send pass it through ToInt and carry a whole number.
    const TextParameters texts{{"Amount", ToText(price)},
                               {"Count", AnalyticsFormats::Amount(amount)}};
    const AnalyticsParameters numbers{{"Amount", static_cast<float>(price)},
                                      {"Count", ToInt(amount)}};
    TrackWithProgress("CardOrdering", Joined(card, texts));
    Send("CardOrdering", Joined(AnalyticsParameters(), card, numbers));
}

// The day of the card is reported as the step, as text to one receiver and as a number to the
// other. Both describe only the first reward of the array.
void AnalyticsEvents::StampCardCollect(const CardRewardData& reward) {
    const Shared<RewardDataEntity> first = reward.RewardArray->FirstOrNone();
    TrackWithProgress("StampCardCollected", {{"Type", NameOf(first->GetRewardType())},
                                             {"SubType", first->GetRewardSubType()},
                                             {"Step", ToText(reward.Day)},
                                             {"Amount", ToText(first->Amount())}});
    Send("StampCardCollected",
         Joined(AnalyticsParameters{{"Step", reward.Day}}, RewardParameters::ForBridge(*first)));
}

// Despite the name, the one event reported is "RateUsClose"; the result is the second positional
// value for the kit and "Step" for Send.
void AnalyticsEvents::RateUsOpenClose(int result) {
    FennowKit().TrackEvent("RateUsClose", {GetSoftCurrency(), result, GetUniqueLocID()});
    Send("RateUsClose", {{"Step", result}});
}

void AnalyticsEvents::TripleRewardCardTrigger(const std::string& cardID) {
    Send("TripleRewardCardAvailable", {{"ID", cardID}});
}

// Goes through ReportTexts, so both receivers get the rewards as the texts made by AsLists from
// the whole array, unlike Login, which describes just the first reward.
void AnalyticsEvents::TripleRewardCardClaim(const std::string& cardID, const std::string& partId,
                                            const RewardArray& rewardArray) {
    const TextParameters ids{{"ID", cardID}, {"SubID", partId}};
    ReportTexts("TripleRewardCardClaim", Joined(ids, RewardParameters::AsLists(rewardArray)));
}

void AnalyticsEvents::PiggyBankAvailable(int purchaseAvailableCount) {
    Send("PiggyAvailable", {{"Count", ToText(purchaseAvailableCount)}});
}

// The two calls differ in form, not in content: TrackWithProgress needs texts, so the type is
// named and the amount formatted, while Send takes the enum value and the float. The count is text
// in both, as it is in PiggyBankAvailable.
void AnalyticsEvents::PiggyBankPurchased(const std::string& source, float amount,
                                         int purchaseAvailableCount) {
    const std::string count = ToText(purchaseAvailableCount);
    TrackWithProgress("PiggyPurchased", {{"Source", source},
                                         {"Type", NameOf(RewardType::SoftCurrency)},
                                         {"SubType", ""},
                                         {"Amount", AnalyticsFormats::Amount(amount)},
                                         {"Count", count}});
    Send("PiggyPurchased", {{"Source", source},
                            {"Type", RewardType::SoftCurrency},
                            {"SubType", ""},
                            {"Amount", amount},
                            {"Count", count}});
}

void AnalyticsEvents::PrestigeRankUp(int prestigeLevel) {
    FennowKit().TrackEvent("PrestigeRankUp", {GetSoftCurrency(), prestigeLevel});
    Send("PrestigeRankUp", {{"Amount", static_cast<float>(prestigeLevel)}});
}

// Reported through Send alone, with the first reward of the array standing for the whole login
// reward.
void AnalyticsEvents::Login(const std::string& source, const RewardArray& rewardArray) {
    Send("Login", Joined(AnalyticsParameters{{"Source", source}},
                         RewardParameters::ForBridge(*rewardArray.FirstOrNone())));
}

void AnalyticsEvents::SpinWheel(const std::string& spinType,
                                const RewardDataEntity& rewardDataEntity) {
    ReportReward("SpinWheel", {{"ID", spinType}}, rewardDataEntity);
}

// The requirement is sent as "Source" and the paid flag as "Type", in the text form of a bool.
// PetChestOpen treats its flag differently: there it becomes "Paid" or "Free" under "Source".
void AnalyticsEvents::GamePassClaim(GamePassType pass, int requirement, bool isPaid) {
    Guarded([&] {
        ReportTexts(
            "GamePassClaim",
            {{"ID", NameOf(pass)}, {"Source", ToText(requirement)}, {"Type", ToText(isPaid)}});
    });
}

void AnalyticsEvents::SendOldUserEvent() {
    Guarded([this] { Send("OldUserEvent"); });
}

// Reports all rewards of an order as parallel lists, together with the state of the event that the
// order counts towards. The origin may be null; the step, the last step and the points are then
// all 0.
void AnalyticsEvents::MergeOrderComplete(int orderId, const MergeRewardArray& rewardArray,
                                         const EventGoalStateViewOrigin* origin) {
    List<std::string> types, subTypes, amounts;
    // Each pass adds one entry to all three lists, so the same position in types, subtypes and
    // amounts belongs to the same reward. Skipping an entry in one list would shift the rest.
    for (const auto& entity : rewardArray.GetArray()) {
        types.Add(NameOf(entity->RewardType()));
        subTypes.Add(entity->GetRewardSubType());
        amounts.Add(ToText(entity->Amount));
    }
    // Amounts of 5 and 10 become "[5,10]", and an order without rewards gives "[]".
    const auto list = [](const List<std::string>& items) { return "[" + Join(items, ",") + "]"; };
    // There may be an origin without a current milestone. The step is then 0, while the last step
    // and the points still come from the origin.
    const auto& milestone = origin ? origin->CurrentMilestone.Value() : nullptr;
    const int step = milestone ? milestone->MilestoneId : 0;
    const int maxStep = origin ? origin->Milestones.Value().Count() : 0;
    const int points = origin ? origin->CurrentEventPoints.Value() : 0;
    const TextParameters texts{{"Type", list(types)},        {"SubType", list(subTypes)},
                               {"Amount", list(amounts)},    {"Step", ToText(step)},
                               {"MaxStep", ToText(maxStep)}, {"Points", ToText(points)}};
    // The kit gets the order's number as text and everything else packed into one string, here
    // without WithProgress. Send below gets the order, step, last step and points as numbers, and
    // the lists as the same texts.
    FennowKit().TrackEvent("MergeOrderComplete", {ToText(orderId), BuildParameters(texts)});
    Send("MergeOrderComplete", {{"ID", orderId},
                                {"Type", list(types)},
                                {"SubType", list(subTypes)},
                                {"Amount", list(amounts)},
                                {"Step", step},
                                {"MaxStep", maxStep},
                                {"Points", points}});
}

void AnalyticsEvents::EventAvailable(int numberOfWeek, const std::string& eventId, int startStep,
                                     int maxStep) {
    // Here the identifier comes last in the positional list, but in EventStart and ReportMilestone
    // it follows the week directly. Each event has its own order.
    FennowKit().TrackEvent("EventAvailable", {numberOfWeek, startStep, maxStep, eventId});
    Send(
        "EventAvailable",
        {{"WeekNumber", numberOfWeek}, {"ID", eventId}, {"Step", startStep}, {"MaxStep", maxStep}});
}

void AnalyticsEvents::EventStart(int numberOfWeek, const std::string& eventId, int step,
                                 int maxStep, const std::string& source) {
    const TextParameters texts{
        {"Source", source}, {"Step", ToText(step)}, {"MaxStep", ToText(maxStep)}};
    FennowKit().TrackEvent("EventStart", {numberOfWeek, eventId, BuildParameters(texts)});
    Send("EventStart", {{"WeekNumber", numberOfWeek},
                        {"Step", step},
                        {"MaxStep", maxStep},
                        {"ID", eventId},
                        {"Source", source}});
}

// A tier update is a milestone without rewards, so the empty list leaves the reward keys out of
// both reports. The braces fill Milestone by position, and four of its values are plain integers:
// a swapped pair would still compile.
void AnalyticsEvents::EventTierUpdate(const std::string& eventId, int step, int maxStep,
                                      int numberOfWeek, int points, const std::string& source) {
    ReportMilestone("EventTierUpdate", {eventId, step, maxStep, numberOfWeek, points, source}, {});
}

void AnalyticsEvents::EventComplete(const std::string& eventId, int step, int maxStep,
                                    int numberOfWeek, int points, const RewardArray& rewardArray,
                                    const std::string& source) {
    // Differs from a tier update only in the event's name and in the reward lists, which AsLists
    // builds from the whole array.
    ReportMilestone("EventComplete", {eventId, step, maxStep, numberOfWeek, points, source},
                    RewardParameters::AsLists(rewardArray));
}

// Common path of EventTierUpdate and EventComplete, which keeps the two events alike in shape. The
// week and the identifier are positional values for the kit; the rest is packed into one text with
// the rewards in front.
void AnalyticsEvents::ReportMilestone(const std::string& name, const Milestone& at,
                                      const TextParameters& rewards) {
    const TextParameters texts{{"Source", at.Source},
                               {"Step", ToText(at.Step)},
                               {"MaxStep", ToText(at.MaxStep)},
                               {"Points", ToText(at.Points)}};
    FennowKit().TrackEvent(name, {at.Week, at.EventId, BuildParameters(Joined(rewards, texts))});
    // Send receives the week and the identifier as keyed values, and the step, last step and
    // points as numbers. The rewards and the source stay texts and are joined on behind.
    const AnalyticsParameters numbers{{"Step", at.Step},
                                      {"MaxStep", at.MaxStep},
                                      {"WeekNumber", at.Week},
                                      {"ID", at.EventId},
                                      {"Points", at.Points}};
    Send(name, Joined(numbers, rewards, TextParameters{{"Source", at.Source}}));
}

} // namespace Source
