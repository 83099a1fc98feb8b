// The base of every balance asset, and the small pieces that several of them share.
#pragma once

#include "core/prelude.h"

namespace Source {

struct ParsingFileAsset {
    void Describe(Fields& fields);

    std::string SheetId;
    std::string TextAsset;
};

// The spreadsheets from which an asset was built. The game never reads them.
struct EconomyFilesContainer {
    void Describe(Fields& fields);

    std::string DocumentId;
    List<ParsingFileAsset> FileAssets;
};

class EconomyFile : public Asset {
public:
    void Describe(Fields& fields) override;

    EconomyFilesContainer WebAssets;

protected:
    EconomyFile() = default;
};

// A named constant. Each reader parses the text as it needs it.
struct GameConstantEconomy {
    void Describe(Fields& fields);

    std::string id;
    std::string value;
};

std::optional<std::string> FindConstant(const List<GameConstantEconomy>& constants,
                                        std::string_view key);

// The first row that matches, or else the last. Throws for an empty table.
template <class Row, class Test> const Row& FirstOrLast(const List<Row>& rows, Test matches) {
    const Row* row = rows.Find(matches);
    return row ? *row : rows.Last();
}

// Keeps the first occurrence of each item.
template <class T> List<T> WithoutRepeats(const List<T>& items) {
    Set<T> distinct;
    for (const T& item : items) distinct.Add(item);
    return distinct.Items();
}

} // namespace Source
