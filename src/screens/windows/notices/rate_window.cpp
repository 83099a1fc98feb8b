#include "screens/windows/notices/rate_window.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "services/analytics/analytics_service.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/app_rating_service.h"
#include "state/model/rewards/reward_entities.h"
#include "state/rewards/reward_array_applier_service.h"

namespace Source {

void RateWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _colorSprite, _nonColorSprite, _stars, _rateButton,
                    _mainContent, _feedbackContent, _catImage, _catHappySprite, _catSadSprite,
                    _happyParticle, _particles, _back, _reward, _rewardText);
    fields.Optional("_communityButton", _communityButton);
    fields.Handler("SetStarsAmount", &RateWindow::SetStarsAmount);
    fields.Handler("Rate", &RateWindow::Rate);
    fields.Handler("Later", &RateWindow::Later);
    fields.Handler("Discord", &RateWindow::Discord);
}

void RateWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    ShowFeedback(false);
    SetStarsAmount(0);
    ShowCat(true);
    ShowReward(FennowKitGameConfig::Current().RateBonusReward);
    SetActiveSafe(_communityButton, !Outside<DeploymentSettings>().CommunityUrl.empty());
}

void RateWindow::OnHide() {
    Get::Service<AnalyticsService>()->Events->RateUsOpenClose(_starsAmount);
    AbstractPopupBase::OnHide();
}

void RateWindow::SetStarsAmount(int value) {
    _starsAmount = value;
    for (int i = 0; i < _stars.Count(); ++i)
        _stars[i]->SetSprite(i < value ? _colorSprite : _nonColorSprite);
    _rateButton->SetInteractable(value > 0);
    ShowCat(value == TopRating);
}

void RateWindow::Rate() {
    // A second tap while the window fades must not pay the reward again.
    if (!IsOpenOrOpening(State())) return;
    if (_starsAmount == TopRating) {
        Get::Service<AppRatingService>()->Rate(TopRating);
        Hide();
    } else {
        ShowFeedback(true);
    }
    if (const int gems = FennowKitGameConfig::Current().RateBonusReward) {
        Get::Service<RewardArrayApplierService>()->ApplyReward(Make<HardCurrencyRewardEntity>(gems),
                                                               "RateWindow");
    }
}

void RateWindow::Discord() { Get::Service<AppRatingService>()->JoinDiscord(false); }

void RateWindow::ShowFeedback(bool isShown) {
    _mainContent->SetActive(!isShown);
    _particles->SetActive(!isShown);
    _feedbackContent->SetActive(isShown);
}

void RateWindow::ShowCat(bool isHappy) {
    _catImage->SetSprite(isHappy ? _catHappySprite : _catSadSprite);
    _happyParticle->SetActive(isHappy);
}

void RateWindow::ShowReward(int gems) {
    constexpr float HeightWithReward = 700;
    _reward->SetActive(gems != 0);
    if (gems == 0) return;
    _back->SetSize(Axis::Vertical, HeightWithReward);
    _rewardText->SetText(ToText(gems));
}

} // namespace Source
