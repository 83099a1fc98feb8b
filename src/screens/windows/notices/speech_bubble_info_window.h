// Puts a guest's speech bubble into words, and goes away by itself. Its argument is a
// `SpeechBubbleInfoWindowArgs`.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class SpeechBubbleInfoWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SpeechBubbleInfoWindow; }
    bool IsBackButtonAvailable() const override { return true; }
    // Takes effect after a short delay.
    void HandleCloseButton() override;

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void StopTimers();

    Handle<Image> _icon, _subIcon;
    Handle<Text> _title;
    float _hideDelay = 0.5f;
    float _delay = 3.5f;
    RoutineHandle _timeout, _requestedHide;
};

} // namespace Source
