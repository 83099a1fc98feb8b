// Sound: a mixer with named volumes, sources that play clips through it, and the listener.
#pragma once

#include "engine/data/media.h"
#include "engine/scene/component.h"

namespace Engine {

// The host's loudspeakers. A clip is the built-in file "Sounds/<name>.wav".
class IAudioOutput {
public:
    using Voice = int;
    static constexpr Voice NoVoice = 0;

    struct Gain {
        float Left = 1, Right = 1;
        bool operator==(const Gain&) const = default;
    };

    virtual ~IAudioOutput() = default;
    virtual Voice Play(const AudioClip& clip, bool isLooping, Gain gain) = 0;
    // Both do nothing for a voice that has ended.
    virtual void SetGain(Voice voice, Gain gain) = 0;
    virtual void Stop(Voice voice) = 0;
};

// Clips are 16-bit mono WAV files with the plain 44-byte header.
inline constexpr int ClipSampleRate = 22050;
inline constexpr int ClipHeaderSize = 44;

std::string ClipPath(const AudioClip& clip);
// In seconds; 0 for a clip that does not exist.
float LengthOf(const AudioClip& clip);

// { "Class": "AudioMixer", "Volumes": { "MasterVolume": 0, "MusicVolume": -6 } }
class AudioMixer : public Asset {
public:
    // Applies to every group.
    static constexpr const char* MasterParameter = "MasterVolume";

    void Describe(Fields& fields) override;

    // In decibels; 0 for a parameter that was never set.
    float Volume(const std::string& parameter) const { return _volumes.GetOr(parameter); }
    void SetVolume(const std::string& parameter, float decibels) {
        _volumes.Set(parameter, decibels);
        ++_version;
    }
    // Changes whenever a volume may have.
    std::uint64_t Version() const { return _version; }

private:
    Map<std::string, float> _volumes;
    std::uint64_t _version = 0;
};

// { "Mixer": "@Audio/Mixer", "Parameter": "MusicVolume" }. An empty group plays at full volume.
struct AudioMixerGroup {
    void Describe(Fields& fields);
    // The factor that the mixer applies.
    float Gain() const;

    Shared<AudioMixer> Mixer;
    std::string Parameter;

    // The factor is asked for every frame of every sound, and stays until a volume, the mixer or
    // the parameter changes. Not a part of the group: open only so that a group is still written
    // as `{mixer, parameter}`.
    struct Kept {
        Shared<AudioMixer> Mixer;
        std::uint64_t Version = 0;
        std::string Parameter;
        float Gain = 1;
    };
    mutable std::optional<Kept> _kept;
};

// Plays one clip at a time, and stops when it is disabled.
class AudioSource : public Component {
public:
    void Describe(Fields& fields) override;

    // From the start of the clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

    AudioClip Clip;
    AudioMixerGroup Output;
    float Volume = 1;
    bool Loop = false;
    bool PlayOnEnable = false;
    // 0 is flat; at 1 the sound fades with its distance from the listener and comes from its side.
    float SpatialBlend = 0;
    // The distance at which a positional sound is no longer heard.
    float MaxDistance = 40;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void LateUpdate() override;
    IAudioOutput::Gain CurrentGain() const;

    IAudioOutput::Voice _voice = IAudioOutput::NoVoice;
    double _endTime = 0;
};

// Where positional sounds are heard from. Without one they are all flat.
class AudioListener : public Component {
private:
    void OnEnable() override;
};

} // namespace Engine
