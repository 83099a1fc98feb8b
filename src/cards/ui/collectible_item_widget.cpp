/*
 * Shows one collectible by listening to its count, availability and timer. The count drives most
 * of the look: it sets the text and colour, then chooses between the rarity look and the grey
 * inactive one. Availability decides which timer text is visible, while the timer fills both. A
 * target count, set separately, turns the plain count into progress towards a requirement.
 */
#include "cards/ui/collectible_item_widget.h"

#include "cards/collectibles/collectible_view_origins.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/tooltips/tooltip_widget.h"

namespace Source {

void CollectibleItemRarityData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, BackColor, BackSprite);
}

void CollectibleItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Optional("_tooltipWidget", _tooltipWidget);
    HARTHOLD_FIELDS(fields.Required, _icon, _backImage, _tooltipBackImage, _nameText,
                    _timerAvailableText, _timerLockedText, _countText);
    HARTHOLD_FIELDS(fields, _defaultCounterTextColor, _greenCounterTextColor, _rarityDatas,
                    _inactiveRarityData);
    // The four handlers take no arguments, so each rarity has its own name here.
    fields.Handler("ApplyContentCommon", &CollectibleItemWidget::ApplyContentCommon);
    fields.Handler("ApplyContentRare", &CollectibleItemWidget::ApplyContentRare);
    fields.Handler("ApplyContentEpic", &CollectibleItemWidget::ApplyContentEpic);
    fields.Handler("ApplyContentLegendary", &CollectibleItemWidget::ApplyContentLegendary);
}

// Replaces the current origin; null just releases it. The target count is not reset, so an owner
// that uses targets sets it again after rebinding.
void CollectibleItemWidget::InitOrigin(const Shared<CollectibleItemViewOrigin>& origin) {
    DeinitOrigin();
    // OnAvailabilityChanged dereferences the origin unchecked, so it has to be in place before the
    // listeners are added.
    _origin = origin;
    if (!_origin) return;
    _origin->ItemsCount.AddListener(this, &CollectibleItemWidget::OnCountChanged, true);
    _origin->IsAvailable.AddListener(this, &CollectibleItemWidget::OnAvailabilityChanged, true);
    _origin->TimerSeconds.AddListener(this, &CollectibleItemWidget::OnTimerChanged, true);
    _icon->SetSprite(_origin->IconSprite);
    Get::LocalizationUtils().SetLocalizeText(
        _nameText, LocalizationPair("ItemName_" + _origin->CollectibleId(), ESheet::Collectibles));
    if (_tooltipWidget) _tooltipWidget->RegisterContainer(Handle<ITooltipContainer>(this));
}

void CollectibleItemWidget::DeinitOrigin() {
    // Makes a second call harmless, which lets InitOrigin and OnDestroy call this without asking
    // first.
    if (!_origin) return;
    _origin->ItemsCount.RemoveListenersOf(this);
    _origin->IsAvailable.RemoveListenersOf(this);
    _origin->TimerSeconds.RemoveListenersOf(this);
    _origin = nullptr;
}

void CollectibleItemWidget::SetTargetCount(int targetCount) {
    _targetCount = targetCount;
    // Repeats the count step with the current value, as the text and its colour depend on the
    // target too. Without an origin the target is just remembered.
    if (_origin) OnCountChanged(_origin->ItemsCount.Value());
}

// Without a target a count of 3 reads "x3". With a target of 5 it reads "3/5" in the default
// colour, and "5/5" or "7/5" in the green one.
void CollectibleItemWidget::OnCountChanged(int count) {
    if (_targetCount == -1) {
        _countText->SetText(Format("x{0}", count));
        _countText->SetColor(_defaultCounterTextColor);
    } else {
        _countText->SetText(Format("{0}/{1}", count, _targetCount));
        _countText->SetColor(count < _targetCount ? _defaultCounterTextColor
                                                  : _greenCounterTextColor);
    }
    // Owning at least one decides the active look, whether or not the target is reached.
    SetActiveState(count > 0);
}

// The grey look stands for the inactive material.
void CollectibleItemWidget::SetActiveState(bool state) {
    _icon->SetGrey(!state);
    if (!state) return ApplyLook(_inactiveRarityData);
    // Without an origin there is no rarity to look up, so the icon loses its grey but the
    // background stays as it was.
    if (_origin) ApplyRarity(_origin->RarityType());
}

// A rarity missing from _rarityDatas changes nothing.
void CollectibleItemWidget::ApplyRarity(RarityType rarity) {
    if (const CollectibleItemRarityData* look =
            _rarityDatas.Find([rarity](const CollectibleItemRarityData& entry) {
                return entry.RarityType == rarity;
            }))
        ApplyLook(*look);
}

void CollectibleItemWidget::ApplyLook(const CollectibleItemRarityData& look) {
    // An empty sprite means keep the present background; the tooltip colour is applied in either
    // case.
    if (look.BackSprite) _backImage->SetSprite(look.BackSprite);
    _tooltipBackImage->SetColor(look.BackColor);
}

void CollectibleItemWidget::OnAvailabilityChanged(bool isAvailable) {
    // A day or week of -1 means no such limit. If both are -1, neither timer text is shown;
    // otherwise exactly one is.
    const bool isRestricted = _origin->AvailableDay() != -1 || _origin->AvailableWeek() != -1;
    _timerAvailableText->GetNode().SetActive(isRestricted && isAvailable);
    _timerLockedText->GetNode().SetActive(isRestricted && !isAvailable);
}

void CollectibleItemWidget::OnTimerChanged(float seconds) {
    // Negative seconds count as zero, so a timer that has run past its end does not show a
    // negative time.
    const std::string time = TimeSpanUtils::TimeSpanToHhMmLocalized(
        TimeSpan::FromSeconds(std::max(0.0, static_cast<double>(seconds))));
    _timerAvailableText->SetText(time);
    // On two lines, the time stays whole below the word before it.
    _timerLockedText->SetText(
        Format(Lang::Get("CollectiblesWindow.AvailableIn", ESheet::Collectibles),
               Format("<nobr>{0}</nobr>", time)));
}

std::string CollectibleItemWidget::GetTooltipMessage(bool& needUpdate) {
    // Gives the flag a defined value for the case without an origin; otherwise the origin receives
    // it and may change it.
    needUpdate = false;
    return _origin ? _origin->GetTooltipMessage(needUpdate) : std::string();
}

void CollectibleItemWidget::OnDestroy() {
    // Removes the listeners that point at this widget while it still exists.
    DeinitOrigin();
    UIElement::OnDestroy();
}

} // namespace Source
