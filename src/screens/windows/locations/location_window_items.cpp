/*
 * Fills one entry of the locations window from a view origin, which holds the location's current
 * values. The base class reads it through Location(), which dereferences the subclass's Origin, so
 * Set has to store the origin before it calls any of the shared methods. ShowLocation writes the
 * texts and the picture, UpdateRoots switches parts on and off, and UpdateIncomeTime redraws the
 * timer. A regular entry refreshes itself in Update, an event entry on the clock's signal of
 * real-time seconds. Both drop their origin when they are reset for the pool.
 */
#include "screens/windows/locations/location_window_items.h"

#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "features/landmarks/landmark_location_window_widget.h"
#include "presentation/model/view_common_vars.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/clock/game_time_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void LocationWindowItemBase::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _backAvailable, _backInactive, _backSelected, _iconImage,
                    _incomeLockOpen, _incomeLockClosed, _currencyAmountText, _titleText,
                    _descriptionText, _leftTimeText, _starsRequiredText, _youAreHereRoot,
                    _buttonTravelRoot, _buttonOpenRoot, _timePanelRoot, _currencyPanelRoot,
                    _exclamationMarkRoot, _starsRequiredRoot);
    HARTHOLD_FIELDS(fields, _leftTimeColorPositive, _leftTimeColorNegative);
    fields.Handler("Btn_Open", &LocationWindowItemBase::Btn_Open);
    fields.Handler("Btn_Travel", &LocationWindowItemBase::Btn_Travel);
}

// The entry changes nothing itself. It only publishes the request, and a regular entry redraws
// once Update sees that its origin has become purchased.
void LocationWindowItemBase::Btn_Open() {
    ViewEventBus::Publish(EventRequestLocationPurchase{.LocationId = Location().LocationId});
}

void LocationWindowItemBase::Btn_Travel() {
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = Location().LocationId});
}

void LocationWindowItemBase::ShowLocation() {
    const BaseLocationItemViewOrigin& location = Location();
    LocalizationUtils& texts = Get::LocalizationUtils();
    texts.SetLocalizeText(_titleText, {location.LocationId + ".Name", ESheet::Locations});
    texts.SetLocalizeText(_descriptionText,
                          {location.LocationId + ".Description", ESheet::Locations});
    _starsRequiredText->SetText(ToText(location.RequiredStars.Value()));
    const Shared<LocationInfo> info =
        Get::Service<LocationsCacheSystem>()->GetData(location.LocationId);
    // With no cached info an empty sprite is set, so a reused entry does not keep the icon of the
    // location it showed before.
    _iconImage->SetSprite(info ? info->GetCustomIcon("LocationIcon") : Sprite());
    _currencyAmountText->SetText(StringUtils::GetNumberWithCommas(location.SoftCurrency));
    UpdateIncomeTime();
}

// A locked location shows the inactive back and the stars it needs; one that can be bought, the
// inactive back and the open button; one bought but not current, the available back and the travel
// button. The current one, once bought, has the available and selected backs and neither button.
void LocationWindowItemBase::UpdateRoots() {
    const BaseLocationItemViewOrigin& location = Location();
    const bool isBought = location.IsPurchased, isHere = location.IsCurrentlyUsed;
    _buttonOpenRoot->SetActive(location.IsAvailableForPurchase.Value() && !isBought);
    _buttonTravelRoot->SetActive(isBought && !isHere);
    // A bought inn that was never entered has no offline time to run out: no red lock for it.
    const bool isEarning = isBought && location.HasBeenVisited.Value();
    _timePanelRoot->SetActive(isEarning && !isHere);
    _backAvailable->SetActive(isBought);
    _currencyPanelRoot->SetActive(isBought);
    _backInactive->SetActive(!isBought);
    // The lock and the stars it needs stand for an inn still locked: once the stars are there,
    // the open button takes their place.
    _starsRequiredRoot->SetActive(!isBought && !location.IsAvailableForPurchase.Value());
    // Unlike the time panel, the mark is not held back for the current location.
    _exclamationMarkRoot->SetActive(isEarning && location.IncomeSecondsLeft.Value() == 0);
    _youAreHereRoot->SetActive(isHere);
    _backSelected->SetActive(isHere);
}

void LocationWindowItemBase::UpdateIncomeTime() {
    const int secondsLeft = Location().IncomeSecondsLeft;
    _leftTimeText->SetText(TimeSpan::FromSeconds(secondsLeft).ToString());
    _leftTimeText->SetColor(secondsLeft > 0 ? _leftTimeColorPositive : _leftTimeColorNegative);
    _incomeLockClosed->SetActive(secondsLeft == 0);
    _incomeLockOpen->SetActive(secondsLeft > 0);
}

void LocationWindowItemWidget::Describe(Fields& fields) {
    LocationWindowItemBase::Describe(fields);
    fields.Required("_starsPanel", _starsPanel);
    fields("_stars", _stars);
    HARTHOLD_FIELDS(fields.Required, _landmarkWidget, _locationNotification);
    fields("_starsToGoText", _starsToGoText);
    fields.Handler("Btn_Locked", &LocationWindowItemWidget::Btn_Locked);
}

