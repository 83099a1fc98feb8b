// The device's small services: clipboard, browser and vibration.
#pragma once

#include <string>

namespace Engine {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

class IBrowser {
public:
    virtual ~IBrowser() = default;
    // Opens an address in the browser, the store or the mail program. An empty one is ignored.
    virtual void Open(const std::string& url) = 0;
};

class IVibration {
public:
    virtual ~IVibration() = default;
    // False for a device without a motor, on which the other two do nothing.
    virtual bool CanVibrate() const = 0;
    virtual void Vibrate() = 0;
    // The short tick of haptic feedback. False when the device did not give it.
    virtual bool HapticTick() = 0;
};

} // namespace Engine
