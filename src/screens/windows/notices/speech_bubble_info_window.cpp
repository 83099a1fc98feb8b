/*
 * Shows what a guest's speech bubble means, with the guest's portrait, and goes away by itself.
 * `OnShow` starts a timer that closes the window after `_delay`. A call to `HandleCloseButton`
 * does not hide it at once but starts a second timer of `_hideDelay`. Both timers are stopped on
 * hiding and again on the next showing.
 */
#include "screens/windows/notices/speech_bubble_info_window.h"

#include "characters/model/character_view_origin.h"
#include "core/scene/coroutine_helper.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "screens/model/speech_bubble_info_window_args.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

// A skin without an icon of its own falls back to the first man's or the first woman's, by the sex
// of the skin.
Sprite GuestPortrait(GuestCharacterSkinType skin) {
    const GuestTypeIconsList& icons = Get::Settings().IconSettings->GuestIcons;
    if (const Sprite icon = IconOf(icons, skin)) return icon;
    return IconOf(icons, EnumUtils::IsMaleSkin(skin) ? GuestCharacterSkinType::Man1
                                                     : GuestCharacterSkinType::Woman1);
}

} // namespace

void SpeechBubbleInfoWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _subIcon, _title);
    HARTHOLD_FIELDS(fields, _hideDelay, _delay);
}

void SpeechBubbleInfoWindow::OnShow(const PopupArgument& args) {
    const auto& speech = args.As<SpeechBubbleInfoWindowArgs>();
    AbstractPopupBase::OnShow(args);
    _icon->SetSprite(GuestPortrait(speech.GuestView->SkinType));
    _subIcon->SetSprite(speech.SpeechBubbleSettings.SubIcon);
    _title->SetText(Lang::Get(speech.SpeechBubbleSettings.InfoKey, ESheet::SpeechBubbles));
    StopTimers();
    _timeout = CoroutineExtensions::After(this, _delay, {this, &SpeechBubbleInfoWindow::Close});
}

void SpeechBubbleInfoWindow::OnHide() {
    AbstractPopupBase::OnHide();
    StopTimers();
}

void SpeechBubbleInfoWindow::HandleCloseButton() {
    // Further presses do not push the hide back: with a delay of 0.5 seconds, a second press at
    // 0.3 still leaves it at 0.5.
    if (_requestedHide.IsRunning()) return;
    _requestedHide = CoroutineHelper::After(_hideDelay, {this, &SpeechBubbleInfoWindow::Hide});
}

// Those of one showing must not cut the next one short.
void SpeechBubbleInfoWindow::StopTimers() {
    _timeout.Stop();
    _requestedHide.Stop();
}

} // namespace Source
