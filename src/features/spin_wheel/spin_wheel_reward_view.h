// One reward on the wheel, or the prize shown large in its middle.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {
class RewardDataEntity;
}

namespace Source::SpinWheel::View {

class SpinWheelRewardView : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(const RewardDataEntity& item);

private:
    Handle<Image> _icon;
    Handle<Text> _titleText, _countText;
};

} // namespace Source::SpinWheel::View

namespace Source {
using SpinWheel::View::SpinWheelRewardView;
}
