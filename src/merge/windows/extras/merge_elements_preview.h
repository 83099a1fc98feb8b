// A sheet of every chain of piece pictures, one row a chain, to check the icon set at a glance.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"
#include "engine/scene/component.h"

namespace Source {

class MergeIconsSettings;

class MergeElementsPreview : public Component {
public:
    void Describe(Fields& fields) override;

    // Items, spawners, income boosters, boxes, then chests, each kind in list order; the template
    // row is hidden afterwards.
    void PreviewIcons();

private:
    void Start() override { PreviewIcons(); }
    void AddRow(const std::string& title, const List<Sprite>& icons);

    // A text, and at "Layout/LevelContainer" a cell whose first child is an image.
    Handle<Node> _elementContainer;
    Shared<MergeIconsSettings> _iconsSettings;
};

} // namespace Source
