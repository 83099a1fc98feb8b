// Where the player warms and cracks the egg. It follows the egg's state and only reports what
// the player does: the seconds held and the taps counted. The egg service decides. Its argument
// is an `EggShowParams`.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "engine/tween/tween.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class ParticleSystem;
class Text;
class TweenAnimation;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class EggTemperatureAnimHelper;

struct EggVfxPair {
    void Describe(Fields& fields);

    std::string Key;
    Handle<ParticleSystem> Effect;
    List<Handle<ParticleSystem>> SubParticle;
};

class EggWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::EggWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    // Bound on the template to the egg's press, release and tap.
    void BeginHold();
    void EndHold();
    void Click();

    float SecondsHeld() const { return _secondsHeld; }

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void Update() override;

    void ApplyState(EggOpeningStates state);
    void ShowTimer(std::int64_t secondsLeft);
    void ShowEffect(const std::string& key, bool isShown);
    void SetTemperature(float value);
    void ShowShellPieces();
    void RockWarm();
    void ShiverCold();
    void StopTweens();
    void Report() const;
    Routine Burst();

    Handle<Engine::Text> _titleText, _helpText, _timerText;
    Handle<Node> _progressBar, _headBar;
    Handle<Button> _hideButton;
    Handle<Image> _progressImage, _coldEggImage, _warmEggImage;
    List<Handle<EggTemperatureAnimHelper>> _eggTemperatures;
    List<Handle<TweenAnimation>> _eggParts;
    List<EggVfxPair> _vfx;
    Handle<Image> _helpImage_TapAndHold, _helpImage_Crack;
    Handle<AudioSceneSpawner> _audioCrack, _audioWarm;
    List<Vec3> _eggPartsOriginPosition;

    float _secondsHeld = 0;
    bool _isHolding = false;
    int _tapCount = 0;
    float _holdTimeNeeded = 0;
    bool _isHidden = true;
    bool _isLocked = false;
    Tween _shakeTween, _scaleTween, _rotateTween;
    Vec3 _rockDirection{0, 0, 5};
};

} // namespace Source
