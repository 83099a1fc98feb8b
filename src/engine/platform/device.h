// The device's small services: clipboard, browser, vibration and the screen's orientation.
#pragma once

#include "engine/base/enum.h"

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

ENGINE_ENUM(ScreenOrientation, Portrait, LandscapeLeft);

// Turns the screen, as a phone does when it is held the other way.
class IScreenOrientation {
public:
    virtual ~IScreenOrientation() = default;
    virtual ScreenOrientation Orientation() const = 0;
    virtual void SetOrientation(ScreenOrientation orientation) = 0;
};

} // namespace Engine
