/*
 * Shows the result of an absence and passes on the player's answer to it. Showing the window only
 * raises the flag of the double offer; `Set` then stores the four amounts, reports them and lays
 * out texts, offers and staff, and the sign of the result picks titles, colours and button pack.
 * The offer buttons pay nothing themselves: they publish events, and a manager's purchase raises
 * `CompensateAfterIap`. Hiding takes down the flag, the purchase callbacks and the signal's
 * subscribers. A language switch rewrites the sentences that hold durations from the stored time,
 * without reporting again.
 */
#include "screens/windows/offline_income_window.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "screens/windows/offline_income_window_employees_panel.h"
#include "services/analytics/analytics_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_events.h"
#include "shop/model/shop_events.h"
#include "shop/widgets/shop_manager_view.h"
#include "shop/widgets/ui_purchase_button.h"
#include "shop/window/shop_window.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/offline/offline_income_timing_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// The window's durations stand in its sentences, so they read as the language writes a duration,
// "5 h" or "2 h 30 min", and not as a clock's two digits, "05 h 00 min".
std::string SpokenDuration(TimeSpan time) {
    return TimeSpanUtils::TimeSpanToShortFormatLocalized(time, true);
}

// The absence as the report's sentences name it, in whole minutes. It is counted from the last
// second at which the game stamped its save, a second or two before the player left, so an
// absence as long as the window came out a little longer, and read "You were away for 2h, but
// without a night manager the inn stopped after 2h." In the minutes it names, the absence is
// longer than the window only when the sentence can show it.
TimeSpan SpokenAbsence(float seconds) {
    // 7,265 s is 2 h 1 min 5 s and comes out as 2 h 1 min. 7,201 s comes out as exactly 2 h, which
    // does not count as longer than a 2 h window.
    const TimeSpan away = TimeSpan::FromSeconds(static_cast<double>(seconds));
    return {away.Ticks - away.Ticks % TimeSpan::TicksPerMinute};
}

// `item` is the last part of the key: "BoughtPromo" looks up "OfflineIncomeWindow.BoughtPromo".
// The arguments fill the placeholders of the text found, so their order must suit the text.
template <class... Args> std::string ReportText(const std::string& item, const Args&... args) {
    return Format(Lang::Get("OfflineIncomeWindow." + item, ESheet::Interface), args...);
}

// The price on the button and the one checked in `RequestTriple` both come from here, so they
// cannot differ by source.
float TriplePrice() {
    return static_cast<float>(Get::Settings()
                                  .Economy->GetHardOffer(Hard::HardOfferType::TripleOfflineIncome)
                                  .HardCurrencyPrice);
}

// The two settings come in different units, hours with a manager and seconds without, and become
// one type here so that they can be compared with the absence.
TimeSpan OfflineWindowLength(bool hasManager) {
    const auto timing = Get::Service<OfflineIncomeTimingService>();
    return hasManager ? TimeSpan::FromHours(timing->OfflineTimeWithManagersInHours())
                      : TimeSpan::FromSeconds(timing->DefaultOfflineTimeSeconds());
}

// With a manager the sentence names the smaller of absence and window: against a 10 h window, 3 h
// away reads as 3 h and 12 h away as 10 h.
std::string ManagerPromo(TimeSpan away, TimeSpan window, bool hasManager) {
    if (hasManager) return ReportText("BoughtPromo", SpokenDuration(std::min(away, window)));
    const int windowHours = ToInt(window.TotalHours());
    // An absence equal to the window is not longer than it and falls to the sentence below, which
    // is also given the hours a manager would allow.
    if (away > window) return ReportText("ManagerPromoTextUp2", SpokenDuration(away), windowHours);
    return ReportText("ManagerPromoText", SpokenDuration(away), windowHours,
                      Get::Service<OfflineIncomeTimingService>()->OfflineTimeWithManagersInHours());
}

