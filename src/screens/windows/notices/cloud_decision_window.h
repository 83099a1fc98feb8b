// Shows the progress on the device next to the cloud copy and reports which one the player keeps.
// Its argument is a `CloudDecisionWindowArgs`. It stays above every other window.
#pragma once

#include "screens/model/cloud_decision_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class CloudDecisionWindow : public AbstractPopupBase {
public:
    // Prestige level, stars and hard currency, each after its sprite.
    static constexpr auto ProgressFormat =
        " <size=48><sprite=5></size>{2}  <size=48><sprite=2></size>{0}  <size=48><sprite=3></size> "
        "{1}";

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::ChooseSaveWindow; }
    bool IsTopMost() const override { return true; }

    static std::string ProgressText(const PlayerProgressData& progress);
    // The short date and time, in local time.
    static std::string TimeText(std::int64_t unixTime);

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void Update() override;
    void Choose(CloudDecisionResult result);

    Handle<Button> _useCloudButton, _useLocalButton, _disableCloudSaveButton;
    Handle<Text> _cloudProgressText, _localProgressText, _cloudTimeText, _localTimeText,
        _descriptionText;
    CloudDecisionWindowArgs _args;
};

} // namespace Source
