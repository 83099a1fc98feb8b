// The small widgets of the settings windows.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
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

// The cloud save block of the settings. Only the Android panel is shown, and the cloud status reads
// as off.
class CloudSaveSettingsWidget : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ChangeSignInStatus();

    Handle<Node> _iosPanel, _androidPanel;
    Handle<Button> _signInOutButton;
    Handle<Engine::Toggle> _cloudStatusToggle;
};

} // namespace Source
