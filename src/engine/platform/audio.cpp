/*
 * Plays clips through the host's audio output and works out how loud each ear hears them. A source
 * starts a voice, refreshes its gain late in each frame and judges by the clock, not by asking the
 * output, whether the clip has ended. The gain combines the source's volume, its mixer group and
 * its distance from the shared listener.
 */
#include "engine/platform/audio.h"

#include "engine/assets/asset_library.h"
#include "engine/base/clock.h"
#include "engine/base/process.h"

namespace Engine {

namespace {

constexpr float SilenceDecibels = -80;

struct AudioState {
    Map<std::string, float> ClipLengths;
    Handle<AudioListener> Listener;
};

// 0 decibels give 1 and -20 give 0.1. The formula never reaches 0, so the floor at -80 is what
// makes true silence.
float GainOfDecibels(float decibels) {
    return decibels <= SilenceDecibels ? 0 : std::pow(10.0f, decibels / 20);
}

// The length follows from the file's size alone: what is left after the header is 16-bit samples,
// counted as one channel. A missing or too short file has length 0.
float MeasureClip(const AudioClip& clip) {
    const std::optional<std::string> file = Resources().ReadFile(ClipPath(clip));
    if (!file || file->size() < ClipHeaderSize) return 0;
    const std::size_t samples = (file->size() - ClipHeaderSize) / sizeof(std::int16_t);
    return static_cast<float>(samples) / ClipSampleRate;
}

} // namespace

std::string ClipPath(const AudioClip& clip) { return "Sounds/" + clip.Name + ".wav"; }

float LengthOf(const AudioClip& clip) {
    Map<std::string, float>& lengths = Global<AudioState>().ClipLengths;
    // A length of 0 is kept too, so a file that could not be read is not tried again.
    if (!lengths.Contains(clip.Name)) lengths.Add(clip.Name, MeasureClip(clip));
    return lengths.At(clip.Name);
}

void AudioMixer::Describe(Fields& fields) {
    fields("Volumes", _volumes);
    // A new version makes the gains that groups have kept out of date, as the volumes may have
    // changed here.
    ++_version;
}

void AudioMixerGroup::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Mixer, Parameter); }

float AudioMixerGroup::Gain() const {
    if (!Mixer) return 1;
    // The kept gain holds only while the mixer, its version and the parameter are all the same, so
    // a change of volume must also change the version.
    if (_kept && _kept->Mixer == Mixer && _kept->Version == Mixer->Version() &&
        _kept->Parameter == Parameter) {
        return _kept->Gain;
    }
    // Adding decibels multiplies gains: a master at -10 and a group at -10 make -20, a gain of
    // 0.1.
    const float gain =
        GainOfDecibels(Mixer->Volume(AudioMixer::MasterParameter) + Mixer->Volume(Parameter));
    _kept = Kept{Mixer, Mixer->Version(), Parameter, gain};
    return gain;
}

void AudioSource::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Clip, Output, Volume, Loop, PlayOnEnable, SpatialBlend, MaxDistance);
}

void AudioSource::Play() {
    // Comes before the checks, so the previous voice is given up even when nothing new can start.
    Stop();
    if (!Clip || !IsActiveAndEnabled()) return;
    _endTime = Clock::PreciseUnscaledTime() + static_cast<double>(LengthOf(Clip));
    _voice = Outside<IAudioOutput>().Play(Clip, Loop, CurrentGain());
}

// A clip that has run its length is left to the speakers, which play a little behind the game:
// stopping it now would cut off the end of its tail.
void AudioSource::Stop() {
    if (_voice == IAudioOutput::NoVoice) return;
    // The voice is forgotten in either case, so a second call does nothing.
    const IAudioOutput::Voice voice = std::exchange(_voice, IAudioOutput::NoVoice);
    if (Loop || Clock::PreciseUnscaledTime() < _endTime) Outside<IAudioOutput>().Stop(voice);
}

bool AudioSource::IsPlaying() const {
    return _voice != IAudioOutput::NoVoice && (Loop || Clock::PreciseUnscaledTime() < _endTime);
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::LateUpdate() {
    // Carries changes of volume, mixer or position into a voice that is already playing.
    if (IsPlaying()) Outside<IAudioOutput>().SetGain(_voice, CurrentGain());
}

IAudioOutput::Gain AudioSource::CurrentGain() const {
    const float flat = Volume * Output.Gain();
    const Handle<AudioListener> listener = Global<AudioState>().Listener;
    if (SpatialBlend <= 0 || MaxDistance <= 0 || !listener) return {flat, flat};

    const Node& ear = listener->GetNode();
    const Vec3 offset = (GetNode().Position() - ear.Position()) / MaxDistance;
    // The fade is linear: with a `MaxDistance` of 10, a source 5 away plays at half and one 10 or
    // more away is silent.
    const float faded = flat * Clamp01(1 - offset.Length());
    // For that source straight to the right, `side` is 0.5: with a flat gain and a blend of 1, the
    // first value is 0.25 and the second 0.5.
    const float side = Dot(offset, ear.Right());
    return {Lerp(flat, faded * Clamp01(1 - side), SpatialBlend),
            Lerp(flat, faded * Clamp01(1 + side), SpatialBlend)};
}

// The listener enabled last replaces the one before it.
void AudioListener::OnEnable() { Global<AudioState>().Listener = this; }

} // namespace Engine
