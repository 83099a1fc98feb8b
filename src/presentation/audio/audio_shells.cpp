/*
 * Plays a clip on a pooled source and books the source's return for when the clip ends. A looping
 * source gets no such booking, so its holder has to release it.
 */
#include "presentation/audio/audio_shells.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"

namespace Source {

void AudioClipShell::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Clip, VolumeMult, Group, IsLooping, Spacial3d);
}

void AudioSourceShell::Describe(Fields& fields) { fields.Required("Source", Source); }

void AudioSourceShell::Play(const AudioClip& clip, const AudioMixerGroup& group) {
    // An empty clip only stops the source and books no return.
    if (!clip) return Source->Stop();
    Source->Output = group;
    Source->Clip = clip;
    Source->Play();
    if (Source->Loop) return;
    CoroutineExtensions::After(this, LengthOf(clip),
                               {this, [this] { ObjectPoolExtensions::Release(this); }});
}

void AudioSourceShell::OnReturnToPool() {
    // Needed because a release can come before the clip has ended.
    Source->Stop();
    GetNode().SetActive(false);
}

} // namespace Source
