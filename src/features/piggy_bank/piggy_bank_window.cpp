/*
 * Shows one bank's origin while the popup is open and turns its buttons into events on the view
 * bus. OnShow takes the origin from the popup argument, ties the bar and the buy button to its
 * observable values and sets the unbought look; OnHide lets the origin go. A press changes nothing
 * here by itself: the look of a finished purchase comes from calls to the public success methods,
 * which need the window to be showing an origin for the bar to drain.
 */
#include "features/piggy_bank/piggy_bank_window.h"

#include "core/events/buses.h"
#include "core/text/string_utils.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "features/model/feature_events.h"
#include "features/model/piggy_bank_view_origin.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "state/model/balance/feature_economies.h"
#include "ui/localization/lang.h"

#include <cmath>

namespace Source {
namespace {

// The cast drops the fraction, so 1999.9 coins print as 1999 and the bar's text does not run ahead
// of the bank.
std::string Thousands(float value) {
    return StringUtils::GetNumberWithCommas(static_cast<int>(value));
}

// Whole coins with group separators, rounded half away from zero as the store's texts print them.
std::string RoundedThousands(float value) {
    // An amount of 2.5 gives 3 here but 2 in Thousands, so the two are not interchangeable.
    return StringUtils::GetNumberWithCommas(static_cast<int>(std::lround(value)));
}

bool IsEventLocation() {
    return Get::ViewVars().CurrentLocationType.Value() != LocationType::Regular;
}

} // namespace

void PiggyTypeColorMapping::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _graphic, _colors, _locationTypes);
}

void PiggyTypeColorMapping::UpdateImageColor() const {
    // The index check also covers a color list shorter than the type list: with three types and
    // two colors, the third type has index 2 and the graphic keeps the color it had.
    const int index = _locationTypes.IndexOf(Get::ViewVars().CurrentLocationType.Value());
    if (_colors.HasIndex(index)) _graphic->SetColor(_colors[index]);
}

void PiggyBankWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _buyButton, _inventoryButton, _closeButton, _progressFillImage,
                    _progressText, _priceText, _purchaseMessage, _cardShardsText, _title,
                    _underTitleDescription, _underTitleDescriptionBF, _bonusTextBF, _rewardText,
                    _additionalRewardHolder);
    fields.Optional("_offerHolder", _offerHolder);
    HARTHOLD_FIELDS(fields.Required, _rewardHolder, _blackFridayBonusHolder, _emblemObject,
                    _eventWarning);
    fields.Optional("_coinsRainVfx", _coinsRainVfx);
    // The effect and sound handles may stay empty, and the getters hand them out as they are, so a
    // caller has to test them first.
    fields.Optional("_pigBreakAudio", _pigBreakAudio);
    fields.Optional("_coinsRainAudio", _coinsRainAudio);
    fields.Optional("_imageColorMapping", _imageColorMapping);
}

void PiggyBankWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = args.As<Shared<PiggyBankViewOrigin>>();

    const bool isBlackFriday = Get::ViewVars().IsBlackFriday.Value();
    _blackFridayBonusHolder->SetActive(isBlackFriday);
    _underTitleDescription->SetEnabled(!isBlackFriday);
    _underTitleDescriptionBF->SetEnabled(isBlackFriday);
    _bonusTextBF->SetEnabled(isBlackFriday);

    // Each of the two listeners reads the other value from the origin when it runs, so a change of
    // either redraws both the bar and its text.
    _origin->MaxAmount.AddListener(
        Showing(), [this](float max) { UpdateProgress(_origin->CurrentAmount, max); }, true);
    _origin->CurrentAmount.AddListener(
        Showing(), [this](float current) { UpdateProgress(current, _origin->MaxAmount); }, true);
    _origin->IsPurchaseAvailable.AddListener(
        Showing(), [this](bool isAvailable) { OnPurchaseAvailable(isAvailable); }, true);

    // Without a product in the catalogue there is no price to show, and the bank cannot be bought.
    _priceText->SetText(_origin->IapInfo ? _origin->IapInfo->LocalizePriceWithCurrencyCode()
                                         : Lang::Get("PiggyBankWindow.NoPrice", ESheet::Interface));
    // Unlike the bar, this text takes the amount once per showing and does not follow later
    // changes.
    _bonusTextBF->SetText(
        Format(Lang::Get("PiggyBankWindow.Description_TurkeyBonus", ESheet::Interface),
               Outside<Application>().LocalNumber(RoundedThousands(_origin->CurrentAmount))));
    ShowCardShards();

    // An earlier purchase may have left the reward and the inventory button on display; these two
    // calls bring back the offer and write 0 over the old reward.
    ShowSuccessfulPurchaseContent(false, 0);
    ShowInventoryButton(false);
    UpdatePiggyInfoAndTitle();
}

