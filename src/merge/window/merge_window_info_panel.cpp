/*
 * Keeps one selected piece on display and updates when the piece or its timer reports a change.
 * `SetItemSelected` is the entry point: it drops the listeners on the old piece, picks the layout,
 * listens to the new piece and ends in `OnElementRefreshed`, which decides which actions show.
 * Button taps only publish requests on the view event bus. Button listeners last from `OnEnable`
 * to `OnDisable`, while those on the piece and its timer last until the next selection.
 */
#include "merge/window/merge_window_info_panel.h"

#include "core/events/buses.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_events.h"
#include "shop/widgets/ui_purchase_button.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

std::string TimerArgument(float seconds) {
    return "<sprite=4> " + TimeSpanUtils::TimeSpanToHhMmLocalized(
                               TimeSpan::FromSeconds(static_cast<double>(seconds)));
}

// An empty key gives empty text without a lookup.
std::string Localized(const LocalizationPair& pair) {
    return pair.Key.empty() ? std::string() : pair.Localized();
}

} // namespace

void MergeWindowInfoPanel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _iconImage, _emptyState, _selectedState, _infoButton,
                    _levelText, _titleText, _descrText, _undoDescrText, _timerText, _undoHolder,
                    _undoButton, _trashHolder, _trashButton, _gemsSpendHolder, _gemsSpendText,
                    _purchaseButton, _watchAdHolder, _watchAdButton, _claimHolder, _claimButton,
                    _openHolder, _openAnimHolder, _openButton, _openTimerText);
}

void MergeWindowInfoPanel::OnEnable() {
    _openAnimHolder->SetLocalScale(Vec3::One());
    _trashButton->Clicked.Add(this, [] { ViewEventBus::Publish(EventRequestTrashMergeElement{}); });
    _undoButton->Clicked.Add(this,
                             [] { ViewEventBus::Publish(EventRequestRestoreMergeElement{}); });
    _purchaseButton->Button()->Clicked.Add(
        this, [] { ViewEventBus::Publish(EventRequestSpeedUpMergeElement{}); });
    _watchAdButton->Clicked.Add(this,
                                [] { ViewEventBus::Publish(EventRequestWatchAdMergeElement{}); });
    _openButton->Clicked.Add(this, [] { ViewEventBus::Publish(EventRequestOpenMergeElement{}); });
    _infoButton->Clicked.Add(this, [this] {
        // This request and the claim below carry the piece itself, so they are skipped when
        // nothing is selected; the other requests carry no data.
        if (_selectedElement)
            ViewEventBus::Publish(
                EventRequestShowMergeChainPopup{.Element = _selectedElement, .IsForceOpen = false});
    });
    _claimButton->Clicked.Add(this, [this] {
        if (_selectedElement)
            ViewEventBus::Publish(EventRequestClaimMergeElement{.Element = _selectedElement});
    });
}

void MergeWindowInfoPanel::OnDisable() {
    // Removal goes by owner, since the lambdas added in `OnEnable` are not kept anywhere to be
    // removed one by one. Without it, enabling the panel again would add a second set and a tap
    // would publish twice.
    for (const auto& button : {_trashButton, _undoButton, _purchaseButton->Button(), _watchAdButton,
                               _openButton, _infoButton, _claimButton})
        button->Clicked.RemoveAllOf(this);
}

// Has to run while `_selectedElement` and `_timer` still point to the old piece. Once they are
// replaced, its callbacks could no longer be reached for removal and would go on updating the
// panel for a piece that is not selected.
void MergeWindowInfoPanel::StopListening() {
    if (_selectedElement)
        _selectedElement->OnRefresh.Remove(this, &MergeWindowInfoPanel::OnElementRefreshed);
    if (_timer) _timer->RemoveListener(this, &MergeWindowInfoPanel::OnTimerUpdated);
    _timer = nullptr;
}

void MergeWindowInfoPanel::SetItemSelected(const Shared<MergeElement>& element,
                                           MergeWindowInfoPanelState state) {
    // Set early, because `OnElementRefreshed` reads it to hide the trash in the undo state. It
    // keeps the requested value even when `element` is null, though the panel then shows the empty
    // layout.
    _state = state;
    StopListening();
    _selectedElement = element;
    SetState(element ? state : MergeWindowInfoPanelState::Empty);
    if (!element) return;
    element->OnRefresh.Add(this, &MergeWindowInfoPanel::OnElementRefreshed);
    if (const auto info = element->GetMergePanelInfo()) {
        _iconImage->SetSprite(info->Icon);
        _levelText->SetText(ToText(info->Level));
        _titleText->SetText(Localized(info->TitleText));
        _descrText->SetText(Localized(info->DescriptionText));
        _timer = info->Timer;
        if (_timer) _timer->AddListener(this, &MergeWindowInfoPanel::OnTimerUpdated, true);
    }
    OnElementRefreshed();
}

