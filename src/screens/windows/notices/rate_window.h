// Asks for a rating. Five stars lead to the store; fewer invite the player to say what is wrong.
#pragma once

#include "engine/data/media.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Source {

class RateWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::RateWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    void SetStarsAmount(int value);
    void Rate();
    void Later() { Hide(); }
    void Discord();

private:
    static constexpr int TopRating = 5;

    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void ShowFeedback(bool isShown);
    void ShowCat(bool isHappy);
    void ShowReward(int gems);
    void PayForTheRating() const;

    Sprite _colorSprite, _nonColorSprite;
    List<Handle<Image>> _stars;
    Handle<Button> _rateButton;
    Handle<Node> _mainContent, _feedbackContent;
    Handle<Image> _catImage;
    Sprite _catHappySprite, _catSadSprite;
    Handle<Node> _happyParticle, _particles;
    Handle<RectTransform> _back;
    Handle<Node> _reward;
    Handle<Text> _rewardText;
    // Shown only where the deployment has a community to join.
    Handle<Node> _communityButton;
    int _starsAmount = 0;
};

} // namespace Source
