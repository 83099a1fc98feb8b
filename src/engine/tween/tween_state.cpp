/*
 * Runs tweens: `TweenPlayer` advances the top-level ones in their frame step, and `Seek` turns a
 * time into a loop and a fraction. `Show` eases the fraction and hands it to a single tween's
 * `_apply` or to a sequence's parts, which are sought in turn. Callbacks can kill a tween midway,
 * so the steps keep asking `IsActive`. Dead and nested tweens leave the player's list at the end
 * of the late pass.
 */
#include "engine/tween/tween_state.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/scene/frame_loop.h"

namespace Engine {

void TweenState::Place(Part part) {
    if (part.Inner) part.Inner->IsNested = true;
    // The inner tween's length is read once, here, so its delay, loops and duration must be set
    // before it is placed.
    Duration = std::max(Duration, part.Start + (part.Inner ? part.Inner->FullDuration() : 0));
    // Inserts before the first part that starts later, so parts with equal starts keep the order
    // in which they were placed.
    const int later = _parts.FindIndex([&](const Part& other) { return other.Start > part.Start; });
    _parts.Insert(later < 0 ? _parts.Count() : later, std::move(part));
}

void TweenState::Advance(float seconds) {
    // A callback may drop the last other share of this state, which has to outlive the `Kill`
    // below.
    const std::shared_ptr<TweenState> self = shared_from_this();
    // A value that cannot be reached any more ends its tween.
    const bool hasMoved = Guarded([&] { Seek(_time + seconds, InnerCallbacks::Run); });
    if (!hasMoved || _isAtEnd) Kill();
}

void TweenState::Complete() {
    if (IsEndless()) return;
    const std::shared_ptr<TweenState> self = shared_from_this();
    Guarded([&] { Seek(FullDuration(), InnerCallbacks::Skip); });
    Kill();
}

void TweenState::Kill() {
    // Makes a second call harmless, also one from within `OnKill`.
    if (std::exchange(_isKilled, true)) return;
    for (const Part& part : _parts) {
        if (part.Inner) part.Inner->Kill();
    }
    Guarded(OnKill);
    // Callbacks often hold this tween's own handle.
    OnStart = OnUpdate = OnComplete = OnKill = nullptr;
    for (Part& part : _parts) part.Callback = nullptr;
}

void TweenState::Seek(float time, InnerCallbacks callbacks) {
    const bool isAtEnd = !IsEndless() && time >= FullDuration();
    if (!IsActive() || (isAtEnd && _isAtEnd)) return;
    _time = time;
    // Waits out the delay. A tween that has started goes on instead, so that a rewinding sequence
    // can take it back to its beginning.
    if (time < Delay && !_isStarted) return;
    _isAtEnd = isAtEnd;
    if (!std::exchange(_isStarted, true)) {
        if (Begin) _apply = Begin(IsRelative);
        Guarded(OnStart);
    }

    // With a delay of 1, a duration of 2 and 3 loops, time 6 gives 2.5: loop 2 at fraction 0.5.
    // The end is shown as the last loop at 1, not as a fourth at 0.
    const float loops = Duration > 0 ? std::max(0.0f, time - Delay) / Duration : 0;
    const int lastLoop = IsEndless() ? INT32_MAX : std::max(Loops, 1) - 1;
    const int loop = isAtEnd ? lastLoop : std::min(ToInt(loops), lastLoop);
    // A sequence plays each loop to its end, so that none of its callbacks is lost.
    for (; !_parts.IsEmpty() && _loop < loop; ++_loop) {
        Show(_loop, 1, callbacks);
        // -1 lies before a part at 0, so the reached marks are cleared and callbacks can run again
        // in the next loop. A yoyo loop starts from the end and needs no rewind.
        if (Looping != LoopType::Yoyo) ShowParts(-1, InnerCallbacks::Skip);
    }
    _loop = loop;
    Show(loop, isAtEnd ? 1 : loops - static_cast<float>(loop), callbacks);

    if (IsActive()) Guarded(OnUpdate);
    // A nested tween reports its completion only when its sequence lets inner callbacks run.
    if (IsActive() && isAtEnd && (!IsNested || callbacks == InnerCallbacks::Run))
        Guarded(OnComplete);
}

void TweenState::Show(int loop, float fraction, InnerCallbacks callbacks) {
    if (!IsActive()) return;
    // Odd yoyo loops run backwards: 0.25 is shown as 0.75, before easing.
    if (Looping == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    const float eased = EasingCurve ? EasingCurve->Evaluate(fraction) : Evaluate(Easing, fraction);
    if (_apply)
        _apply(Looping == LoopType::Incremental ? eased + static_cast<float>(loop) : eased);
    else
        ShowParts(eased * Duration, callbacks);
}

// Going back, the parts are undone from last to first, and silently.
void TweenState::ShowParts(float time, InnerCallbacks callbacks) {
    const bool isRewinding = time < std::exchange(_partsTime, time);
    for (int i = 0; i < _parts.Count() && IsActive(); ++i) {
        Part& part = _parts[isRewinding ? _parts.Count() - 1 - i : i];
        const bool isReached = time >= part.Start;
        const bool wasReached = std::exchange(part.IsReached, isReached);
        // A part just left behind in rewinding is sought once more, with a negative time, which
        // takes it back to its start.
        if (part.Inner && (isReached || wasReached)) {
            const float innerTime =
                time >= Duration ? part.Inner->FullDuration() : time - part.Start;
            part.Inner->Seek(innerTime, isRewinding ? InnerCallbacks::Skip : callbacks);
        } else if (isReached && !wasReached && callbacks == InnerCallbacks::Run) {
            // Runs on crossing the start forwards: for a part at 1, the step from 0.9 to 1.1 runs
            // it and the next does not.
            Guarded(part.Callback);
        }
    }
}

TweenPlayer& TweenPlayer::Current() { return Global<TweenPlayer>(); }

// `Manual` has no hook here, so such tweens move only through their handle.
TweenPlayer::TweenPlayer() {
    FrameLoop& frame = FrameLoop::Current();
    frame.FixedStepped.Add(this, [this] { Advance(UpdateType::Fixed); });
    frame.Tweens.Add(this, [this] { Advance(UpdateType::Normal); });
    frame.LateUpdated.Add(this, [this] { Advance(UpdateType::Late); });
}

TweenPlayer::~TweenPlayer() {
    // Silences the whole list first, because killing a sequence also kills inner tweens that may
    // stand later in it.
    for (const std::shared_ptr<TweenState>& tween : Playing) tween->OnKill = nullptr;
    for (const std::shared_ptr<TweenState>& tween : Playing) tween->Kill();
}

void TweenPlayer::Advance(UpdateType timing) {
    const float scaled = timing == UpdateType::Fixed ? Clock::FixedDeltaTime : Clock::DeltaTime();
    // Tweens that callbacks start wait for the next frame.
    for (int i = 0, count = Playing.Count(); i < count; ++i) {
        TweenState& tween = *Playing[i];
        if (tween.IsNested || tween.Timing != timing) continue;
        // Such a tween may have gone inactive without `Kill`, which still has to end its parts and
        // release its callbacks.
        if (!tween.IsActive())
            tween.Kill();
        else if (!tween.IsPaused)
            tween.Advance(tween.IsUnscaled ? Clock::UnscaledDeltaTime() : scaled);
    }
    if (timing != UpdateType::Late) return;
    // The count is read again on each pass, since `OnKill` may start further tweens.
    for (int i = 0; i < Playing.Count(); ++i) {
        if (!Playing[i]->IsActive()) Playing[i]->Kill();
    }
    // A nested tween is still held by its sequence's part, so removing it here does not end it.
    Playing.RemoveAll([](const auto& tween) { return tween->IsNested || !tween->IsActive(); });
}

} // namespace Engine
