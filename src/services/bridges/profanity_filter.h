// Masks the rude words in names that players type. The word lists ship with the game, one list a
// language; matching ignores case and looks at whole words only.
#pragma once

#include "core/prelude.h"
#include "engine/data/fields.h"

namespace Source {

struct ProfanityWordList {
    void Describe(Fields& fields);

    std::string Language;
    List<std::string> BadWords;
};

class ProfanityFilter : public Asset {
public:
    static constexpr const char* AssetPath = "Kits/ProfanityFilter";

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // Every list of the game; empty when the asset is missing.
    static Shared<ProfanityFilter> LoadAllWordLists();

    // Each bad word becomes as many asterisks as it has characters; the rest stays as typed.
    std::string ReplaceBadWords(std::string_view text) const;

    List<ProfanityWordList> WordLists;

private:
    List<std::u32string> _badWords;
};

} // namespace Source
