/*
 * Shows the piggy bank on the HUD as either a filling or a full pig, and asks for its window on a
 * click. The service hands over the shared view origin through InitOrigin; after that, listeners
 * on the amount, the unlock flag and the location type switch the two holders, the whole node and
 * the sprites. The click itself only goes out as an event on the view bus, which PiggyBankService
 * answers.
 */
#include "features/piggy_bank/piggy_bank_button_widget.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "features/model/feature_events.h"
#include "features/model/piggy_bank_view_origin.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void PiggyBankButtonWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _fillingHolder, _maxFillHolder, _fillingImage, _maxFillImage,
                    _fillingSprite, _maxFillImageSprite, _fillingSpriteEvent,
                    _maxFillImageSpriteEvent);
    fields.Optional("_fillingSpriteBF", _fillingSpriteBF);
    fields.Optional("_maxFillImageSpriteBF", _maxFillImageSpriteBF);
    fields.Required("_clickButton", _clickButton);
}

bool PiggyBankButtonWidget::IsApproximatelyOne(float fill) {
    // The tolerance absorbs rounding: 0.9999995 is off by 0.0000005 and counts as one, 0.999 does
    // not. A NaN or infinite fill, which a bank without capacity gives, fails both comparisons and
    // so counts as not full.
    const float difference = std::abs(1 - fill);
    return difference < 1e-6f * std::max(std::abs(fill), 1.0f) ||
           difference < 8 * std::numeric_limits<float>::denorm_min();
}

void PiggyBankButtonWidget::InitOrigin(const Shared<PiggyBankViewOrigin>& origin) {
    UpdateIcon();
    // Stored before the amount's listener is added, because OnAmountChanged reads the capacity
    // through it.
    _origin = origin;
    // The HUD lives as long as the game, and so do these listeners.
    origin->CurrentAmount.AddListener(this, &PiggyBankButtonWidget::OnAmountChanged, true);
    origin->IsUnlocked.AddListener(
        this, [this](bool isUnlocked) { GetNode().SetActive(isUnlocked); }, true);
    ViewCommonVars& vars = Get::ViewVars();
    vars.IsBlackFriday.AddListener(this, [this] { UpdateIcon(); }, true);
    vars.CurrentLocationType.AddListener(this, [this] { UpdateIcon(); }, true);
}

void PiggyBankButtonWidget::UpdateIcon() {
    const bool isEvent = Get::ViewVars().CurrentLocationType.Value() != LocationType::Regular;
    _fillingImage->SetSprite(isEvent ? _fillingSpriteEvent : _fillingSprite);
    _maxFillImage->SetSprite(isEvent ? _maxFillImageSpriteEvent : _maxFillImageSprite);
}

void PiggyBankButtonWidget::OnAmountChanged(float amount) {
    const bool isFull = IsApproximatelyOne(amount / _origin->MaxAmount);
    _maxFillHolder->SetActive(isFull);
    _fillingHolder->SetActive(!isFull);
}

void PiggyBankButtonWidget::OnEnable() {
    _clickButton->Clicked.Add(this, &PiggyBankButtonWidget::OnClick);
}

void PiggyBankButtonWidget::OnDisable() {
    if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
}

void PiggyBankButtonWidget::OnClick() { ViewEventBus::Publish(EventShowPiggyBank{}); }

} // namespace Source
