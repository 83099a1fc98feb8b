#include "presentation/audio/audio_shells.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"

namespace Source {

void AudioClipShell::Describe(Fields& fields) {
    fields("Clip", Clip);
    fields("VolumeMult", VolumeMult);
    fields("Group", Group);
    fields("IsLooping", IsLooping);
    fields("Spacial3d", Spacial3d);
}

void AudioSourceShell::Describe(Fields& fields) { fields.Required("Source", Source); }

void AudioSourceShell::Play(const AudioClip& clip, const AudioMixerGroup& group) {
    if (!clip) return Source->Stop();
    Source->Output = group;
    Source->Clip = clip;
    Source->Play();
    if (Source->Loop) return;
    CoroutineExtensions::After(this, LengthOf(clip),
                               {this, [this] { ObjectPoolExtensions::Release(this); }});
}

void AudioSourceShell::OnReturnToPool() {
    Source->Stop();
    GetNode().SetActive(false);
}

} // namespace Source
