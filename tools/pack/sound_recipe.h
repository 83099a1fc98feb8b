// The recipes in assets/sounds/, and their synthesis. assets/README.md describes each field.
#pragma once

#include "engine/data/codec.h"

namespace Pack {

using namespace Engine;

ENGINE_ENUM(Wave, Sine, Triangle, Square, Pluck, Bell, Noise);

struct Note {
    // In hertz: several for a chord, none for a rest.
    List<float> Pitches;
    float Steps = 1;
};

// Written as "C4 E4:2 - C4+E4+G4:0.5".
struct Melody {
    List<Note> Notes;
};

struct SoundVoice {
    void Describe(Fields& fields);

    Pack::Wave Wave = Wave::Sine;
    Melody Notes;
    int Repeat = 1;
    float Volume = 0.5f;
    // Seconds.
    float Start = 0;
    float Step = 0.1f;
    float Attack = 0.005f;
    float Decay = 0;
    float Release = 0.05f;
    // Semitones over the length of each note.
    float Slide = 0;
    // Hertz; 0 leaves the sound unfiltered.
    float LowPass = 0;
};

struct SoundRecipe {
    void Describe(Fields& fields);

    List<SoundVoice> Voices;
    bool Loop = false;
    float EchoDelay = 0;
    float EchoVolume = 0.3f;
};

// The bytes of a WAV file. Throws a FormatError for a recipe that is too long or too short.
std::string Synthesise(const SoundRecipe& recipe);

} // namespace Pack

namespace Engine {
ENGINE_VALUE_CODEC(Pack::Melody);
}
