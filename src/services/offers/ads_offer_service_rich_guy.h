// The rich visitor's donation: once he has reached his place he gives coins for one video. The
// amount follows the inn's star progress, a running VIP campaign and the player's cards.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestRichGuyOffer;

class AdsOfferService_RichGuy : public Service {
public:
    void Init() override;

    bool CanOffer() const { return _canOffer; }
    float CurrentAdsReward() const { return _currentAdsReward; }

    // The donation for a star progress from 0 to 1, before it is rounded to tens.
    struct Parameters {
        float A = 0, B = 0, C = 0, H = 0, X = 0;
    };
    static float Donation(const Parameters& parameters, float starProgress, bool isVipCampaignOn,
                          float cardBonus);

private:
    void SetCanOffer(bool canOffer);
    void SetCurrentAdsReward(float reward);
    void CalculateAdsReward();
    void ReadConstants();
    void OnRequest(const EventRequestRichGuyOffer& e);
    void UseOffer();
    static void FailVideoCallback();

    bool _canOffer = false;
    float _currentAdsReward = 0;
    float _vipPatronParamA = 0, _vipPatronParamB = 0, _vipPatronParamC = 0;
    float _vipPatronHartholdBase = 0, _vipPatronParamX2Ads = 0;
};

} // namespace Source
