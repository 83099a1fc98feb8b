// One reward inside a window: its picture, its name and, when there are several, their number.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class RewardDataEntity;

class RewardView : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const RewardDataEntity& item);

private:
    Handle<Image> _rewardIconImage;
    Handle<Text> _rewardTitleText;
    Handle<Text> _countText;
    Handle<Node> _counterRoot;
};

} // namespace Source
