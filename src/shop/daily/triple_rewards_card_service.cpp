/*
 * Runs the timed offers of triple reward cards. Reaching a card's star total stores a model in the
 * progress; the pass made each real second gives it a view origin, counts its time down and takes
 * the origin away when the time is over. A part is opened by a rewarded video or a store purchase,
 * and the unlock event then records the step and grants the rewards. Models are the saved truth
 * and view origins a copy for display, so a change to the open steps has to be made in both.
 */
#include "shop/daily/triple_rewards_card_service.h"

#include "core/services/get.h"
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/time/unix_time.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/offer_reward_events.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_queue_service.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

constexpr int WindowPriority = 4;

} // namespace

void TripleRewardsCardService::Init() {
    Service::Init();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _adsService = Get::Service<AdsService>();
    _inventoryService = Get::Service<InventoryService>();
    _popupQueueService = Get::Service<PopupQueueService>();
    _gameTimeService = Get::Service<GameTimeService>();
    Subscribe<EventProgressLoaded>(&TripleRewardsCardService::OnEventProgressLoaded);
    Subscribe<EventLocationStarsChanged>(&TripleRewardsCardService::CheckNewOffers);
    SubscribeOnView(&TripleRewardsCardService::OnEventOpenTripleRewardsCard);
    SubscribeOnView(&TripleRewardsCardService::OnEventTripleRewardsCardUseAction);
    Subscribe(&TripleRewardsCardService::OnEventUnlockPartTripleRewardCard);
    _lastCalculatedTime = ToUnixTime32(_progressSurfingService->Progress()->UnixTime);
}

void TripleRewardsCardService::OnEventProgressLoaded() {
    Signal<>& second = _gameTimeService->OnRealTimeSecond;
    // Loading can happen again, and a second handler would make the pass run twice a second.
    second.Remove(this, &TripleRewardsCardService::CalculateTime);
    second.Add(this, &TripleRewardsCardService::CalculateTime);
    // Filled before CheckNewOffers, which goes through this list. The offer times are cleared
    // before it as well, as it may add new ones.
    _ecoLockup = Get::GlobalEconomy().TripleRewardsCardEconomies;
    _offeredAt.Clear();
    CheckNewOffers();
    auto& origins = Get::ViewVars().TripleRewardsCardViewOrigins;
    // The origins mirror the models of the progress held before. The next CalculateTime builds
    // them again from the loaded models.
    origins.Edit().Clear();
    origins.ForceEvent();
}

// Finds cards whose time is over as well, since their models stay in the progress; null means that
// the card was never offered there.
Shared<TripleRewardsModel> TripleRewardsCardService::ModelOf(const std::string& id) const {
    return _progressSurfingService->Progress()->TripleRewardsModels.FirstOrDefault(
        [&](const auto& model) { return model->Id == id; });
}

// A purchase granted as the progress loads may come before this service has heard of the load.
Shared<TripleRewardsCardEconomy> TripleRewardsCardService::EconomyOf(const std::string& id) const {
    const List<Shared<TripleRewardsCardEconomy>>& cards =
        _ecoLockup.IsEmpty() ? Get::GlobalEconomy().TripleRewardsCardEconomies : _ecoLockup;
    return cards.FirstOrDefault([&](const auto& card) { return card->Id == id; });
}

Shared<TripleRewardsCardViewOrigin>
TripleRewardsCardService::ViewOriginOf(const std::string& id) const {
    return Get::ViewVars().TripleRewardsCardViewOrigins.Value().FirstOrDefault(
        [&](const auto& origin) { return origin->Id == id; });
}

// Only the exact total offers a card: a jump over it does not.
void TripleRewardsCardService::CheckNewOffers() {
    PlayerProgressData& progress = *_progressSurfingService->Progress();
    const int stars = progress.StarsOfAllLocations();
    for (const Shared<TripleRewardsCardEconomy>& card : _ecoLockup) {
        // Any stored model blocks the offer, even one that has run out, so a card is offered once
        // per progress.
        if (card->Stars != stars || ModelOf(card->Id)) continue;
        auto model = Make<TripleRewardsModel>();
        model->Id = card->Id;
        model->TimeLeftSecond = card->Time;
        progress.TripleRewardsModels.Add(model);
        _offeredAt.Set(card->Id, DateTimeUtils::GetCurrentTime());
        Get::Service<AnalyticsService>()->Events->TripleRewardCardTrigger(card->Id);
        // The window is not requested here, because the card has no view origin yet; CalculateTime
        // creates it and then asks for the window.
        _isNeedShowPopup = true;
    }
}

