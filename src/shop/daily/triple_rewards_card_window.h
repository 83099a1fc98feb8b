// Shows one triple reward card: a running card with the buttons of its parts, or, for a card that
// is not running, a preview of everything it held.
#pragma once

#include "ui/windows/base_scroll_window.h"

namespace Engine {
class Text;
}

namespace Source {

class TripleRewardsCardContainer;
class TripleRewardsCardViewOrigin;

class TripleRewardsCardWindow : public UI::BaseScrollWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::TripleRewardsCardWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

private:
    void UpdateSteps(const List<std::string>& openSteps);
    void EnableAccept();

    Handle<Button> _close2Button;
    Handle<Button> _acceptButton;
    Handle<Text> _title;
    Handle<Node> _offerParrent;
    Handle<Node> _tapToContinueHolder;
    Handle<TripleRewardsCardContainer> _offer;
    Shared<TripleRewardsCardViewOrigin> _viewOrigin;
    Tween _acceptDelay;
};

} // namespace Source
