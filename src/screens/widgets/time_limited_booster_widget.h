// The picture of a booster, and the time for which it works.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class TimeLimitedBoosterWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(int minutes);
    // The picture is grey while the state is false.
    void SetState(bool state);

private:
    Handle<Image> _iconImage;
    Handle<Text> _amountText;
};

} // namespace Source
