// Sound through SDL_mixer. Without a sound device every call does nothing.
#pragma once

#include "engine/platform/audio.h"

#include <array>

struct Mix_Chunk;

namespace Host {

using namespace Engine;

class Speakers final : public IAudioOutput {
public:
    Speakers();
    ~Speakers() override;

    Voice Play(const AudioClip& clip, bool isLooping, Gain gain) override;
    void SetGain(Voice voice, Gain gain) override;
    void Stop(Voice voice) override;
    void SetPaused(bool isPaused);

private:
    static constexpr int ChannelCount = 32;

    Mix_Chunk* Load(const AudioClip& clip);
    int FreeChannel() const;
    std::optional<int> ChannelOf(Voice voice) const;

    bool _isOpen = false;
    Voice _lastVoice = NoVoice;
    std::array<Voice, ChannelCount> _voices{};
    Map<std::string, Mix_Chunk*> _chunks;
};

} // namespace Host
