#include "host/desktop/speakers.h"

#include "engine/assets/asset_library.h"
#include "engine/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Host {

namespace {

constexpr int OutputRate = 44'100;
constexpr int StereoChannels = 2;
constexpr int BufferSamples = 1024;
constexpr int PlayForever = -1;
constexpr int AllChannels = -1;

Uint8 LevelOf(float gain) { return static_cast<Uint8>(RoundToInt(Clamp01(gain) * UINT8_MAX)); }

} // namespace

Speakers::Speakers() {
    _isOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
              Mix_OpenAudio(OutputRate, AUDIO_S16SYS, StereoChannels, BufferSamples) == 0;
    if (_isOpen) {
        Mix_AllocateChannels(ChannelCount);
    } else {
        Log::Info(Format("Playing without sound: {0}", SDL_GetError()));
    }
}

Speakers::~Speakers() {
    for (Mix_Chunk* chunk : _chunks.Values()) Mix_FreeChunk(chunk);
    if (_isOpen) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

IAudioOutput::Voice Speakers::Play(const AudioClip& clip, bool isLooping, Gain gain) {
    if (!_isOpen) return NoVoice;
    Mix_Chunk* chunk = Load(clip);
    const int channel = FreeChannel();
    if (!chunk || channel < 0) return NoVoice;

    _voices[channel] = ++_lastVoice;
    // The gain comes first, so that a muted sound is never heard.
    SetGain(_lastVoice, gain);
    Mix_PlayChannel(channel, chunk, isLooping ? PlayForever : 0);
    return _lastVoice;
}

void Speakers::SetGain(Voice voice, Gain gain) {
    if (const auto channel = ChannelOf(voice)) {
        Mix_SetPanning(*channel, LevelOf(gain.Left), LevelOf(gain.Right));
    }
}

void Speakers::Stop(Voice voice) {
    if (const auto channel = ChannelOf(voice)) Mix_HaltChannel(*channel);
}

void Speakers::SetPaused(bool isPaused) {
    if (_isOpen) isPaused ? Mix_Pause(AllChannels) : Mix_Resume(AllChannels);
}

Mix_Chunk* Speakers::Load(const AudioClip& clip) {
    if (!_chunks.Contains(clip.Name)) {
        const std::string file = Resources().ReadFile(ClipPath(clip)).value_or("");
        SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        _chunks.Add(clip.Name, Mix_LoadWAV_RW(stream, SDL_TRUE));
    }
    return _chunks.At(clip.Name);
}

int Speakers::FreeChannel() const { return Mix_GroupAvailable(AllChannels); }

std::optional<int> Speakers::ChannelOf(Voice voice) const {
    const auto found = std::ranges::find(_voices, voice);
    if (voice == NoVoice || found == _voices.end()) return std::nullopt;
    return static_cast<int>(found - _voices.begin());
}

} // namespace Host
