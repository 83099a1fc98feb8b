// The level chain of one kind of piece, in rows of four: the levels found so far show their
// pictures, the others a lock, and the level asked about is marked.
#pragma once

#include "merge/model/merge_model.h"
#include "ui/model/localization_pair.h"
#include "ui/windows/base_scroll_window.h"

namespace Engine {
class Image;
class LayoutGroup;
class Text;
} // namespace Engine

namespace Source {

struct MergeChainWindowArgs {
    MergeChainData ChainData;
    // Level 1 first.
    List<Sprite> Icons;
    int SelectedLevel = 0;
    int TotalLevels = 0;
    LocalizationPair TitleLocPair;
    // Shows the asked level as found even when it is not.
    bool IsForceOpen = false;
};

struct MergeChainItemData {
    Sprite Icon;
    int Level = 0;
    bool IsUnlocked = false;
    bool IsArrowActive = false;
    bool IsSelected = false;
};

class MergeChainItemView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetData(const MergeChainItemData& data);

    bool IsUnlocked() const;
    bool IsSelected() const;
    bool IsArrowActive() const;

private:
    Handle<Image> _iconImage;
    Handle<Node> _lockedGameObject;
    Handle<Node> _selectedGameObject;
    Handle<Node> _arrowGameObject;
    Handle<Text> _levelText;
};

class MergeChainWindow : public BaseScrollWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeChainWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    const List<Handle<MergeChainItemView>>& Items() const { return _items; }

private:
    void OnShow(const PopupArgument& args) override;

    Handle<Text> _titleText;
    List<Handle<MergeChainItemView>> _items;
    List<Handle<LayoutGroup>> _layoutGroups;
};

} // namespace Source
