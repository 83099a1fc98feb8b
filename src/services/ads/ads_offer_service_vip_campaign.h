// A timed bonus on earnings that the player buys with videos, up to a ceiling; a new star adds a
// little for free. The time runs on the wall clock, also while the game is closed.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventProgressLoaded;

class AdsOfferService_VipCampaign : public Service {
public:
    static constexpr int StarRatingBonusTime = 300;

    void Init() override;

    float VipCampaignLeftTime() const { return _vipCampaignLeftTime; }
    bool CanOffer() const { return _canOffer; }
    bool IsActive() const { return _vipCampaignLeftTime > 0; }
    // Added to the earnings multiplier while the campaign runs.
    float CurrentExtraMultiplier() const;
    static int VipCampaignSecondsPerAds();

    // Adds time, up to the ceiling.
    void ApplyBonus(float seconds);
    // Never below nothing; the save and the HUD follow.
    void SetVipCampaignLeftTime(float seconds);

    Signal<float> OnVipCampaignLeftTime;

private:
    void SetCanOffer(bool canOffer);
    void OnProgressLoaded(const EventProgressLoaded& e);
    void OnRealTimeSecond();
    void CalculateTime();
    void CheckCanOffer();
    void OnRequest();
    void UseOffer();
    static void FailVideoCallback();

    float _vipCampaignLeftTime = 0;
    std::int64_t _lastCalculatedTime = 0;
    bool _canOffer = false;
};

} // namespace Source
