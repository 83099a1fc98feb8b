// A mentor explains why the game asks to track the player. Its argument is an `IDFAWindowArgs`.
#pragma once

#include "screens/model/idfa_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class IDFAWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::IDFAWindow; }
    bool IsTopMost() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void Answer(bool isAllowed);

    Handle<Button> _allow, _cancel;
    Handle<Text> _title, _description, _mentorText;
    Action<bool> _result;
};

} // namespace Source
