/*
 * Shows the card that the arguments name, with its picture made anew from a template for each
 * showing. When the arguments carry a view origin, the window listens to its open steps and brings
 * up the accept button once every part is open; without one it shows the preview state. The
 * listener is tied to the origin, so both OnShow and OnHide detach it.
 */
#include "shop/daily/triple_rewards_card_window.h"

#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "shop/daily/triple_rewards_card_container.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

// The accept button waits a moment, so that a tap meant for the last part does not close the card.
constexpr float AcceptDelaySeconds = 2;

} // namespace

void TripleRewardsCardWindow::Describe(Fields& fields) {
    BaseScrollWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _close2Button, _acceptButton, _title, _offerParrent,
                    _tapToContinueHolder);
}

void TripleRewardsCardWindow::MapButtonClickCallbacks() {
    BaseScrollWindow::MapButtonClickCallbacks();
    // The accept button has no action of its own: it closes the window through the same handler.
    MapButton(_close2Button, {this, &TripleRewardsCardWindow::HandleCloseButton});
    MapButton(_acceptButton, {this, &TripleRewardsCardWindow::HandleCloseButton});
}

void TripleRewardsCardWindow::OnShow(const PopupArgument& args) {
    BaseScrollWindow::OnShow(args);
    const auto& shown = args.As<TripleRewardsCardWindowArgs>();
    _acceptButton->GetNode().SetActive(false);
    if (_offer) _offer->GetNode().Destroy();
    _offer = nullptr;
    // This must come before the assignment below, after which the previous origin could no longer
    // be reached and would go on calling UpdateSteps.
    if (_viewOrigin) _viewOrigin->OpenSteps.RemoveListenersOf(this);
    _viewOrigin = shown.ViewOrigin;

    const auto original =
        Resources().LoadTemplate<TripleRewardsCardContainer>("TripleRewardCard/" + shown.Id);
    // `_offer` stays null here, which the next OnShow allows for.
    if (!original) return Log::Error("No picture for the triple reward card " + shown.Id);
    _offer = Instantiate(original, _offerParrent);

    if (_viewOrigin) {
        _tapToContinueHolder->SetActive(false);
        _closeButton->GetNode().SetActive(true);
        Get::LocalizationUtils().SetLocalizeText(
            _title, LocalizationPair("TripleRewardCard.Title", Localization::ESheet::Interface));
        _offer->Init(_viewOrigin);
        _viewOrigin->OpenSteps.AddListener(this, &TripleRewardsCardWindow::UpdateSteps, true);
    } else {
        _tapToContinueHolder->SetActive(true);
        _closeButton->GetNode().SetActive(false);
        Get::LocalizationUtils().SetLocalizeText(
            _title, LocalizationPair(shown.Id, Localization::ESheet::Cards));
        _offer->InitPreviewState();
    }
}

void TripleRewardsCardWindow::OnHide() {
    BaseScrollWindow::OnHide();
    if (_viewOrigin) _viewOrigin->OpenSteps.RemoveListenersOf(this);
    // Closing within the delay would otherwise let EnableAccept run on a hidden window.
    _acceptDelay.Kill();
}

void TripleRewardsCardWindow::UpdateSteps(const List<std::string>& openSteps) {
    // Parts are matched by id, not by number: with parts a, b and c, the steps a and c keep the
    // button hidden until b arrives.
    const bool isAllOpen =
        _viewOrigin->Parts.All([&](const auto& part) { return openSteps.Contains(part->PartID); });
    _acceptButton->GetNode().SetActive(isAllOpen);
    if (!isAllOpen) return;
    _acceptButton->SetInteractable(false);
    if (const Handle<Image> image = _acceptButton->GetNode().GetComponent<Image>())
        image->SetGrey(true);
    // Another update with all parts open starts the wait again instead of leaving two calls
    // pending.
    _acceptDelay.Kill();
    _acceptDelay =
        Tweens::DelayedCall(AcceptDelaySeconds, {this, &TripleRewardsCardWindow::EnableAccept});
}

void TripleRewardsCardWindow::EnableAccept() {
    _acceptButton->SetInteractable(true);
    if (const Handle<Image> image = _acceptButton->GetNode().GetComponent<Image>())
        image->SetGrey(false);
}

} // namespace Source
