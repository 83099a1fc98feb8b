/*
 * Names the fields of the shared balance records for the codec and finds constants by their id.
 */
#include "state/model/balance/economy_file.h"

#include "engine/data/codec.h"

namespace Source {

void ParsingFileAsset::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, SheetId, TextAsset); }

void EconomyFilesContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DocumentId, FileAssets);
}

void EconomyFile::Describe(Fields& fields) { fields("WebAssets", WebAssets); }

void GameConstantEconomy::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, id, value); }

std::optional<std::string> FindConstant(const List<GameConstantEconomy>& constants,
                                        std::string_view key) {
    const auto* constant = constants.Find([&](const auto& row) { return row.id == key; });
    // Of several rows with the same id the first counts. A missing constant gives nullopt, which
    // callers can tell from one whose text is empty.
    return constant ? std::optional(constant->value) : std::nullopt;
}

} // namespace Source
