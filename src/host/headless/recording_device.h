// A device that has no clipboard, browser, motor or loudspeaker, and remembers what it was asked.
#pragma once

#include "engine/platform/audio.h"
#include "engine/platform/device.h"
#include "engine/widgets/input/screen.h"

namespace Host {

using namespace Engine;

class RecordingDevice final : public IClipboard,
                              public IBrowser,
                              public IVibration,
                              public IScreenOrientation,
                              public IAudioOutput {
public:
    struct Sound {
        std::string Clip;
        bool IsLooping = false;
        Gain Loudness;
        // As it was when the sound started.
        Gain StartLoudness;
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

    ScreenOrientation Orientation() const override {
        return Screen::Height() >= Screen::Width() ? ScreenOrientation::Portrait
                                                   : ScreenOrientation::LandscapeLeft;
    }
    // The display turns at once, keeping its density.
    void SetOrientation(ScreenOrientation orientation) override {
        if (orientation == Orientation()) return;
        const Vec2Int size = Screen::DisplaySize();
        Screen::SetDisplay({size.y, size.x}, Screen::Dpi());
    }

    Voice Play(const AudioClip& clip, bool isLooping, Gain gain) override {
        if (Sounds.Count() == MaxRecordedSounds) {
            auto& sounds = Sounds.Std();
            sounds.erase(sounds.begin(), sounds.begin() + MaxRecordedSounds / 2);
            _forgottenSounds += MaxRecordedSounds / 2;
        }
        Sounds.Add({clip.Name, isLooping, gain, gain});
        return _forgottenSounds + Sounds.Count();
    }
    void SetGain(Voice voice, Gain gain) override {
        if (Sound* sound = Recorded(voice)) sound->Loudness = gain;
    }
    void Stop(Voice voice) override {
        if (Sound* sound = Recorded(voice)) sound->WasStopped = true;
    }

    std::string Clipboard;
    List<std::string> OpenedUrls;
    // What it answers when asked whether it can.
    bool Vibrates = true;
    int Vibrations = 0;
    int HapticTicks = 0;
    // The sounds that were started, in order. A game that runs for days starts sounds without end,
    // so only the latest are kept: at least half of the maximum.
    static constexpr int MaxRecordedSounds = 1024;
    List<Sound> Sounds;

private:
    // The voice of the sound at index i is `_forgottenSounds` + i + 1.
    Sound* Recorded(Voice voice) {
        const int index = voice - 1 - _forgottenSounds;
        return Sounds.HasIndex(index) ? &Sounds[index] : nullptr;
    }

    int _forgottenSounds = 0;
};

} // namespace Host
