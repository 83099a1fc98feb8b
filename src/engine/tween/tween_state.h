// What a `Tween` handle names: a timeline that moves one value, or the tweens placed on it.
#pragma once

#include "engine/tween/tween.h"

namespace Engine {

class TweenState : public std::enable_shared_from_this<TweenState> {
public:
    enum class InnerCallbacks { Run, Skip };

    struct Part {
        float Start;
        // Either a tween or a callback.
        std::shared_ptr<TweenState> Inner;
        Action<> Callback;
        bool IsReached = false;
    };

    explicit TweenState(Owner owner) : Master(std::move(owner)) {}

    bool IsActive() const { return !_isKilled && Master.IsAlive(); }
    bool IsEndless() const { return Loops < 0 && !IsNested; }
    // With the delay and every loop. Within a sequence, an endless tween plays once.
    float FullDuration() const { return Delay + Duration * static_cast<float>(std::max(Loops, 1)); }

    void Place(Part part);
    void Advance(float seconds);
    void Complete();
    void Kill();

    Owner Master;
    std::function<Tweens::Apply(bool)> Begin;
    float Duration = 0, Delay = 0;
    // Where `Join` places a tween.
    float LastAppended = 0;
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    Ease Easing = Ease::Linear;
    std::optional<Curve> EasingCurve;
    UpdateType Timing = UpdateType::Normal;
    bool IsRelative = false, IsUnscaled = false, IsPaused = false, IsNested = false;
    Action<> OnStart, OnUpdate, OnComplete, OnKill;

private:
    void Seek(float time, InnerCallbacks callbacks);
    void Show(int loop, float fraction, InnerCallbacks callbacks);
    void ShowParts(float time, InnerCallbacks callbacks);

    Tweens::Apply _apply;
    List<Part> _parts;
    float _time = 0, _partsTime = 0;
    int _loop = 0;
    bool _isStarted = false, _isAtEnd = false, _isKilled = false;
};

// Advances every tween that is not part of a sequence.
class TweenPlayer : public Object {
public:
    static TweenPlayer& Current();
    TweenPlayer();
    ~TweenPlayer() override;

    List<std::shared_ptr<TweenState>> Playing;

private:
    void Advance(UpdateType timing);
};

} // namespace Engine
