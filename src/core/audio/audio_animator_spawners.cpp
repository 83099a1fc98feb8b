/*
 * Starts a sound when an animator enters a state and ends it on exit. One behaviour plays its clip
 * through the audio handler and has the returned source held on the animated node, under the
 * behaviour's own address; the other passes its key to a spawner that already sits on the node.
 */
#include "core/audio/audio_animator_spawners.h"

#include "core/pools/object_pool_extensions.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_shells.h"

namespace Source {

namespace {

// Animators share their behaviours, so the sources that play for one are kept on its node.
class HeldAnimationSounds : public Component {
public:
    using Holder = const AudioAnimatorSpawner*;

    static HeldAnimationSounds& Of(const Animator& animator) {
        Node& node = animator.GetNode();
        const auto held = node.GetComponent<HeldAnimationSounds>();
        return held ? *held : *node.AddComponent<HeldAnimationSounds>();
    }

    // The hold ends when the source goes back by itself: the pool may then give it to another
    // sound.
    void Hold(Holder holder, const Handle<AudioSourceShell>& source) {
        // Without a source there is nothing to hold, and no release handler is attached.
        if (!source) return;
        _sources.Set(holder, source);
        ObjectPoolExtensions::AddOnReleaseHandler(
            source, {this, [this, holder] { _sources.Remove(holder); }});
    }

    // The handle is copied and the entry removed before the source is released, so the release
    // handler finds no entry left to remove.
    void Release(Holder holder) {
        const Handle<AudioSourceShell> source = _sources.GetOr(holder);
        _sources.Remove(holder);
        if (source) ObjectPoolExtensions::Release(source);
    }

private:
    void OnDisable() override {
        // Disabling the node ends the held sounds of every behaviour, even those that leave
        // ReleaseOnExitState off.
        for (const Holder holder : _sources.Keys()) Release(holder);
    }

    Map<Holder, Handle<AudioSourceShell>> _sources;
};

} // namespace

void AudioAnimatorSpawner::Describe(Fields& fields) {
    fields.Required("_shell", _shell);
    fields("ReleaseOnExitState", ReleaseOnExitState);
}

void AudioAnimatorSpawner::OnStateEnter(Animator& animator) {
    HeldAnimationSounds& held = HeldAnimationSounds::Of(animator);
    // A sound that was left playing on exit is still held here; without this release, entering
    // again would overlay it and lose its handle.
    held.Release(this);
    if (const Handle<AudioHandler> audio = AudioHandler::Instance())
        held.Hold(this, audio->Play(_shell, animator.GetNode().Position()));
}

void AudioAnimatorSpawner::OnStateExit(Animator& animator) {
    if (ReleaseOnExitState) HeldAnimationSounds::Of(animator).Release(this);
}

void SelectiveAudioAnimatorSpawner::Describe(Fields& fields) { fields("Key", Key); }

void SelectiveAudioAnimatorSpawner::OnStateEnter(Animator& animator) {
    if (const auto spawner = animator.GetNode().GetComponent<SelectiveAudioSceneSpawner>())
        spawner->PlaySoundById(Key);
}

void SelectiveAudioAnimatorSpawner::OnStateExit(Animator& animator) {
    if (const auto spawner = animator.GetNode().GetComponent<SelectiveAudioSceneSpawner>())
        spawner->StopSound();
}

} // namespace Source
