// A bubble that points at a widget and follows it, until the player taps anywhere.
#pragma once

#include "engine/tween/tween.h"
#include "ui/model/tooltip_events.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source::Tooltips {

class TooltipWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::TooltipWindow; }
    bool IsTopMost() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;
    void OnHide() override;
    void Update() override;

    void ShowMessage();
    void FollowHolder();
    void KeepBubbleOnScreen();

    Handle<Node> _pointerRoot;
    Handle<RectTransform> _bubble, _tip;
    Handle<Text> _messageText;

    // Set at the start of OnShow and cleared in OnHide; while it is empty, Update does nothing.
    std::optional<EventRequestShowTooltip> _tooltipRequest;
    // The growing of the bubble, killed before another starts and when the window hides.
    Tween _sequence;
    // Written by the container whenever it supplies the text; while true, Update asks again.
    bool _needUpdateMessage = false;
};

} // namespace Source::Tooltips