// Empty unless pets kept the inn going beyond the window.
std::string PetBonusNote(TimeSpan excess) {
    const float bonusSeconds = Get::ViewVars().PetOfflineBonusTime;
    // `excess` is the absence minus the window, so it is negative when the player came back early.
    if (bonusSeconds <= 0 || excess <= TimeSpan{}) return {};
    // The note names the time past the window, up to the pets' bonus. With a 2 h window and a 30
    // min bonus, 2 h 10 min away names 10 min, and 5 h away names 30 min.
    const TimeSpan used =
        std::min(excess, TimeSpan::FromSeconds(static_cast<double>(bonusSeconds)));
    // The space belongs to the note because the caller appends it straight to the promo; an empty
    // note then adds nothing at all.
    return " " + StringUtils::AddColorTag(ReportText("PetBonusTime", SpokenDuration(used)),
                                          Color::White());
}

} // namespace

void OfflineIncomeWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _title, _titlePositive, _titleNegative, _resultAmountText);
    fields("_balanceLayoutGroupRects", _balanceLayoutGroupRects);
    fields.Required("_profitBack", _profitBack);
    HARTHOLD_FIELDS(fields, _positiveSceneObjects, _negativeSceneObjects);
    HARTHOLD_FIELDS(fields.Required, _employeesPanel, _managerPanel);
    fields("_managersViews", _managersViews);
    HARTHOLD_FIELDS(fields.Required, _managerPromoText, _buttonsPanel, _buttonsPack1, _buttonsPack2,
                    _accept, _adsButton, _tripleButton, _ignoreButton, _tripleUIPurchaseButton,
                    _errorMessage);
    HARTHOLD_FIELDS(fields, _greenColorText, _redColorText, _greenManagerColorText,
                    _redManagerColorText, _positiveBackColor, _negativeBackColor);
}

void OfflineIncomeWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Lowered again in `OnHide`, so the offer counts as available only while this window is
    // showing.
    Get::ViewVars().OfflineIncomeX2Available.SetValue(true);
}

void OfflineIncomeWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // The callbacks point at this window; once they are emptied, a purchase made after it is
    // hidden no longer reaches `OnManagerBought`.
    for (const Handle<ShopManagerView>& view : _managersViews) view->OnIapSuccess = {};
    ViewEventBus::Publish(EventUnlockBundleViewService{});
    Get::ViewVars().OfflineIncomeX2Available.SetValue(false);
    CompensateAfterIap.Clear();
}

void OfflineIncomeWindow::MapButtonClickCallbacks() {
    MapButton(_accept, {this, &OfflineIncomeWindow::HandleCloseButton});
    MapButton(_adsButton, {this, &OfflineIncomeWindow::RequestDouble});
    MapButton(_tripleButton, {this, &OfflineIncomeWindow::RequestTriple});
    MapButton(_ignoreButton, {this, &OfflineIncomeWindow::RequestRemoveLoss});
}

// The amounts are stored before anything else, since `IsGain` and the steps below read them from
// the fields. Subscribe to `CompensateAfterIap` after this call, as earlier subscribers are
// dropped.
void OfflineIncomeWindow::Set(float income, float spending, float result, float time,
                              const ResignLookup& resignLookup) {
    // After a second payout with the window still open, a manager must compensate only once.
    CompensateAfterIap.Clear();
    _income = income;
    _spending = spending;
    _result = result;
    _time = time;
    Report();
    ShowResult();

    // Asked once, so that the limit in the title and the promo below rest on the same answer.
    const bool hasManager = HasNightManager();
    const TimeSpan window = OfflineWindowLength(hasManager);
    ShowLimit(window);
    ShowOffers();

    // The staff panel and the manager panel never show together: one needs resignations, the other
    // a gain without any. The staff panel is filled even from an empty lookup, which clears the
    // lines of an earlier report.
    SetActiveSafe(_employeesPanel, !resignLookup.IsEmpty());
    _employeesPanel->Set(resignLookup);
    GetNode().SetAsLastSibling();
    _managerPanel->SetActive(IsGain() && resignLookup.IsEmpty());
    ShowManagerPromo(window, hasManager);
}

// The report is made once, when the income is set; only its words follow the switch, the units
// of its times too.
void OfflineIncomeWindow::OnLanguageSwitched() {
    AbstractPopupBase::OnLanguageSwitched();
    const bool hasManager = HasNightManager();
    ShowLimit(OfflineWindowLength(hasManager));
    ShowManagerPromo(OfflineWindowLength(hasManager), hasManager);
}

