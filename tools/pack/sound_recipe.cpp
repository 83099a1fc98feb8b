/*
 * Turns the text of a recipe into the structures that the synthesiser plays. The Describe methods
 * bind the fields by name, and the Melody codec splits its string into words, which ParseNote and
 * ParsePitch turn into lengths and frequencies. One unreadable word fails the whole recipe.
 */
#include "pack/sound_recipe.h"

namespace Pack {

namespace {

constexpr float ConcertPitch = 440;
constexpr int ConcertOctave = 4;
constexpr int SemitonesPerOctave = 12;

// "A4", "F#3" or "Bb5".
std::optional<float> ParsePitch(std::string_view name) {
    // A letter's position is its distance in semitones above C, the blanks standing for the black
    // keys: F is at 5, A at 9.
    constexpr std::string_view scale = "C D EF G A B";
    const std::size_t letter = name.empty() ? scale.npos : scale.find(name.front());
    if (letter == scale.npos) return std::nullopt;
    name.remove_prefix(1);
    // Gives 1 for a sharp, -1 for a flat and 0 for neither; the next line skips a character only
    // when it is not 0.
    const int accidental = name.starts_with('#') - name.starts_with('b');
    const std::optional<int> octave = ParseInt(name.substr(accidental != 0));
    if (!octave || *octave < 0 || *octave > 8) return std::nullopt;

    // "F#3" gives 5 - 9 + 1 - 12 = -15 semitones from A4, which is about 185 Hz.
    const int semitones = static_cast<int>(letter) - static_cast<int>(scale.find('A')) +
                          accidental + (*octave - ConcertOctave) * SemitonesPerOctave;
    return ConcertPitch * std::exp2(static_cast<float>(semitones) / SemitonesPerOctave);
}

std::optional<Note> ParseNote(const std::string& word) {
    const List<std::string> parts = Split(word, ':');
    const std::optional<float> steps = parts.Count() == 1 ? 1.0f : ParseFloat(parts[1]);
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (parts.Count() > 2 || !steps || !(*steps > 0)) return std::nullopt;

    Note note{.Steps = *steps};
    if (parts[0] == "-") return note;
    for (const std::string& name : Split(parts[0], '+')) {
        const std::optional<float> pitch = ParsePitch(name);
        if (!pitch) return std::nullopt;
        note.Pitches.Add(*pitch);
    }
    return note;
}

} // namespace

void SoundVoice::Describe(Fields& fields) {
    fields("Wave", Wave);
    fields.Required("Notes", Notes);
    fields("Repeat", Repeat);
    fields("Volume", Volume);
    fields("Start", Start);
    fields("Step", Step);
    fields("Attack", Attack);
    fields("Decay", Decay);
    fields("Release", Release);
    fields("Slide", Slide);
    fields("LowPass", LowPass);
}

void SoundRecipe::Describe(Fields& fields) {
    fields.Required("Voices", Voices);
    fields("Loop", Loop);
    fields("EchoDelay", EchoDelay);
    fields("EchoVolume", EchoVolume);
}

} // namespace Pack

void Engine::Codec<Pack::Melody>::Read(Pack::Melody& value, const Reader& reader) {
    for (const std::string& word : Split(reader.String(), ' ')) {
        // Doubled spaces yield empty words, and "|" may part the bars; neither takes any time.
        if (word.empty() || word == "|") continue;
        const std::optional<Pack::Note> note = Pack::ParseNote(word);
        if (!note) reader.Fail("\"" + word + "\" is no note");
        value.Notes.Add(*note);
    }
}

// Recipes are only ever read.
void Engine::Codec<Pack::Melody>::Write(const Pack::Melody&, JsonWriter& writer) { writer.Null(); }
