// Sound through SDL_mixer. Without a sound device every call does nothing.
#pragma once

#include "engine/platform/audio.h"

#include <array>
#include <atomic>
#include <cstdint>

struct Mix_Chunk;

namespace Host {

using namespace Engine;

// Scales `frameCount` frames of `channels` interleaved samples by a loudness that moves towards
// its target by `step` with every frame: the first channel by the left, the second by the right,
// any others by both's mean (a single channel too). `left` and `right` are left where they reach.
void ScaleTowards(std::int16_t* samples, int frameCount, int channels, float step, float& left,
                  float& right, float targetLeft, float targetRight);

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

    // The loudness of a channel, which the sound thread moves towards its target a little with
    // every sample, so that neither a change nor a stop is heard as a click.
    struct ChannelGain {
        std::atomic<float> TargetLeft = 0, TargetRight = 0;
        std::atomic<float> Left = 0, Right = 0;
        // Of the output.
        int Channels = 2;
        float StepPerFrame = 1;
    };
    static void ApplyGain(int channel, void* samples, int byteCount, void* gain);

    Mix_Chunk* Load(const AudioClip& clip);
    int FreeChannel();
    std::optional<int> ChannelOf(Voice voice) const;
    // Halts the stopped channels that have faded out.
    void HaltSilentChannels();

    bool _isOpen = false;
    Voice _lastVoice = NoVoice;
    std::array<Voice, ChannelCount> _voices{};
    std::array<ChannelGain, ChannelCount> _gains;
    std::array<bool, ChannelCount> _isFadingOut{};
    Map<std::string, Mix_Chunk*> _chunks;
};

} // namespace Host
