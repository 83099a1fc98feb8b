// The moments that an install-attribution kit would be told of. None is attached, so the hooks only
// give their callers a fixed place to report to.
#pragma once

#include "core/services/service.h"

namespace Engine {
struct AdInfo;
struct Product;
} // namespace Engine

namespace Source::Analytics {

class AcquisitionEventService : public Service {
public:
    void TrackPurchase(const Product& product, const std::string& purchaseToken,
                       const std::string& purchaseID) const;
    void FirstTimePurchase(const std::string& /*purchaseID*/) const {}
    static void OnRWImpression() {}
    void TrackShowInterstitial() const {}
    void TrackAdRevenue(const AdInfo&) const {}
    void TrackRetentionDay() const {}
    void TrackFbLogin() const {}
    void TrackFbLike() const {}
    void TrackRateUS() const {}
    void TrackDiscord() const {}
};

} // namespace Source::Analytics

namespace Source {
using Analytics::AcquisitionEventService;
} // namespace Source
