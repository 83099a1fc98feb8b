// The desktop's clipboard and browser. It has nothing to vibrate with.
#pragma once

#include "engine/platform/device.h"

namespace Host {

using namespace Engine;

class DesktopDevice final : public IClipboard, public IBrowser, public IVibration {
public:
    // Such as "en-US"; empty when the desktop names none.
    static std::string Locale();

    std::string Text() const override;
    void SetText(const std::string& text) override;
    void Open(const std::string& url) override;
    bool CanVibrate() const override { return false; }
    void Vibrate() override {}
    bool HapticTick() override { return false; }
};

} // namespace Host
