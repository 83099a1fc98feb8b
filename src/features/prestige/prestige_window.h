// Shown inside the prestige scene: the next rank, its reward, and the choice to rank up. Its
// argument is a `PrestigeWindowArgs`.
#pragma once

#include "features/model/prestige_events.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class RewardView;

class PrestigeWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::PrestigeWindow; }
    bool IsBackButtonAvailable() const override { return true; }
    bool IsTopMost() const override { return true; }
    void HandleCloseButton() override;

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void OnRankUpPressed();

    Handle<Button> _rankUp, _closeButton;
    Handle<Text> _rankText, _prestigeBonusDescrText;
    Handle<RewardView> _rewardView;
    PrestigeWindowArgs _args;
};

} // namespace Source
