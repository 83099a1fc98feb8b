// The platform's identifier of this device for advertisers.
#pragma once

#include "engine/base/action.h"

#include <string>

namespace Engine {

struct AdvertisingIdentifier {
    std::string Id;
    bool IsTrackingEnabled = false;
    std::string Error;
};

class IAdvertisingIdentifier {
public:
    virtual ~IAdvertisingIdentifier() = default;
    // Answers later, on the main thread; a device without an identifier never answers.
    virtual void Request(Action<AdvertisingIdentifier> onAnswer) = 0;
};

} // namespace Engine
