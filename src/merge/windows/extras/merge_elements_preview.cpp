/*
 * Builds the sheet from a single template row in the scene: each chain gets a copy of the row, and
 * each further level a copy of that row's cell. The rows go under the template's own parent, and
 * the template serves only as a pattern.
 */
#include "merge/windows/extras/merge_elements_preview.h"

#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_icons_settings.h"

namespace Source {

void MergeElementsPreview::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _elementContainer, _iconsSettings);
}

void MergeElementsPreview::PreviewIcons() {
    const MergeIconsSettings& icons = *_iconsSettings;
    for (const auto& chain : icons.ItemIcons) AddRow(NameOf(chain.ItemType), chain.LevelIcons);
    for (const auto& chain : icons.SpawnerIcons)
        AddRow(NameOf(chain.SpawnerType), chain.LevelIcons);
    for (const auto& chain : icons.IncomeBoosterIcons)
        AddRow(NameOf(chain.IncomeBoosterType), chain.LevelIcons);
    for (const auto& chain : icons.BoxIcons) AddRow(NameOf(chain.BoxType), chain.LevelIcons);
    for (const auto& chain : icons.ChestIcons) AddRow(NameOf(chain.ChestType), chain.LevelIcons);
    // Must follow the last copy. Rows are only added and never cleared, so a second call would
    // list all chains again.
    _elementContainer->SetActive(false);
}

// A chain without pictures gets its title only.
void MergeElementsPreview::AddRow(const std::string& title, const List<Sprite>& icons) {
    const Handle<Node> row = Instantiate(_elementContainer, _elementContainer->Parent());
    row->SetActive(true);
    if (const auto text = row->GetComponentBelow<Text>(Inactive::Include)) text->SetText(title);
    const Handle<Node> cell = row->Find("Layout/LevelContainer");
    if (!cell) return;
    cell->SetActive(!icons.IsEmpty());
    for (int i = 0; i < icons.Count(); ++i) {
        // The row's own cell takes the first picture, so three pictures need two copies. A copy
        // starts out with the first picture and then gets its own.
        const Handle<Node> levelCell = i == 0 ? cell : Instantiate(cell, cell->Parent());
        if (const auto image = levelCell->GetComponentBelow<Image>(Inactive::Include))
            image->SetSprite(icons[i]);
    }
}

} // namespace Source
