/*
 * `Show` puts the card up, `Step` counts it down and `Close` takes it away, each telling the game
 * through the event set that `EventsOf` picks. The `_overlay` handle is the whole state of being
 * shown: while it is set, a further `Show` is refused and leaves the running advertisement as it
 * is.
 */
#include "host/advertisement_player.h"

#include "engine/assets/asset_library.h"
#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/base/text.h"
#include "engine/platform/kits/ad_mediation.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/text.h"

#include <cmath>

namespace Host {

namespace {

AdEvents& EventsOf(bool isRewarded) {
    IAdMediation& mediation = Outside<IAdMediation>();
    return isRewarded ? mediation.Rewarded : mediation.Interstitial;
}

AdInfo HouseAd(const std::string& place) {
    return AdInfo{.AdUnitIdentifier = place,
                  .NetworkName = AdvertisementPlayer::NetworkName,
                  .NetworkPlacement = place};
}

} // namespace

void AdvertisementPlayer::Show(const std::string& place, bool isRewarded) {
    if (IsShowing()) {
        const AdError busy{.Code = -23,
                           .CodeName = "AdAlreadyShowing",
                           .Message = "Another advertisement is on the screen"};
        // Only a rewarded request hears of a failure; for an interstitial `Show` just returns.
        if (isRewarded) EventsOf(true).DisplayFailed(busy, HouseAd(place));
        return;
    }
    // Looked up before any member changes, so a missing template leaves the player idle.
    const Handle<Node> original = Resources().LoadTemplate(TemplatePath);
    if (!original) {
        const AdError missing{.Code = -5001, .CodeName = "NoFill", .Message = "No advertisement"};
        if (isRewarded) EventsOf(true).DisplayFailed(missing, HouseAd(place));
        return;
    }
    _overlay = Instantiate(original);
    _countdown = _overlay->Find("Card/Countdown")->GetComponent<Text>();
    _overlay->Find("Card/Close")->GetComponent<Button>()->Clicked.Add(this, [this] { Close(); });
    _isRewarded = isRewarded;
    _secondsLeft = isRewarded ? RewardedSeconds : InterstitialSeconds;
    ShowCountdown();
    // Sent last, when card, kind and time are all set, so a listener may already ask `IsShowing`
    // or call `Close`.
    EventsOf(isRewarded).Displayed(std::optional(HouseAd(place)));
}

void AdvertisementPlayer::Step(float realSeconds) {
    if (!IsShowing()) return;
    // The film lies over the whole game and keeps the back key, as a network's does: the window
    // under it would close, or the question whether to leave would open under the film.
    Input::Feed::TakeBack();
    // Makes the reward come once: the step that crosses zero goes on to `RewardReceived`, and
    // later ones stop here. The card stays up until it is closed.
    if (_secondsLeft <= 0) return;
    _secondsLeft -= realSeconds;
    ShowCountdown();
    if (_secondsLeft > 0 || !_isRewarded) return;
    EventsOf(true).RewardReceived();
}

void AdvertisementPlayer::ShowCountdown() {
    const bool hasEnded = _secondsLeft <= 0;
    _overlay->Find("Card/Watching")->SetActive(!hasEnded);
    _overlay->Find("Card/Ended")->SetActive(hasEnded);
    _countdown->GetNode().SetActive(!hasEnded);
    // Rounded up, so 4.2 seconds read "5" and the last fraction reads "1", not "0", while time is
    // left.
    _countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(_secondsLeft, 0.0f)))));
}

// Closing early gives up the reward.
void AdvertisementPlayer::Close() {
    if (!IsShowing()) return;
    // The handle is emptied before `Hidden` goes out, so a listener can show the next
    // advertisement at once and a second `Close` does nothing.
    const Handle<Node> overlay = std::exchange(_overlay, nullptr);
    overlay->Destroy();
    EventsOf(_isRewarded).Hidden();
}

} // namespace Host