// The first pass after a load takes off all the time since the save was last active; a card
// offered since the last pass counts from its offering.
void TripleRewardsCardService::CalculateTime() {
    const int now = DateTimeUtils::GetCurrentTime();
    auto& origins = Get::ViewVars().TripleRewardsCardViewOrigins;
    // Goes over a copy of the list, so that listeners called from the loop can change the
    // progress's own list without disturbing it.
    for (const Shared<TripleRewardsModel>& model :
         List(_progressSurfingService->Progress()->TripleRewardsModels)) {
        // Below zero marks a card as over. Zero still passes, so that a fully opened card gets one
        // more pass to lose its origin.
        if (model->TimeLeftSecond < 0) continue;
        const Shared<TripleRewardsCardEconomy> card = EconomyOf(model->Id.value_or(""));
        // A card that the balance no longer lists cannot be shown; it waits as it is.
        if (!card) continue;

        bool isListChanged = false;
        Shared<TripleRewardsCardViewOrigin> origin = ViewOriginOf(model->Id.value_or(""));
        // Happens on the first pass after a load or an offer. Steps opened earlier are copied from
        // the model, so the picture starts with the right covers.
        if (!origin) {
            origin = Make<TripleRewardsCardViewOrigin>();
            origin->Id = model->Id.value_or("");
            origin->Parts = card->Parts;
            origin->OpenSteps.Edit() = model->OpenSteps;
            origins.Edit().Add(origin);
            isListChanged = true;
        }
        const int* offeredAt = _offeredAt.Find(model->Id.value_or(""));
        // Adds a negative difference. With 3600 seconds left, the last pass at 1000 and now at
        // 1010, the card drops by 10 to 3590; had it been offered at 1004, it would drop by 6 to
        // 3594.
        model->TimeLeftSecond += (offeredAt ? *offeredAt : _lastCalculatedTime) - now;
        _offeredAt.Remove(model->Id.value_or(""));
        origin->TimeLeft = model->TimeLeftSecond;
        if (model->TimeLeftSecond < 0) {
            origins.Edit().Remove(origin);
            isListChanged = true;
        }
        // The list event is for cards that come or go; the countdown itself travels through the
        // origin's TimeLeft.
        if (isListChanged) origins.ForceEvent();
        // The flag is cleared before the event goes out, so several cards offered between two
        // passes lead to one window request.
        if (std::exchange(_isNeedShowPopup, false))
            PublishOnView(EventOpenTripleRewardsCard{.Id = model->Id.value_or("")});
    }
    // Moved on after the loop, so that every card in a pass is measured from the same earlier
    // moment.
    _lastCalculatedTime = now;
}

void TripleRewardsCardService::OnEventTripleRewardsCardUseAction(
    const EventTripleRewardsCardUseAction& e) {
    const Shared<TripleRewardsModel> model = ModelOf(e.Id);
    const Shared<TripleRewardsCardEconomy> card =
        model ? EconomyOf(model->Id.value_or("")) : nullptr;
    // Ignores a card that is not in the progress or the balance, and a step that is already open,
    // so a repeated press starts no second video or purchase.
    if (!card || model->OpenSteps.Contains(e.Step)) return;
    const Shared<TripleRewardsCardPartEconomy> part =
        card->Parts.FirstOrDefault([&](const auto& other) { return other->PartID == e.Step; });
    if (!part) return;

    if (part->IsFree()) {
        // The video ends after this method has returned, so the callback keeps its own copies of
        // the ids, and the unlock handler looks the card and the part up again.
        const std::string cardId = card->Id;
        const std::string partId = part->PartID;
        _adsService->StartRewardedVideo(
            Get::Settings().Ads->Placements.TripleRewardCard,
            {this, [this, cardId, partId] { UseOffer(cardId, partId); }}, {}, {});
        return;
    }
    // The product's reward opens the part once the store has granted it.
    PublishOnView(EventRequestPurchaseIapItem{.ItemId = part->PartID});
    Log::Info("IAP");
}

