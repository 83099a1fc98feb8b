/*
 * Keeps small settings blocks in step with the services behind them. The sound block reads its
 * switches from those services when enabled, and its handlers write each change back and repaint
 * the icons. The copy button puts its stored text on the clipboard. The cloud block asks the
 * platform for the account and listens for changes between enabling and disabling, while its
 * button only publishes a request.
 */
#include "screens/windows/settings/settings_widgets.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/platform/device.h"
#include "engine/platform/kits/game_services.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_service.h"
#include "screens/model/screen_events.h"
#include "screens/widgets/toggleable_widgets.h"
#include "services/device/vibration_manager.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void AudioToggleWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, SfxToggle, MusicToggle, VibrationToggle);
    fields.Optional("_vibrationRow", _vibrationRow);
    fields.Optional("SfxIcon", SfxIcon);
    fields.Optional("MusicIcon", MusicIcon);
    fields.Optional("VibrationIcon", VibrationIcon);
    fields.Handler("ToggleSFX", &AudioToggleWidget::ToggleSFX);
    fields.Handler("ToggleMusic", &AudioToggleWidget::ToggleMusic);
    fields.Handler("ToggleVibration", &AudioToggleWidget::ToggleVibration);
}

void AudioToggleWidget::OnEnable() {
    const auto audio = Get::Service<AudioService>();
    // The services store muting and the switch shows sound, hence the negation. The values are set
    // without notice, or merely opening the settings would run the handlers and write the state
    // back.
    SfxToggle->SetOnWithoutNotify(!audio->GetMute(AudioGroup::Sfx));
    MusicToggle->SetOnWithoutNotify(!audio->GetMute(AudioGroup::Music));
    VibrationToggle->SetOnWithoutNotify(VibrationManager::IsVibrationEnable());
    SetActiveSafe(_vibrationRow, Outside<IVibration>().CanVibrate());
    ShowIcons();
}

void AudioToggleWidget::ShowIcons() {
    // The icons are optional, so a layout may leave out any of them; the toggles are required and
    // are read without a check.
    const auto show = [](const Handle<ToggleableGraphicWidget>& icon,
                         const Handle<Engine::Toggle>& toggle) {
        if (icon) icon->Set(toggle->IsOn());
    };
    show(SfxIcon, SfxToggle);
    show(MusicIcon, MusicToggle);
    show(VibrationIcon, VibrationToggle);
}

void AudioToggleWidget::ToggleSFX(bool isOn) {
    // These groups have to change together, because `OnEnable` reads `Sfx` alone and lets it speak
    // for the rest.
    for (const AudioGroup group :
         {AudioGroup::Sfx, AudioGroup::UI, AudioGroup::Ambient, AudioGroup::Merge})
        Get::Service<AudioService>()->ToggleMute(group, !isOn, true);
    ShowIcons();
}

void AudioToggleWidget::ToggleMusic(bool isOn) {
    Get::Service<AudioService>()->ToggleMute(AudioGroup::Music, !isOn, true);
    ShowIcons();
}

void AudioToggleWidget::ToggleVibration(bool isOn) {
    VibrationManager::SetVibrationState(isOn);
    ShowIcons();
}

void CopyButton::Describe(Fields& fields) {
    fields.Required("_copyButton", _copyButton);
    fields("_content", _content);
    fields.Required("_animation", _animation);
}

void CopyButton::Awake() { _copyButton->Clicked.Add(this, &CopyButton::Copy); }

void CopyButton::Copy() {
    Outside<IClipboard>().SetText(_content);
    // Restarted, so a second quick press plays the answer from its beginning.
    _animation->Restart();
}

void CloudSaveSettingsWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _iosPanel, _androidPanel, _signInOutButton, _signInOutText,
                    _cloudStatusToggle, _accountText);
}

void CloudSaveSettingsWidget::Awake() {
    _iosPanel->SetActive(false);
    _androidPanel->SetActive(true);
}

void CloudSaveSettingsWidget::OnEnable() {
    // Added at each enabling and removed in `OnDisable`; without that pairing, reopening the
    // settings would make one press count twice.
    _signInOutButton->Clicked.Add(this, &CloudSaveSettingsWidget::ChangeSignInStatus);
    IGameServices& platform = Outside<IGameServices>();
    platform.SignedInChanged.Add(this, &CloudSaveSettingsWidget::ShowAccount);
    // The signal tells of later changes only, so the present state has to be asked for.
    ShowAccount(platform.IsSignedIn());
}

void CloudSaveSettingsWidget::Start() { ShowAccount(Outside<IGameServices>().IsSignedIn()); }

void CloudSaveSettingsWidget::OnDisable() {
    _signInOutButton->Clicked.Remove(this, &CloudSaveSettingsWidget::ChangeSignInStatus);
    Outside<IGameServices>().SignedInChanged.RemoveAllOf(this);
}

void CloudSaveSettingsWidget::ChangeSignInStatus() {
    // Nothing on the block changes yet. The text and the switch follow `SignedInChanged`, so an
    // attempt that changes nothing leaves them as they were.
    ViewEventBus::Publish(EventTryChangeSignInStatus{});
}

void CloudSaveSettingsWidget::ShowAccount(bool isSignedIn) {
    const IGameServices& platform = Outside<IGameServices>();
    _signInOutButton->GetNode().SetActive(platform.IsAvailable());
    Get::LocalizationUtils().SetLocalizeText(
        _signInOutText,
        {isSignedIn ? "CloudSaveSettings.SignOut" : "CloudSaveSettings.SignIn", ESheet::Interface});
    _cloudStatusToggle->SetOnWithoutNotify(isSignedIn);
    _accountText->GetNode().SetActive(isSignedIn);
    // The name is written only while there is an account to name; signed out, the line is hidden
    // and keeps its old text.
    if (isSignedIn)
        Get::LocalizationUtils().SetLocalizeText(
            _accountText, {"CloudSaveSettings.SignedInAs", ESheet::Interface, platform.PlayerId()});
}

} // namespace Source
