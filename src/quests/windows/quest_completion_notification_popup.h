// The banner that slides in when a quest is completed. A tap on it opens the quest log.
#pragma once

#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class QuestCompletionNotificationPopup : public AbstractPopupBase {
public:
    static constexpr float ShowXPos = 0;
    static constexpr float HideXPos = 600;

    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::QuestCompletionNotificationPopup; }
    bool IsTopMost() const override { return true; }
    bool IsLockInput() const override { return false; }

private:
    // Takes a `Shared<QuestTaskData>`, which is dropped while another quest's banner shows.
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void OpenQuestLog();
    Tween Slide(float from, float to);
    void MoveTo(float x);

    Handle<RectTransform> _contentHolder;
    Handle<Button> _redirectToQuestButton;
    Handle<Text> _descriptionText;

    bool _showed = false;
    Tween _animation;
};

} // namespace Source
