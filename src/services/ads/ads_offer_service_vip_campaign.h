// A timed bonus on earnings that the player buys with videos.
#pragma once

#include "core/services/service.h"

namespace Source {

// TODO(services): the offer, and the campaign's timer
class AdsOfferService_VipCampaign : public Service {
public:
    float CurrentExtraMultiplier() const { return 0; }
};

} // namespace Source
