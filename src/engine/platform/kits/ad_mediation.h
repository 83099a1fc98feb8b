// The mediation of advertisements, which the publisher's kit drives and the game listens to.
#pragma once

#include "engine/base/signal.h"

#include <optional>
#include <string>

namespace Engine {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    // In US dollars.
    double Revenue = 0;
};

struct AdError {
    int Code = 0;
    std::string CodeName;
    std::string Message;
};

// Raised on the main thread.
struct AdEvents {
    Signal<> Loaded;
    // With the ad unit's id.
    Signal<std::string, AdError> LoadFailed;
    Signal<std::optional<AdInfo>> Displayed;
    Signal<AdError, AdInfo> DisplayFailed;
    Signal<> Hidden;
    Signal<> RewardReceived;
    Signal<AdInfo> RevenuePaid;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void SetUserConsent(bool hasConsent) = 0;

    AdEvents Rewarded;
    AdEvents Interstitial;
};

} // namespace Engine
