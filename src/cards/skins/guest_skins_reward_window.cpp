/*
 * Plays the presentation as one timed routine over fields that OnShow has reset. The card grows
 * for half a second, the rays and the new or duplicate mark follow, and another half second later
 * come the gems and the continue button. The window does not close itself on continue; it raises
 * ContinueClicked for its opener.
 */
#include "cards/skins/guest_skins_reward_window.h"

#include "core/events/buses.h"
#include "engine/async/waits.h"
#include "engine/stage/particle_system.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"

namespace Source {

void GuestSkinsRewardWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _skinIcon, _cardRoot, _newCardNotification, _duplicate,
                    _confetiVFX, _raysVFX, _continueButton);
}

void GuestSkinsRewardWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Shown again (in another language, say), the presentation goes on where it is.
    if (IsShownAgain()) return;
    // Without an argument of this type the defaults apply: a duplicate mark, no gems and an empty
    // icon.
    _args = args.Or<GuestSkinsRewardWindowArgs>({});
    // The window can be shown for one skin after another, so what the last run switched on is
    // hidden before the routine starts.
    _duplicate->SetActive(false);
    _newCardNotification->SetActive(false);
    _continueButton->GetNode().SetActive(false);
    _raysVFX->GetNode().SetActive(false);
    _skinIcon->SetSprite(_args.Icon);
    StartRoutine(Present());
}

// The base links the continue button at every showing and unlinks it at every hiding.
void GuestSkinsRewardWindow::MapButtonClickCallbacks() {
    MapButton(_continueButton, {this, &GuestSkinsRewardWindow::OnContinuePressed});
}

void GuestSkinsRewardWindow::OnContinuePressed() { ContinueClicked(); }

// The continue button appears at the very end, about one second in, so the player cannot leave
// before the gems are sent off.
Routine GuestSkinsRewardWindow::Present() {
    _confetiVFX->Play();
    _cardRoot->SetLocalScale(Vec3{0, 0, 0});
    Tweens::Scale(_cardRoot, 1, 0.5f).SetEase(Ease::OutBack);
    co_await Seconds(0.5f);

    _raysVFX->GetNode().SetActive(true);
    _newCardNotification->SetActive(_args.IsNewSkin);
    _duplicate->SetActive(!_args.IsNewSkin);
    co_await Seconds(0.5f);

    // Publishes just the claim effect on the view bus; no gems are added to the player's balance
    // here.
    if (_args.GemsCompensationAmount != 0) {
        ViewEventBus::Publish(EventViewRewardClaimEffect{
            .RewardDataEntity = Make<HardCurrencyRewardEntity>(_args.GemsCompensationAmount)});
    }
    _continueButton->GetNode().SetActive(true);
}

} // namespace Source
