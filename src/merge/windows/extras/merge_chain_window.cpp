/*
 * Fills a fixed set of cells, wired in the scene, from the arguments of one showing. The window
 * turns each level into a small record, and the cell's view spreads that record over its nodes.
 * The view keeps no copy of it: its queries read the nodes' active flags back, so those flags are
 * the only state. Cells are reused between showings, so each showing switches every cell on or off
 * again.
 */
#include "merge/windows/extras/merge_chain_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout/layout_group.h"
#include "engine/widgets/text.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

// Decides only where arrows stop; it has to agree with how the cells are laid out in the scene.
constexpr int LevelsPerRow = 4;

} // namespace

void MergeChainItemView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _iconImage, _lockedGameObject, _selectedGameObject,
                    _arrowGameObject, _levelText);
}

void MergeChainItemView::SetData(const MergeChainItemData& data) {
    _levelText->SetText(ToText(data.Level));
    _iconImage->SetSprite(data.Icon);
    _iconImage->GetNode().SetActive(data.IsUnlocked);
    _lockedGameObject->SetActive(!data.IsUnlocked);
    _selectedGameObject->SetActive(data.IsSelected);
    _arrowGameObject->SetActive(data.IsArrowActive);
}

bool MergeChainItemView::IsUnlocked() const { return !_lockedGameObject->IsActiveSelf(); }
bool MergeChainItemView::IsSelected() const { return _selectedGameObject->IsActiveSelf(); }
bool MergeChainItemView::IsArrowActive() const { return _arrowGameObject->IsActiveSelf(); }

void MergeChainWindow::Describe(Fields& fields) {
    BaseScrollWindow::Describe(fields);
    fields.Required("_titleText", _titleText);
    HARTHOLD_FIELDS(fields, _items, _layoutGroups);
}

void MergeChainWindow::OnShow(const PopupArgument& args) {
    BaseScrollWindow::OnShow(args);
    const auto chain = args.Or<MergeChainWindowArgs>({});
    Get::LocalizationUtils().SetLocalizeText(_titleText, chain.TitleLocPair);
    for (const auto& row : _layoutGroups)
        row->SetAlignment(chain.TotalLevels == 1 ? Anchor::Center : Anchor::Left);
    // The loop runs over the cells, not the levels: levels beyond the last cell are not shown, and
    // missing arguments (a total of 0) switch all cells off.
    for (int i = 0; i < _items.Count(); ++i) {
        const int level = i + 1;
        const bool isShown = i < chain.TotalLevels;
        _items[i]->GetNode().SetActive(isShown);
        if (!isShown) continue;
        const bool isSelected = chain.SelectedLevel == level;
        // In a chain of 6, level 4 ends a row and level 6 ends the chain, so neither has an arrow,
        // while level 5 has one. A level without a picture gets an empty sprite.
        _items[i]->SetData({
            .Icon = chain.Icons.HasIndex(i) ? chain.Icons[i] : Sprite(),
            .Level = level,
            .IsUnlocked =
                (chain.IsForceOpen && isSelected) || chain.ChainData.Levels.Contains(level),
            .IsArrowActive = level != chain.TotalLevels && level % LevelsPerRow != 0,
            .IsSelected = isSelected,
        });
    }
}

} // namespace Source