void LocationWindowItemWidget::Btn_Locked() {
    // A tap matters only while the location is still locked. The origin is checked too, as an
    // entry reset for the pool has none.
    if (!Origin || Origin->IsPurchased.Value() || Origin->IsAvailableForPurchase.Value()) return;
    // Never less than 1, because the entry can still be locked when the count is already reached:
    // 20 required and 20 held would otherwise announce 0 missing stars.
    const int missing =
        std::max(Origin->RequiredStars.Value() - Get::ViewVars().GlobalLocationStars.Value(), 1);
    if (_starsToGoText) {
        _starsToGoText->SetText(Replace(Lang::Get("LocationsWindow.StarsToGo", ESheet::Interface),
                                        "{0}", ToText(missing)));
        _starsToGoText->GetNode().SetActive(true);
    }
    Tweens::PunchScale(_starsRequiredRoot, Vec3(0.15f, 0.15f, 0), 0.4f);
}

void LocationWindowItemWidget::PoolReset() {
    UIElement::PoolReset();
    // Update returns early without an origin, so a pooled entry stays idle until the next Set.
    Origin = nullptr;
}

void LocationWindowItemWidget::Set(Shared<RegularLocationItemViewOrigin> origin) {
    Origin = std::move(origin);
    // The hint from a tap on the previous location may still be showing on a reused entry.
    if (_starsToGoText) _starsToGoText->GetNode().SetActive(false);
    ShowLocation();
    // With 2 current stars and 3 nodes, nodes 0 and 1 are on and node 2 is off.
    for (int i = 0; i < _stars.Count(); ++i) _stars[i]->SetActive(i < Origin->CurrentStars.Value());
    _landmarkWidget->Set(Origin);
    _locationNotification->SetActive(
        Get::Service<UINotificationService>()->LandmarkLocationNotification.GetOr(
            Origin->LocationId));
    ShowPurchaseState();
}

RectTransform& LocationWindowItemWidget::ActionRectTransform() const {
    return RectTransform::Of(*_buttonOpenRoot);
}

void LocationWindowItemWidget::Update() {
    if (!Origin) return;
    // The roots are switched only when the purchase state differs from the remembered one; the
    // timer is written on every update.
    if (Origin->IsPurchased.Value() != _isPurchased) ShowPurchaseState();
    UpdateIncomeTime();
}

// Set calls this without comparing, since _isPurchased may still hold the state of the entry's
// previous location.
void LocationWindowItemWidget::ShowPurchaseState() {
    _isPurchased = Origin->IsPurchased;
    UpdateRoots();
    _starsPanel->SetActive(_isPurchased);
}

void LocationWindowItemWidget_Event::Describe(Fields& fields) {
    LocationWindowItemBase::Describe(fields);
    fields.Required("_timeText", _timeText);
    HARTHOLD_FIELDS(fields, _descrColorActive, _descrColorUnActive);
}

// Undoes the Add made in Set. Otherwise a pooled entry would go on hearing the clock, and its next
// Set would add the listener again. The service is empty if Set was never called.
void LocationWindowItemWidget_Event::OnReturnToPool() {
    if (_gameTimeService) _gameTimeService->OnRealTimeSecond.RemoveAllOf(this);
    Origin = nullptr;
}

void LocationWindowItemWidget_Event::Btn_Travel() {
    // Recorded before the request is published, so that whoever handles the request can already
    // read where the event was opened from.
    Get::Service<Data::GameStatisticService>()->GetSessionStatistic()->EventOpenFrom =
        EventOpenFromEnum::TravelWindow;
    LocationWindowItemBase::Btn_Travel();
}

void LocationWindowItemWidget_Event::Set(Shared<EventLocationItemViewOrigin> origin) {
    Origin = std::move(origin);
    _gameTimeService = Get::Service<GameTimeService>();
    _gameTimeService->OnRealTimeSecond.Add(this, &LocationWindowItemWidget_Event::UpdateTimes);
    ShowLocation();
    const Color color = Origin->IsCurrentlyUsed.Value() ? _descrColorActive : _descrColorUnActive;
    _descriptionText->SetColor(color);
    _timeText->SetColor(color);
    UpdateTimes();

    // An event is never bought with stars, and can be visited only while it runs.
    UpdateRoots();
    // These lines must follow UpdateRoots, which sets the same nodes from the purchase state and
    // would switch them back.
    _buttonOpenRoot->SetActive(false);
    _starsRequiredRoot->SetActive(false);
    if (!Origin->IsEventLocationRunning) _buttonTravelRoot->SetActive(false);
}

// Runs once from Set and then on each signal of the clock. The same seconds count is worded as the
// time to the event's end while it runs, and to its start otherwise.
void LocationWindowItemWidget_Event::UpdateTimes() {
    if (!Origin) return;
    const TimeSpan left =
        TimeSpan::FromSeconds(static_cast<double>(Origin->EventLocationLeftSeconds));
    Get::LocalizationUtils().SetLocalizeText(
        _timeText, {Origin->IsEventLocationRunning ? "Brewery.EventEnds" : "Brewery.EventStarts",
                    ESheet::Interface, TimeSpanUtils::TimeSpanToHhMmLocalized(left)});
    UpdateIncomeTime();
}

} // namespace Source
