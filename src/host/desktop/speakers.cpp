#include "host/desktop/speakers.h"

#include "engine/assets/asset_library.h"
#include "engine/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Host {

namespace {

// The rate of the clips, so that the mixer never converts a clip on its own: that would leave a
// tick at the seam of every looping one. The sound system converts the mixed sound as one stream.
constexpr int OutputRate = ClipSampleRate;
constexpr int StereoChannels = 2;
// About 46 milliseconds. The sound thread wakes once for each, whatever plays: the shop's music
// and birds cost it half as much as with half as long a buffer, for a sound that starts at most
// as much later.
constexpr int BufferSamples = 1024;
constexpr int PlayForever = -1;
constexpr int AllChannels = -1;
// How long a channel takes to go from silent to full volume or back.
constexpr float GainRampSeconds = 0.01f;

} // namespace

Speakers::Speakers() {
    _isOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
              Mix_OpenAudio(OutputRate, AUDIO_S16SYS, StereoChannels, BufferSamples) == 0;
    if (!_isOpen) {
        Log::Info(Format("Playing without sound: {0}", SDL_GetError()));
        return;
    }
    Mix_AllocateChannels(ChannelCount);
    int rate = OutputRate, channels = StereoChannels;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    for (ChannelGain& gain : _gains) {
        gain.Channels = std::max(channels, 1);
        gain.StepPerFrame = 1 / (GainRampSeconds * static_cast<float>(rate));
    }
}

Speakers::~Speakers() {
    if (_isOpen) Mix_CloseAudio();
    for (Mix_Chunk* chunk : _chunks.Values()) Mix_FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

IAudioOutput::Voice Speakers::Play(const AudioClip& clip, bool isLooping, Gain gain) {
    if (!_isOpen) return NoVoice;
    Mix_Chunk* chunk = Load(clip);
    const int channel = FreeChannel();
    if (!chunk || channel < 0) return NoVoice;

    _voices[channel] = ++_lastVoice;
    _isFadingOut[channel] = false;
    // The channel is silent, so its gain can be set outright: a muted sound is never heard.
    ChannelGain& channelGain = _gains[channel];
    channelGain.Left = channelGain.TargetLeft = Clamp01(gain.Left);
    channelGain.Right = channelGain.TargetRight = Clamp01(gain.Right);
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, &Speakers::ApplyGain, nullptr, &channelGain);
    if (Mix_PlayChannel(channel, chunk, isLooping ? PlayForever : 0) < 0) {
        _voices[channel] = NoVoice;
        return NoVoice;
    }
    return _lastVoice;
}

void Speakers::SetGain(Voice voice, Gain gain) {
    if (const auto channel = ChannelOf(voice)) {
        _gains[*channel].TargetLeft = Clamp01(gain.Left);
        _gains[*channel].TargetRight = Clamp01(gain.Right);
    }
}

// The voice ends at once; its channel fades out and is halted once it is silent.
void Speakers::Stop(Voice voice) {
    const auto channel = ChannelOf(voice);
    if (!channel) return;
    _voices[*channel] = NoVoice;
    _isFadingOut[*channel] = true;
    _gains[*channel].TargetLeft = 0;
    _gains[*channel].TargetRight = 0;
}

void Speakers::SetPaused(bool isPaused) {
    if (_isOpen) isPaused ? Mix_Pause(AllChannels) : Mix_Resume(AllChannels);
}

namespace {

float FactorOf(int channel, int channels, float left, float right) {
    return channel == 0 && channels > 1 ? left : channel == 1 ? right : (left + right) / 2;
}

// Once the loudness has reached its target it stays there: each channel keeps one factor, and a
// factor of one leaves the samples as they are. When every channel has the same factor, as a sound
// without a side has, the samples are scaled in one run rather than one channel after another.
void ScaleSteady(std::int16_t* samples, int frameCount, int channels, float left, float right) {
    bool isAlike = true;
    for (int channel = 1; channel < channels; ++channel)
        isAlike &= FactorOf(channel, channels, left, right) == FactorOf(0, channels, left, right);
    if (isAlike) {
        const float factor = FactorOf(0, channels, left, right);
        if (factor == 1) return;
        const int count = frameCount * channels;
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<std::int16_t>(static_cast<float>(samples[i]) * factor);
        return;
    }
    for (int channel = 0; channel < channels; ++channel) {
        const float factor = FactorOf(channel, channels, left, right);
        if (factor == 1) continue;
        std::int16_t* sample = samples + channel;
        for (int frame = 0; frame < frameCount; ++frame, sample += channels)
            *sample = static_cast<std::int16_t>(static_cast<float>(*sample) * factor);
    }
}

} // namespace

void ScaleTowards(std::int16_t* samples, int frameCount, int channels, float step, float& left,
                  float& right, float targetLeft, float targetRight) {
    int frame = 0;
    for (; frame < frameCount && (left != targetLeft || right != targetRight);
         ++frame, samples += channels) {
        left = MoveTowards(left, targetLeft, step);
        right = MoveTowards(right, targetRight, step);
        for (int channel = 0; channel < channels; ++channel) {
            samples[channel] = static_cast<std::int16_t>(static_cast<float>(samples[channel]) *
                                                         FactorOf(channel, channels, left, right));
        }
    }
    if (frame < frameCount) ScaleSteady(samples, frameCount - frame, channels, left, right);
}

// Runs on the sound thread, on the samples of one channel before they are mixed.
void Speakers::ApplyGain(int, void* samples, int byteCount, void* data) {
    ChannelGain& gain = *static_cast<ChannelGain*>(data);
    float left = gain.Left, right = gain.Right;
    const int frameCount = byteCount / static_cast<int>(sizeof(Sint16)) / gain.Channels;
    ScaleTowards(static_cast<std::int16_t*>(samples), frameCount, gain.Channels, gain.StepPerFrame,
                 left, right, gain.TargetLeft, gain.TargetRight);
    gain.Left = left;
    gain.Right = right;
}

Mix_Chunk* Speakers::Load(const AudioClip& clip) {
    if (!_chunks.Contains(clip.Name)) {
        const std::string file = Resources().ReadFile(ClipPath(clip)).value_or("");
        SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        _chunks.Add(clip.Name, Mix_LoadWAV_RW(stream, SDL_TRUE));
    }
    return _chunks.At(clip.Name);
}

int Speakers::FreeChannel() {
    HaltSilentChannels();
    return Mix_GroupAvailable(AllChannels);
}

void Speakers::HaltSilentChannels() {
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (!_isFadingOut[channel]) continue;
        const ChannelGain& gain = _gains[channel];
        if (Mix_Playing(channel) && (gain.Left > 0 || gain.Right > 0)) continue;
        Mix_HaltChannel(channel);
        _isFadingOut[channel] = false;
    }
}

std::optional<int> Speakers::ChannelOf(Voice voice) const {
    const auto found = std::ranges::find(_voices, voice);
    if (voice == NoVoice || found == _voices.end()) return std::nullopt;
    return static_cast<int>(found - _voices.begin());
}

} // namespace Host