// A watched video ends in the same unlock event that a paid part uses, so both are recorded and
// rewarded in one place.
void TripleRewardsCardService::UseOffer(const std::string& cardId, const std::string& partID) {
    Publish(Shop::Events::EventIapUnlockPartTripleRewardCard{.CardId = cardId, .PartId = partID});
}

void TripleRewardsCardService::OnEventUnlockPartTripleRewardCard(
    const Shop::Events::EventIapUnlockPartTripleRewardCard& e) {
    Shared<TripleRewardsModel> model = ModelOf(e.CardId);
    const Shared<TripleRewardsCardEconomy> card = EconomyOf(e.CardId);
    const Shared<TripleRewardsCardPartEconomy> part =
        card ? card->Parts.FirstOrDefault(
                   [&](const auto& other) { return other->PartID == e.PartId; })
             : nullptr;
    // Checked before anything is changed: without the part there are no rewards to give and no
    // step to record.
    if (!part) {
        return Log::Error("The triple reward card '" + e.CardId + "' has no part '" + e.PartId +
                          "'");
    }
    if (!model) {
        // Paid for, while the progress holds no offer of the card: a copy from another device, or
        // a new start, took the place of the one that offered it. The store is told that the part
        // was given, so it is given all the same, and the card is kept as one whose time is over,
        // which is not offered again.
        Log::Warning(Format("The triple reward card '{0}' is not on offer; its part '{1}' was paid "
                            "for and is given",
                            e.CardId, e.PartId));
        model = Make<TripleRewardsModel>();
        model->Id = card->Id;
        model->TimeLeftSecond = -1;
        _progressSurfingService->Progress()->TripleRewardsModels.Add(model);
    }

    // A part paid for twice pays twice, but counts once towards opening the card.
    if (!model->OpenSteps.Contains(e.PartId)) {
        model->OpenSteps.Add(e.PartId);
        // There may be no origin, for a card that is over or has not had its first pass. The model
        // already has the step then, and an origin built later copies it.
        if (const Shared<TripleRewardsCardViewOrigin> origin =
                ViewOriginOf(model->Id.value_or(""))) {
            origin->OpenSteps.Edit().Add(e.PartId);
            origin->OpenSteps.ForceEvent();
        }
    }
    for (const Shared<RewardDataEntity>& reward : part->Reward->GetArray())
        _inventoryService->AddItem(*reward, "TripleRewardsCard", true);
    Get::Service<AnalyticsService>()->Events->TripleRewardCardClaim(e.CardId, e.PartId,
                                                                    *part->Reward);

    // Counting is enough because a step is added once. With all 3 of 3 parts open the time becomes
    // 0, and as soon as a pass finds a later second it falls to -1 and the card leaves the view.
    if (model->OpenSteps.Count() == card->Parts.Count()) model->TimeLeftSecond = 0;
    // Free parts are not needed for the collection: with A free and B and C paid, opening B and C
    // is enough. A card made of free parts alone qualifies with its first opened part.
    model->IsAvailableInCollection = card->Parts.All([&](const auto& other) {
        return other->IsFree() || model->OpenSteps.Contains(other->PartID);
    });
    if (model->IsAvailableInCollection) TryUnlockSpecialCard(model->Id.value_or(""));
}

// Adds the card at most once and returns whether it was new, as this is asked again for each part
// unlocked after the card has qualified.
bool TripleRewardsCardService::TryUnlockSpecialCard(const std::string& id) {
    List<std::string>& cards = _progressSurfingService->Progress()->SpecialCards;
    if (cards.Contains(id)) return false;
    cards.Add(id);
    return true;
}

void TripleRewardsCardService::OnEventOpenTripleRewardsCard(const EventOpenTripleRewardsCard& e) {
    // The origin is looked up when the window is requested; it is null for a card that has none at
    // that moment.
    _popupQueueService->RequestPopupShow(
        PopupType::TripleRewardsCardWindow,
        TripleRewardsCardWindowArgs{.Id = e.Id, .ViewOrigin = ViewOriginOf(e.Id)}, {},
        WindowPriority);
}

} // namespace Source