bool MergeWindowInfoPanel::TryClearSelectedElement(const Shared<MergeItem>& item) {
    // The null check matters: a null item would equal an empty selection and be reported as
    // cleared.
    if (!item || _selectedElement != item.As<MergeElement>()) return false;
    SetItemSelected(nullptr, _state);
    return true;
}

void MergeWindowInfoPanel::SetState(MergeWindowInfoPanelState state) {
    const bool isEmpty = state == MergeWindowInfoPanelState::Empty;
    const bool isUndo = state == MergeWindowInfoPanelState::Undo;
    _emptyState->SetActive(isEmpty);
    _selectedState->SetActive(!isEmpty);
    _descrText->GetNode().SetActive(!isUndo);
    _undoDescrText->GetNode().SetActive(isUndo);
    _undoHolder->SetActive(isUndo);
    _infoButton->GetNode().SetActive(!isEmpty);
}

void MergeWindowInfoPanel::OnElementRefreshed() {
    const Shared<MergeElement>& element = _selectedElement;
    if (!element) return;
    const MergeElementType type = element->ElementType();
    // A spawner qualifies only at its top level, while items and income boosters qualify at lower
    // levels too. The trash is still held back below for a piece that provides ads, that can spend
    // gems now, or that is shown in the undo state.
    const bool isTrashCandidate = type == MergeElementType::Item ||
                                  type == MergeElementType::IncomeBooster ||
                                  (type == MergeElementType::Spawner && element->IsMaxLevel());
    // Each cast gives null for a piece of another kind, so the matching holder is hidden for it.
    const auto ads = element.As<IAdsProviderElement>();
    const auto gems = element.As<IGemSpenderElement>();
    const auto chest = element.As<MergeChest>();
    const bool canSpendGems = gems && gems->CanSpendGems();

    _watchAdHolder->SetActive(ads && ads->CanWatchAd());
    _gemsSpendHolder->SetActive(canSpendGems);
    _openHolder->SetActive(chest && !chest->IsOpening && !chest->IsOpen);
    _trashHolder->SetActive(isTrashCandidate && !ads && _state != MergeWindowInfoPanelState::Undo &&
                            !canSpendGems);
    if (gems) _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(gems->GemsCost()));
    if (chest) {
        _openTimerText->SetText(TimerArgument(static_cast<float>(chest->OpenTime())));
        // A chest's description is read again on each refresh, while the icon, level and title are
        // set only on selection.
        if (const auto info = chest->GetMergePanelInfo())
            _descrText->SetText(Localized(info->DescriptionText));
    }
    _gemsSpendText->SetText(gems ? gems->GemsSpendTitle() : std::string());
    _timerText->GetNode().SetActive(_timer && _timer->Value() > 0);
    const bool isClaimable = type == MergeElementType::IncomeBooster && element->IsMaxLevel();
    // An income booster at its top level can pass the trash test above, so the trash is hidden
    // again and claim takes its place.
    if (isClaimable) _trashHolder->SetActive(false);
    _claimHolder->SetActive(isClaimable);
}

void MergeWindowInfoPanel::OnTimerUpdated(float seconds) {
    const bool isBubble =
        _selectedElement && _selectedElement->ElementType() == MergeElementType::Bubble;
    const std::string key = isBubble ? "merge_interface_bubble_timer" : "merge_interface_opens";
    _timerText->SetText(Format(Lang::Get(key, ESheet::Merge), TimerArgument(seconds)));
    // Zero hides the text, by the same rule as in `OnElementRefreshed`, so an elapsed timer leaves
    // nothing on the panel.
    _timerText->GetNode().SetActive(seconds > 0);
}

void MergeWindowInfoPanel::HighlightOpenButton() {
    // A repeated call may cut a pulse midway, so the scale returns to 1 before the new one: 0.25 s
    // up to 1.15 and 0.25 s back.
    _openButtonSeq.Kill();
    _openAnimHolder->SetLocalScale(Vec3::One());
    _openButtonSeq = Tweens::Sequence(this)
                         .Append(Tweens::Scale(_openAnimHolder, 1.15f, 0.25f))
                         .Append(Tweens::Scale(_openAnimHolder, 1.0f, 0.25f));
}

bool MergeWindowInfoPanel::IsActionShown(const char* action) const {
    // A `string_view` makes `==` compare characters, where two `const char*` would compare
    // addresses. A name that matches none of the five below gets the undo holder.
    const std::string_view name = action;
    const Handle<Node>& holder = name == "Trash"   ? _trashHolder
                                 : name == "Gems"  ? _gemsSpendHolder
                                 : name == "Ad"    ? _watchAdHolder
                                 : name == "Open"  ? _openHolder
                                 : name == "Claim" ? _claimHolder
                                                   : _undoHolder;
    return holder->IsActiveSelf();
}

std::string MergeWindowInfoPanel::TimerText() const { return _timerText->GetText(); }

} // namespace Source
