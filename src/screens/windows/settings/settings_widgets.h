// The small widgets of the settings windows.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Text;
class Toggle;
class TweenAnimation;
} // namespace Engine

namespace Source {

class ToggleableGraphicWidget;

class AudioToggleWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Every sound but the music.
    void ToggleSFX(bool isOn);
    void ToggleMusic(bool isOn);
    void ToggleVibration(bool isOn);

    Handle<Engine::Toggle> SfxToggle, MusicToggle, VibrationToggle;
    // The pictures beside the toggles, which show whether each is on.
    Handle<ToggleableGraphicWidget> SfxIcon, MusicIcon, VibrationIcon;

private:
    void OnEnable() override;
    void ShowIcons();

    // The vibration toggle with its name; hidden on a device that cannot vibrate.
    Handle<Node> _vibrationRow;
};

// Puts a text on the clipboard.
class CopyButton : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(std::string content) { _content = std::move(content); }

private:
    void Awake() override;
    void Copy();

    Handle<Button> _copyButton;
    std::string _content;
    Handle<TweenAnimation> _animation;
};

// The cloud save block of the settings. Only the Android panel is shown. The cloud copy follows the
// platform's account: the block names the account signed in, its switch reads as on while one is,
// and its button signs in or out. Without such an account on the device it has no button.
class CloudSaveSettingsWidget : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void OnEnable() override;
    // Once the controls have woken up, which set themselves from the template.
    void Start() override;
    void OnDisable() override;
    void ChangeSignInStatus();
    void ShowAccount(bool isSignedIn);

    Handle<Node> _iosPanel, _androidPanel;
    Handle<Button> _signInOutButton;
    Handle<Engine::Text> _signInOutText;
    Handle<Engine::Toggle> _cloudStatusToggle;
    Handle<Engine::Text> _accountText;
};

} // namespace Source
