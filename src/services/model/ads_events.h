// Facts and requests about rewarded videos and the offers they pay for.
#pragma once

#include "core/events/event_base.h"
#include "services/model/ads_offer_type.h"

namespace Source {

struct AdsPlacementsSetting;

struct EventAdsStarted : EventBase {};

// A rewarded video was watched to its end.
struct EventRWWatched : EventBase {
    Shared<AdsPlacementsSetting> RWPlace;
};

struct EventRewardedVideoAdsResult : EventBase {
    Shared<AdsPlacementsSetting> Placement;
    bool Success = false;
    std::string Message;
};

struct EventAdsOfferUsed : EventBase {
    Source::AdsOfferType AdsOfferType{};
};

struct EventRequestRewardedVideoRefresh : EventBase {};

struct EventRequestShowAdOfferWindow : EventBase {
    Shared<AdsPlacementsSetting> OfferPlace;
};

struct EventCleanRoomsStoppedOffering : EventBase {};

// The answer to the clean-rooms offer.
struct EventRequestCleanNumbersOffer : EventBase {
    bool Refused = false;
};

struct EventRequestDoubleOfflineIncomeOffer : EventBase {};

struct EventRequestRemoveNegativeProfit : EventBase {
    float Income = 0;
    float Spending = 0;
    float Result = 0;
};

// The window was shown or, with `Execute`, accepted.
struct EventRequestImportResourceOffer : EventBase {
    bool Execute = false;
};

struct EventRequestSkipImportBeer : EventBase {};

struct EventRequestLandmarkVideoOffer : EventBase {};

// The window was shown or, with `Execute`, accepted.
struct EventRequestRichGuyOffer : EventBase {
    bool Execute = false;
};

struct EventRequestSkipNightOffer : EventBase {};

struct EventRequestSpawnGuestsOffer : EventBase {
    Source::AdsOfferType AdsOfferType{};
};

struct EventRequestSpawnGuestsRefuse : EventBase {
    Shared<AdsPlacementsSetting> Place;
};

struct EventRequestVipCampaignOffer : EventBase {};

struct EventRequestVipCampaignRefuse : EventBase {};

struct EventVipCampaignGained : EventBase {
    float CurrentTimeLeft = 0;
};

} // namespace Source
