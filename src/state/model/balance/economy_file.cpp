#include "state/model/balance/economy_file.h"

#include "engine/data/codec.h"

namespace Source {

void ParsingFileAsset::Describe(Fields& fields) {
    fields("SheetId", SheetId);
    fields("TextAsset", TextAsset);
}

void EconomyFilesContainer::Describe(Fields& fields) {
    fields("DocumentId", DocumentId);
    fields("FileAssets", FileAssets);
}

void EconomyFile::Describe(Fields& fields) { fields("WebAssets", WebAssets); }

void GameConstantEconomy::Describe(Fields& fields) {
    fields("id", id);
    fields("value", value);
}

std::optional<std::string> FindConstant(const List<GameConstantEconomy>& constants,
                                        std::string_view key) {
    const auto* constant = constants.Find([&](const auto& row) { return row.id == key; });
    return constant ? std::optional(constant->value) : std::nullopt;
}

} // namespace Source
