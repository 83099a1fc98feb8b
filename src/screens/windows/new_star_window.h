// Celebrates a new star and counts up the inn's rating, which is its argument. When it closes, the
// star flies to the HUD.
#pragma once

#include "engine/tween/tween.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
class TweenAnimation;
} // namespace Engine

namespace Source {

class NewStarWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::NewStarWindow; }
    bool IsTopMost() const override { return true; }
    void HandleCloseButton() override;

private:
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void ShowRating(float fraction);
    void Skip();

    Handle<Text> _bonus;
    Handle<Button> _closeButton, _skipButton;
    Handle<Node> _vfx;
    float _vfxDelay = 1.5f;
    // The entrance is over when the first of them is.
    List<Handle<TweenAnimation>> _tweenAnimations;

    float _rating = 0;
    bool _isSkipped = false;
    List<Tween> _entrance;
    Tween _countUp;
};

} // namespace Source