// The duration goes into the title as finished text, units included, so a change of language does
// not reach it by itself; `OnLanguageSwitched` has to call this again.
void OfflineIncomeWindow::ShowLimit(TimeSpan window) {
    Get::LocalizationUtils().SetLocalizeText(
        _title, {"OfflineIncomeWindow.ManagerTitle", ESheet::Interface, SpokenDuration(window)});
}

bool OfflineIncomeWindow::HasNightManager() {
    return Get::Service<PaidOfferService>()->IsManagerOfferActive(
        ManagerOfferBonusType::ExtendedOfflineIncome, Get::ViewVars().CurrentLocationType);
}

void OfflineIncomeWindow::Report() const {
    Get::Service<AnalyticsService>()->Events->CollectOfflineIncome("Normal_Income", _result);
    Get::ViewVars().LastOfflineResult = _result;
    const AdsPlacements& placements = Get::Settings().Ads->Placements;
    // `IsGain` asks for more than zero, so a result of exactly 0 takes the loss side here and in
    // the rest of the window.
    const auto& offer =
        IsGain() ? placements.OfflineIncomeX2 : placements.RemoveNegativeProfitOffer;
    FennowKit().TrackRewardedOffer(offer->FennowEventRvType(), "");
}

void OfflineIncomeWindow::ShowResult() {
    _titlePositive->SetEnabled(IsGain());
    _titleNegative->SetEnabled(!IsGain());
    _resultAmountText->SetText(StringUtils::GetNumberWithCommas(ToInt(_result)));
    // The new amount may be wider or narrower than the old one, so the groups are laid out again,
    // after `SetText` and not before. Empty entries in the list are skipped.
    for (const Handle<RectTransform>& rect : _balanceLayoutGroupRects) {
        if (rect) rect->RebuildLayout();
    }
    _resultAmountText->SetColor(IsGain() ? _greenColorText : _redColorText);
    _profitBack->SetColor(IsGain() ? _positiveBackColor : _negativeBackColor);
    for (const Handle<Node>& object : _positiveSceneObjects) object->SetActive(IsGain());
    for (const Handle<Node>& object : _negativeSceneObjects) object->SetActive(!IsGain());
}

void OfflineIncomeWindow::ShowOffers() {
    _buttonsPack1->SetActive(IsGain());
    _buttonsPack2->SetActive(!IsGain());
    // Less than one whole unit either way is not worth an offer: 0.6 and -0.4 both hide the panel,
    // while 1 and -1 show it.
    _buttonsPanel->SetActive(std::abs(_result) >= 1);
    Get::ViewVars().RemoveNegativeProfitAvailable.SetValue(!IsGain());
    _tripleUIPurchaseButton->Set(CurrencyType::Hard, TriplePrice(), 0,
                                 LocalizationPair("OfflineIncomeWindow.TripleProfitPrice",
                                                  ESheet::Interface, TriplePrice()));
}

void OfflineIncomeWindow::ShowManagerPromo(TimeSpan window, bool hasManager) {
    for (const Handle<ShopManagerView>& view : _managersViews) {
        view->UpdateView();
        // Assigned at every call, because `OnHide` empties it. Assigning replaces the earlier
        // callback, so a language switch does not make one purchase count twice.
        view->OnIapSuccess = {this, &OfflineIncomeWindow::OnManagerBought};
    }
    // The promo and the pets' note both start from the absence cut to minutes. With raw seconds,
    // an absence a few seconds over the window could bring up a pets' note with no whole minute to
    // name.
    const TimeSpan away = SpokenAbsence(_time);
    _managerPromoText->SetText(ManagerPromo(away, window, hasManager) +
                               PetBonusNote(away - window));
    _managerPromoText->SetColor(hasManager ? _greenManagerColorText : _redManagerColorText);
}

void OfflineIncomeWindow::HandleCloseButton() {
    // The effect belongs to a gain only, and the state check keeps a second press, made while the
    // window is already closing, from playing it again.
    if (IsGain() && IsOpenOrOpening(State())) {
        ViewEventBus::Publish(EventViewRewardClaimEffect{
            .RewardDataEntity = Make<SoftCurrencyRewardEntity>(ToInt(_result))});
    }
    Hide();
}

