// Plays every sound, through pooled sources, and mutes the mixer's groups. There is no volume
// slider: a group is at its design volume or silent.
#pragma once

#include "core/services/service.h"
#include "presentation/audio/audio_shells.h"

namespace Source {

class AudioService : public Service {
public:
    static constexpr const char* EXP_PARAM_MASTER_VOL = "MasterVolume";
    static constexpr const char* EXP_PARAM_SFX_VOL = "SfxVolume";
    static constexpr const char* EXP_PARAM_MUSIC_VOL = "MusicVolume";
    static constexpr const char* EXP_PARAM_AMBIENT_VOL = "AmbientVolume";
    static constexpr const char* EXP_PARAM_GUI_VOL = "GuiVolume";
    static constexpr const char* EXP_PARAM_MERGE_VOL = "MergeVolume";

    void Init() override;
    void OnStart() override;

    static AudioMixer& Mixer();
    // In decibels.
    float MasterVolume() const { return Mixer().Volume(EXP_PARAM_MASTER_VOL); }
    void SetMasterVolume(float volume) { Mixer().SetVolume(EXP_PARAM_MASTER_VOL, volume); }
    float GetVolume(AudioGroup group) const;
    void SetVolume(AudioGroup group, float volume);

    // `Ambient` and `Merge` have no saved choice of their own: they follow `Sfx` after a load.
    void ToggleMute(AudioGroup group, bool mute, bool save);
    bool GetMute(AudioGroup group) const { return _mutes.GetOr(group); }

    // Empty, with an error logged, when there is nothing to play.
    Handle<AudioSourceShell> Play(const Shared<AudioClipShell>& shell);
    Handle<AudioSourceShell> Play(const Shared<AudioClipShell>& shell, Vec3 position);
    Handle<AudioSourceShell> Play(const AudioClip& clip, Vec3 position = {}, AudioGroup group = {},
                                  bool loop = false, float volume = 1, bool audio3D = false,
                                  bool projectForCamera = true);

private:
    void ApplySavedMutes();

    Map<AudioGroup, float> _initialVolumes;
    Map<AudioGroup, bool> _mutes;
};

} // namespace Source
