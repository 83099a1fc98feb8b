// Plays the house advertisement in place of an ad network: a full-screen card with a countdown,
// which the player closes. A rewarded one pays only when it has run to its end. It tells the game
// what happened through the mediation's signals, as a network would.
#pragma once

#include "engine/base/object.h"

#include <string>

namespace Engine {
class Button;
class Node;
class Text;
} // namespace Engine

namespace Host {

using namespace Engine;

class AdvertisementPlayer final : public Object {
public:
    static constexpr float RewardedSeconds = 5;
    static constexpr float InterstitialSeconds = 3;
    static constexpr auto TemplatePath = "Kits/Advertisement";
    static constexpr auto NetworkName = "House";

    void Show(const std::string& place, bool isRewarded);
    // Real seconds: the game stands still while a video plays. Runs before each frame.
    void Step(float realSeconds);
    bool IsShowing() const { return static_cast<bool>(_overlay); }
    // Ends it as the close button does.
    void Close();

private:
    void ShowCountdown();

    Handle<Node> _overlay;
    Handle<Text> _countdown;
    bool _isRewarded = false;
    float _secondsLeft = 0;
};

} // namespace Host
