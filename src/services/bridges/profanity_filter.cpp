/*
 * Loads word lists from an asset and masks listed words in a text. On loading, the lists of all
 * languages are merged into one folded list, and ReplaceBadWords folds each word of the text in
 * the same way before looking it up.
 */
#include "services/bridges/profanity_filter.h"

#include "engine/assets/asset_library.h"
#include "engine/data/codec.h"

namespace Source {

namespace {

bool IsWordCharacter(char32_t character) { return IsLetter(character) || IsDigit(character); }

std::u32string Folded(std::u32string_view word) { return ToUtf32(ToLower(ToUtf8(word))); }

} // namespace

void ProfanityWordList::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Language, BadWords); }

void ProfanityFilter::Describe(Fields& fields) { fields("WordLists", WordLists); }

void ProfanityFilter::OnLoaded() {
    // Cleared first, so loading again does not add every word twice.
    _badWords.Clear();
    for (const auto& list : WordLists) {
        for (const auto& word : list.BadWords) {
            // Trimmed because words cut from a text never carry spaces, so an untrimmed entry
            // would never match.
            if (!IsBlank(word)) _badWords.Add(Folded(ToUtf32(Trim(word))));
        }
    }
}

Shared<ProfanityFilter> ProfanityFilter::LoadAllWordLists() {
    return Resources().Load<ProfanityFilter>(AssetPath);
}

// Walks through runs of letters and digits and looks up each whole run. With "bar" listed, "Bar,
// barn" becomes "***, barn". Working in UTF-32 gives one asterisk per character, not per byte.
std::string ProfanityFilter::ReplaceBadWords(std::string_view text) const {
    std::u32string characters = ToUtf32(text);
    std::size_t start = 0;
    while (start < characters.size()) {
        if (!IsWordCharacter(characters[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < characters.size() && IsWordCharacter(characters[end])) ++end;
        const std::u32string word = Folded({characters.data() + start, end - start});
        if (_badWords.Contains(word))
            std::fill(characters.begin() + start, characters.begin() + end, U'*');
        start = end;
    }
    return ToUtf8(characters);
}

} // namespace Source
