// The triple reward card: offered once, when the stars of all inns reach a total that the balance
// names. Its parts are opened by a video (free parts) or a purchase (paid parts), and it runs for a
// number of real seconds, also while the game is closed.
#pragma once

#include "core/services/service.h"

namespace Source {

class AdsService;
class GameTimeService;
class InventoryService;
class PopupQueueService;
class ProgressSurfingService;
class TripleRewardsCardViewOrigin;
struct EventOpenTripleRewardsCard;
struct EventTripleRewardsCardUseAction;
struct TripleRewardsCardEconomy;
struct TripleRewardsModel;

namespace Shop::Events {
struct EventIapUnlockPartTripleRewardCard;
}

// The HUD's countdown button of the first running card opens it through
// `EventOpenTripleRewardsCard`.
class TripleRewardsCardService : public Service {
public:
    void Init() override;

    void CheckNewOffers();
    void CalculateTime();
    void UseOffer(const std::string& cardId, const std::string& partID);
    // True when the card was not in the collection yet.
    bool TryUnlockSpecialCard(const std::string& id);

private:
    void OnEventProgressLoaded();
    void OnEventOpenTripleRewardsCard(const EventOpenTripleRewardsCard& e);
    void OnEventTripleRewardsCardUseAction(const EventTripleRewardsCardUseAction& e);
    void
    OnEventUnlockPartTripleRewardCard(const Shop::Events::EventIapUnlockPartTripleRewardCard& e);

    Shared<TripleRewardsModel> ModelOf(const std::string& id) const;
    Shared<TripleRewardsCardEconomy> EconomyOf(const std::string& id) const;
    Shared<TripleRewardsCardViewOrigin> ViewOriginOf(const std::string& id) const;

    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<AdsService> _adsService;
    Handle<InventoryService> _inventoryService;
    Handle<PopupQueueService> _popupQueueService;
    Handle<GameTimeService> _gameTimeService;
    List<Shared<TripleRewardsCardEconomy>> _ecoLockup;
    bool _isNeedShowPopup = false;
    // Unix seconds of the timer's previous pass.
    int _lastCalculatedTime = 0;
    // Cards offered since the last timer pass, with the Unix second of their offering.
    Map<std::string, int> _offeredAt;
};

} // namespace Source
