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
#include "state/model/statistics/general_statistic.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/claim_change_ids.h"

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
    PayForTheRating();
    if (_starsAmount == TopRating) {
        Get::Service<AppRatingService>()->Rate(TopRating);
        Hide();
    } else {
        ShowFeedback(true);
    }
}

// Paid before the rating is noted, the gems reach the ledger's file before the statistics that hold
// it: a kill between the two leaves the window to ask again, and a rating given again there pays
// under the same ids, so that the ledger and the backend count it once. The top rating, which ends
// the asking, pays once for the install; a lower one once for each time the window asks.
void RateWindow::PayForTheRating() const {
    const int gems = FennowKitGameConfig::Current().RateBonusReward;
    if (gems == 0) return;
    const int asked =
        Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AppRatingUsingCount;
    const std::string when = _starsAmount == TopRating ? "top" : "asked/" + ToText(asked);
    GrantClaim(ClaimKey("rating", when), [gems] {
        Get::Service<RewardArrayApplierService>()->ApplyReward(Make<HardCurrencyRewardEntity>(gems),
                                                               "RateWindow");
    });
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
