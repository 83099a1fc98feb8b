/*
 * Renders a sound recipe to the bytes of a mono 16-bit WAV file. Synthesise fixes the length
 * first, then MixVoice renders each note once and adds it to the shared mix at every repeat.
 * Echoes are laid over the finished mix, and WavOf scales it and writes it out. The mix never
 * grows: MixInto wraps whatever runs past its end, so SecondsOf must leave room for the tails of a
 * sound that does not loop.
 */
#include "engine/platform/audio.h"
#include "pack/sound_recipe.h"

#include <random>

namespace Pack {

namespace {

using Samples = std::vector<float>;

constexpr float LongestClipSeconds = 120;
constexpr float LoudestPeak = 0.95f;
constexpr int EchoCount = 3;
// Of the sample rate: a partial that glides up fades out over this much below half the rate.
constexpr float FoldingMargin = 0.05f;

struct Partial {
    // Of the note's frequency.
    float Ratio;
    // May be negative, which turns the partial upside down, as every second one in a triangle wave
    // is.
    float Volume;
    // How much sooner than the note it dies away.
    float Haste;
};

// A few partials each, so that no wave is harsh.
List<Partial> PartialsOf(Wave wave) {
    switch (wave) {
    case Wave::Triangle: return {{1, 0.85f, 1}, {3, -0.095f, 1}, {5, 0.034f, 1}};
    case Wave::Square: return {{1, 0.8f, 1}, {3, 0.26f, 1}, {5, 0.14f, 1}, {7, 0.07f, 1}};
    case Wave::Pluck: return {{1, 0.7f, 1}, {2, 0.3f, 2}, {3, 0.15f, 3.5f}, {4, 0.06f, 5}};
    case Wave::Bell: return {{1, 0.7f, 1}, {2.76f, 0.2f, 2.5f}, {5.4f, 0.08f, 5}};
    default: return {{1, 1, 1}};
    }
}

int SamplesIn(float seconds) { return std::max(RoundToInt(seconds * ClipSampleRate), 0); }

// The factor by which something must change each sample to change by e^exponent in that time.
float RatePerSample(float exponent, float seconds) {
    // A time of zero gives the factor 1, so a Decay of 0 means that the note does not fade.
    return seconds > 0 ? std::exp(exponent / (seconds * ClipSampleRate)) : 1;
}

void AddPartial(Samples& tone, const SoundVoice& voice, float pitch, float seconds,
                const Partial& partial) {
    // A Slide of 12 semitones makes the exponent log 2, so the pitch doubles over the note.
    const float glide = RatePerSample(voice.Slide / 12 * std::log(2.0f), seconds);
    // After Decay seconds a partial of Haste 1 is down to 1/e, about 37%; one of Haste 2 gets
    // there in half the time.
    const float fade = RatePerSample(-partial.Haste, voice.Decay);
    const int held = SamplesIn(seconds);
    float turnsPerSample = pitch * partial.Ratio / ClipSampleRate;
    float level = partial.Volume;
    float turns = 0;
    float* const samples = tone.data();
    const int count = static_cast<int>(tone.size());
    // Above half the sample rate a partial would fold back as a false note, so it fades out on
    // its way there instead of stopping short.
    for (int i = 0; i < count && turnsPerSample < 0.5f; ++i) {
        // Full volume up to 0.45 turns per sample, half at 0.475 and silence at 0.5.
        const float headroom = Clamp01((0.5f - turnsPerSample) / FoldingMargin);
        samples[i] += level * headroom * sinf(2 * Pi * turns);
        turns += turnsPerSample;
        // Keeps the phase small, where a float is precise. One subtraction is enough, since a step
        // is below half a turn.
        if (turns >= 1) turns -= 1;
        // The glide stops where the release tail begins, so the tail holds the final pitch.
        if (i < held) turnsPerSample *= glide;
        level *= fade;
    }
}

void AddNoise(Samples& tone, const SoundVoice& voice) {
    // Default seeding gives the same noise on every run, so an unchanged recipe yields unchanged
    // samples.
    std::minstd_rand chance;
    const float fade = RatePerSample(-1, voice.Decay);
    float level = 1;
    for (float& sample : tone) {
        sample += level * (static_cast<float>(chance()) / static_cast<float>(chance.max()) * 2 - 1);
        level *= fade;
    }
}

void ShapeEnds(Samples& tone, const SoundVoice& voice) {
    const int count = static_cast<int>(tone.size());
    const int attack = SamplesIn(voice.Attack);
    const int release = SamplesIn(voice.Release);
    // An attack of 0 skips the loop, and with it the division by zero. Otherwise the first sample
    // becomes 0, which avoids a click; the release does the same for the last.
    for (int i = 0; i < std::min(attack, count); ++i) tone[i] *= static_cast<float>(i) / attack;
    for (int i = 0; i < std::min(release, count); ++i) {
        tone[count - 1 - i] *= static_cast<float>(i) / release;
    }
}

void Soften(Samples& tone, float cutoff) {
    const float follow = 1 - std::exp(-2 * Pi * cutoff / ClipSampleRate);
    float level = 0;
    // Each sample moves the running level a fraction of the way towards itself and then takes that
    // level, which smooths out fast changes.
    for (float& sample : tone) sample = level += (sample - level) * follow;
}

Samples RenderNote(const SoundVoice& voice, const Note& note) {
    const float seconds = note.Steps * voice.Step;
    // The release comes on top of the note's own length, so a tone overlaps the one after it.
    Samples tone(SamplesIn(seconds) + SamplesIn(voice.Release));
    if (voice.Wave == Wave::Noise) {
        AddNoise(tone, voice);
    } else {
        for (const float pitch : note.Pitches) {
            for (const Partial& partial : PartialsOf(voice.Wave)) {
                AddPartial(tone, voice, pitch, seconds, partial);
            }
        }
    }
    if (voice.LowPass > 0) Soften(tone, voice.LowPass);
    // Comes after the filter, whose lag would otherwise leave the end of the tone above silence.
    ShapeEnds(tone, voice);
    return tone;
}

// What runs past the end comes in again at the start, which makes a loop seamless.
void MixInto(Samples& mix, const Samples& sound, int start, float volume) {
    const std::size_t size = mix.size();
    float* const samples = mix.data();
    // The mix must not be empty, because the position is taken modulo its size.
    std::size_t position = start;
    for (const float sample : sound) samples[position++ % size] += sample * volume;
}

float SecondsOfOnePass(const SoundVoice& voice) {
    return voice.Step * voice.Notes.Notes.Sum([](const Note& note) { return note.Steps; });
}

void MixVoice(Samples& mix, const SoundVoice& voice) {
    float start = voice.Start;
    for (const Note& note : voice.Notes.Notes) {
        // A rest has no pitches and stays silent even in a Noise voice, so a noise note needs some
        // pitch, though its value is not used.
        const Samples tone = note.Pitches.IsEmpty() ? Samples() : RenderNote(voice, note);
        for (int pass = 0; pass < voice.Repeat; ++pass) {
            MixInto(mix, tone, SamplesIn(start + pass * SecondsOfOnePass(voice)), voice.Volume);
        }
        start += note.Steps * voice.Step;
    }
}

void AddEchoes(Samples& mix, const SoundRecipe& recipe) {
    // A copy, so that each echo repeats the original sound and not the echoes already added.
    const Samples dry = mix;
    float volume = 1;
    for (int echo = 1; echo <= EchoCount; ++echo) {
        // With EchoVolume 0.3 the echoes sound at 0.3, 0.09 and 0.027.
        MixInto(mix, dry, SamplesIn(echo * recipe.EchoDelay), volume *= recipe.EchoVolume);
    }
}

float SecondsOf(const SoundRecipe& recipe) {
    float seconds = 0;
    for (const SoundVoice& voice : recipe.Voices) {
        // A loop gets no room for its tails: they wrap round to its start.
        const float tail = recipe.Loop ? 0 : voice.Release + EchoCount * recipe.EchoDelay;
        seconds = std::max(seconds, voice.Start + voice.Repeat * SecondsOfOnePass(voice) + tail);
    }
    return seconds;
}

void AppendLittleEndian(std::string& bytes, int value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

std::string WavHeader(int sampleCount) {
    constexpr int sampleSize = sizeof(std::int16_t);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own field and the "RIFF" mark before it, 8 bytes in all.
    AppendLittleEndian(bytes, ClipHeaderSize - 8 + sampleCount * sampleSize, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4); // the size of this chunk
    AppendLittleEndian(bytes, 1, 2);  // uncompressed
    AppendLittleEndian(bytes, 1, 2);  // one channel
    AppendLittleEndian(bytes, ClipSampleRate, 4);
    AppendLittleEndian(bytes, ClipSampleRate * sampleSize, 4);
    AppendLittleEndian(bytes, sampleSize, 2);
    AppendLittleEndian(bytes, 8 * sampleSize, 2);
    bytes += "data";
    AppendLittleEndian(bytes, sampleCount * sampleSize, 4);
    return bytes;
}

// A mix that would clip is turned down as a whole.
std::string WavOf(const Samples& mix) {
    // Starting here keeps a quiet mix from being turned up. A peak of 1.9 halves the scale, which
    // brings the loudest sample to 0.95 of full range.
    float peak = LoudestPeak;
    for (const float sample : mix) peak = std::max(peak, std::abs(sample));
    const float scale = INT16_MAX * LoudestPeak / peak;
    std::string bytes = WavHeader(static_cast<int>(mix.size()));
    for (const float sample : mix) AppendLittleEndian(bytes, ToInt(sample * scale), 2);
    return bytes;
}

} // namespace

std::string Synthesise(const SoundRecipe& recipe) {
    const float seconds = SecondsOf(recipe);
    // Also keeps MixInto from dividing by the size of an empty mix.
    if (SamplesIn(seconds) == 0) throw FormatError("the sound has no length");
    if (seconds > LongestClipSeconds) throw FormatError("the sound lasts over two minutes");

    Samples mix(SamplesIn(seconds));
    for (const SoundVoice& voice : recipe.Voices) MixVoice(mix, voice);
    if (recipe.EchoDelay > 0) AddEchoes(mix, recipe);
    return WavOf(mix);
}

} // namespace Pack