void PiggyBankWindow::OnHide() {
    _origin = nullptr;
    // A drain still running would go on stepping after the window is hidden; its callback also
    // tests the origin, which is already null by now.
    if (_progressTween.IsPlaying()) _progressTween.Kill();
    AbstractPopupBase::OnHide();
}

void PiggyBankWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &PiggyBankWindow::HandleCloseButton});
    MapButton(_buyButton, {this, &PiggyBankWindow::OnBuyButton});
    MapButton(_inventoryButton, {this, &PiggyBankWindow::OnInventoryButton});
}

void PiggyBankWindow::HandleCloseButton() {
    ViewEventBus::Publish(EventHidePiggyBank{.NeedOpenInventory = false});
}

void PiggyBankWindow::OnInventoryButton() {
    ViewEventBus::Publish(EventHidePiggyBank{.NeedOpenInventory = true});
}

// Only asks for the purchase; the bar and buttons stay as they are until the success methods are
// called.
void PiggyBankWindow::OnBuyButton() { ViewEventBus::Publish(EventRequestClaimPiggyBankReward{}); }

void PiggyBankWindow::ShowCardShards() {
    // Zero stays on display when there is no origin, no economy data or no Pet entry in the
    // additional reward.
    int shards = 0;
    if (_origin && _origin->EconomyData) {
        for (const auto& entity : _origin->EconomyData->AdditionalReward->GetArray()) {
            if (entity->GetRewardType() == RewardType::Pet) shards = entity->Amount();
        }
    }
    _cardShardsText->SetText(
        Format(Lang::Get("PiggyBankWindow.BonusAmount", ESheet::Interface), shards));
}

void PiggyBankWindow::UpdatePiggyInfoAndTitle() {
    for (const auto& mapping : _imageColorMapping) mapping.UpdateImageColor();
    // One branch is a temporary, so the whole expression is one too; binding it to a const
    // reference keeps the string alive to the end of the method.
    const std::string& key = Get::ViewVars().IsBlackFriday.Value()
                                 ? std::string("PiggyBankWindow.Title_Special")
                                 : _origin->TitleKey;
    _title->SetText(Lang::Get(key, ESheet::Interface));
    _eventWarning->SetActive(IsEventLocation());
    _emblemObject->SetActive(IsEventLocation());
}

void PiggyBankWindow::UpdateProgress(float current, float max) {
    // A capacity of zero gives an empty bar instead of a division by zero; 250 of 1000 fills it to
    // 0.25.
    _progressFillImage->SetFillAmount(max > 0 ? current / max : 0);
    _progressText->SetText(Thousands(current) + "/" + Thousands(max));
}

// The message is read only when the availability listener runs, so the origin must hold the new
// text before the flag changes.
void PiggyBankWindow::OnPurchaseAvailable(bool isAvailable) {
    _buyButton->SetInteractable(isAvailable);
    _purchaseMessage->SetText(_origin->PurchaseMessage);
}

// Scales the displayed amount from 1 down to 0 and leaves the origin's amount alone: with 4000
// coins, the halfway step shows 2000. The origin must therefore keep the old amount until the
// drain ends. Killing the previous tween first keeps two drains from writing to the same bar.
void PiggyBankWindow::AnimateSuccess(float duration) {
    _progressTween.Kill();
    _progressTween =
        Tweens::Value(1, 0, duration,
                      {this,
                       [this](float value) {
                           if (!_origin) return;
                           UpdateProgress(_origin->CurrentAmount * value, _origin->MaxAmount);
                       }})
            .SetEase(Ease::Linear);
}

void PiggyBankWindow::ShowSuccessfulPurchaseContent(bool success, int amount) {
    _rewardHolder->SetActive(success);
    _rewardText->SetText("<sprite=1> " + StringUtils::GetNumberWithCommas(amount));
}

// The parts of the offer take the opposite state to the inventory button, so the buy and inventory
// buttons are not active together.
void PiggyBankWindow::ShowInventoryButton(bool isInventoryState) {
    _inventoryButton->GetNode().SetActive(isInventoryState);
    _buyButton->GetNode().SetActive(!isInventoryState);
    if (_offerHolder) _offerHolder->SetActive(!isInventoryState);
    _additionalRewardHolder->SetActive(!isInventoryState);
    _purchaseMessage->GetNode().SetActive(!isInventoryState);
}

} // namespace Source
