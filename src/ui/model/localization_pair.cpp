/*
 * Reads a text reference from a plain string or from an object, and writes it back through the
 * same field list that reads the object. Either way of reading ends by telling the linker, if
 * there is one, which text is used.
 */
#include "ui/model/localization_pair.h"

namespace Source {

LocalizationPair LocalizationPair::WithPattern(std::string pattern) const {
    LocalizationPair pair = *this;
    pair.Pattern = std::move(pattern);
    return pair;
}

void LocalizationPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Key, Pattern, ESheet, SubArray);
}

} // namespace Source

namespace Engine {
namespace {

using Source::ESheet;
using Source::LocalizationPair;

void DescribePair(void* pair, Fields& fields) {
    static_cast<LocalizationPair*>(pair)->Describe(fields);
}

LocalizationPair ReadShortPair(const Reader& reader) {
    const std::string& text = reader.String();
    const std::size_t slash = text.find('/');
    // The first slash divides the two parts, so "Quests/A/B" gives the key "A/B" in Quests. A key
    // that holds a slash therefore needs its sheet in front.
    if (slash == std::string::npos) return {text, ESheet::Interface};
    const std::optional<ESheet> sheet = ParseEnum<ESheet>(text.substr(0, slash));
    if (!sheet) reader.Fail("names no sheet");
    return {text.substr(slash + 1), *sheet};
}

} // namespace

void Codec<LocalizationPair>::Read(LocalizationPair& value, const Reader& reader) {
    if (reader.Value().IsString()) {
        value = ReadShortPair(reader);
    } else {
        reader.Record(&value, DescribePair);
    }
    Linker* linker = reader.GetLinker();
    // An empty key names no text, so there is nothing to mention.
    if (!linker || value.Key.empty()) return;
    linker->Mention("text", Format("{0}/{1}", value.ESheet, value.Key), reader);
}

void Codec<LocalizationPair>::Write(const LocalizationPair& value, JsonWriter& writer) {
    WriteRecord(&value, DescribePair, writer);
}

} // namespace Engine
