// Cuts the landmark's build time for a rewarded video.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestLandmarkVideoOffer;

class AdsOfferService_Landmark : public Service {
public:
    void Init() override;

    void UseOffer();

private:
    void OnRequest(const EventRequestLandmarkVideoOffer& e);
};

} // namespace Source