// The window stays open after the request, since a failed video is reported on it through
// `ShowErrorOnShownWindow`.
void OfflineIncomeWindow::RequestDouble() {
    ViewEventBus::Publish(EventRequestDoubleOfflineIncomeOffer{});
}

void OfflineIncomeWindow::RequestTriple() {
    if (Get::ViewVars().Currencies.GetOr(CurrencyType::Hard) >= TriplePrice()) {
        ViewEventBus::Publish(EventRequestTripleOfflineIncomeOffer{});
        // Hides directly and not through `HandleCloseButton`, which would publish the claim effect
        // for the untripled amount.
        return Hide();
    }
    // With too little hard currency the player is sent to the shop. This window is not hidden
    // here, so the button can be pressed again after buying.
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "OfflineIncome"});
    // The scroll waits for the next update, which gives the shop just opened time to set itself
    // up. Without a shop window there is nothing to scroll.
    if (const auto shop =
            PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow))
        CoroutineHelper::NextUpdate({shop, &ShopWindow::ScrollToGems});
}

void OfflineIncomeWindow::RequestRemoveLoss() {
    ViewEventBus::Publish(EventRequestRemoveNegativeProfit{
        .Income = _income, .Spending = _spending, .Result = _result});
}

void OfflineIncomeWindow::OnManagerBought() {
    // Raised before closing, because `OnHide` empties the signal and the subscribers could miss
    // the purchase.
    CompensateAfterIap(_income, _time);
    HandleCloseButton();
}

void OfflineIncomeWindow::ShowError() {
    constexpr float GrowSeconds = 0.5f, StaySeconds = 1.2f, ShrinkSeconds = 0.2f;
    // A second failure may come while the message is still moving. The old sequence is killed
    // first, or its end would hide the message in the middle of the new one. A full run takes 0.5
    // + 1.2 + 0.2 = 1.9 s.
    Tweens::Kill(_errorMessage);
    _errorMessage->SetLocalScale({});
    _errorMessage->SetActive(true);
    Tweens::Sequence(_errorMessage)
        .Append(Tweens::Scale(_errorMessage, 1, GrowSeconds).SetEase(Ease::OutBounce))
        .AppendInterval(StaySeconds)
        .Append(Tweens::Scale(_errorMessage, 0, ShrinkSeconds).SetEase(Ease::Linear))
        .OnComplete({this, [this] { _errorMessage->SetActive(false); }});
}

// The event windows derive from `OfflineIncomeWindow`, so the cast finds them too; other popups
// fail it and are passed over.
void OfflineIncomeWindow::ShowErrorOnShownWindow() {
    for (const Handle<IPopup>& popup : PopupManager::Instance()->GetIsBackPopups()) {
        if (const auto report = popup.As<OfflineIncomeWindow>()) report->ShowError();
    }
}

void IncomeDependentTexts::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Texts, PositiveIncomeColor, NegativeIncomeColor);
}

void BaseEventOfflineIncomeWindow::Describe(Fields& fields) {
    OfflineIncomeWindow::Describe(fields);
    // Read from the data, so that one class can serve several event windows, each answering `Type`
    // with its own value.
    fields("_popupType", _popupType);
    fields.Required("_resourcesAmountText", _resourcesAmountText);
    fields("_incomeDependentTextsList", _incomeDependentTextsList);
}

// Not an override: the extra first parameter makes it a separate method that hides the inherited
// `Set`. The inherited one runs first, since the colours below depend on the result it stores.
void BaseEventOfflineIncomeWindow::Set(int resources, float income, float spending, float result,
                                       float time, const ResignLookup& resignLookup) {
    OfflineIncomeWindow::Set(income, spending, result, time, resignLookup);
    for (const IncomeDependentTexts& group : _incomeDependentTextsList) {
        for (const Handle<Text>& text : group.Texts)
            text->SetColor(IsGain() ? group.PositiveIncomeColor : group.NegativeIncomeColor);
    }
    _resourcesAmountText->SetText(StringUtils::GetNumberWithCommas(resources));
}

} // namespace Source
