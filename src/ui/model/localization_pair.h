// A reference to a text, which can be looked up again after the language has changed:
//
//     LocalizationPair("Reward.Coins", ESheet::Interface, amount).WithPattern("+{0}")
//
// An asset writes it as "Sheet/Key", as "Key" for the Interface sheet, or as an object.
#pragma once

#include "engine/data/codec.h"
#include "ui/model/sheets.h"

namespace Source {

struct LocalizationPair {
    LocalizationPair() = default;
    template <class... Args>
    LocalizationPair(std::string key, Localization::ESheet sheet, const Args&... arguments)
        : Key(std::move(key)), ESheet(sheet), SubArray{ToText(arguments)...} {}

    LocalizationPair WithPattern(std::string pattern) const;
    // The text in the current language, filled with `SubArray` and wrapped in `Pattern`.
    std::string Localized() const;

    void Describe(Fields& fields);
    bool operator==(const LocalizationPair&) const = default;

    std::string Key;
    std::string Pattern = "{0}";
    Localization::ESheet ESheet = Localization::ESheet::Common;
    List<std::string> SubArray;
};

} // namespace Source

namespace Engine {
ENGINE_VALUE_CODEC(Source::LocalizationPair);
}
