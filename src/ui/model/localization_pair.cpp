#include "ui/model/localization_pair.h"

#include "engine/data/codec.h"

namespace Source {

LocalizationPair LocalizationPair::WithPattern(std::string pattern) const {
    LocalizationPair pair = *this;
    pair.Pattern = std::move(pattern);
    return pair;
}

void LocalizationPair::Describe(Fields& fields) {
    fields("Key", Key);
    fields("Pattern", Pattern);
    fields("ESheet", ESheet);
    fields("SubArray", SubArray);
}

} // namespace Source
