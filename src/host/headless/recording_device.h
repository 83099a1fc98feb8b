// A device that has no clipboard, browser, motor or loudspeaker, and remembers what it was asked.
#pragma once

#include "engine/platform/audio.h"
#include "engine/platform/device.h"

namespace Host {

using namespace Engine;

class RecordingDevice final : public IClipboard,
                              public IBrowser,
                              public IVibration,
                              public IAudioOutput {
public:
    struct Sound {
        std::string Clip;
        bool IsLooping = false;
        Gain Loudness;
        bool WasStopped = false;
    };

    std::string Text() const override { return Clipboard; }
    void SetText(const std::string& text) override { Clipboard = text; }
    void Open(const std::string& url) override {
        if (!url.empty()) OpenedUrls.Add(url);
    }
    bool CanVibrate() const override { return Vibrates; }
    void Vibrate() override { ++Vibrations; }
    bool HapticTick() override { return ++HapticTicks > 0; }

    Voice Play(const AudioClip& clip, bool isLooping, Gain gain) override {
        Sounds.Add({clip.Name, isLooping, gain});
        return Sounds.Count();
    }
    void SetGain(Voice voice, Gain gain) override { Sounds[voice - 1].Loudness = gain; }
    void Stop(Voice voice) override { Sounds[voice - 1].WasStopped = true; }

    std::string Clipboard;
    List<std::string> OpenedUrls;
    // What it answers when asked whether it can.
    bool Vibrates = true;
    int Vibrations = 0;
    int HapticTicks = 0;
    // Every sound that was started, in order.
    List<Sound> Sounds;
};

} // namespace Host
