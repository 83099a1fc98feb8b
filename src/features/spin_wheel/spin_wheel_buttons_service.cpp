/*
 * Works out one SpinState from the saved spins and the running animation, then writes it into the
 * open spin wheel window. Popup requests, storage changes and animation changes lead to
 * UpdateState, which picks the state and hands over to ApplyState for buttons and texts. A
 * language switch calls ApplyState alone, so the state stays as it was. The saved model is read
 * anew each time, while the economy is held from the moment progress is loaded.
 */
#include "features/spin_wheel/spin_wheel_buttons_service.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "features/model/feature_save_records.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "features/spin_wheel/spin_wheel_window.h"
#include "services/kit/fennow_kit.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "ui/localization/lang.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source::SpinWheel {

namespace {

// The handle is empty while the window is not there, so both callers test it before use.
Handle<View::SpinWheelWindow> WheelWindow() {
    return PopupManager::Instance()->GetPopupByType<View::SpinWheelWindow>(
        PopupType::SpinWheelWindow);
}

std::string Localized(const char* key) { return Lang::Get(key, ESheet::Interface); }

} // namespace

void SpinWheelButtonsService::Init() {
    _progress = Get::Service<SpinWheelProgressService>();
    Subscribe<EventSpinStorageUpdated>(&SpinWheelButtonsService::UpdateState);
    Subscribe<EventProgressLoaded>(&SpinWheelButtonsService::OnProgressLoaded);
    SubscribeOnView(&SpinWheelButtonsService::OnRequestShowPopup);
    SubscribeOnView(&SpinWheelButtonsService::OnAnimationStateChanged);
    // The texts are written into the window, so they are written again after a switch.
    Lang::OnSuccessSwitch().Add(this, [this] {
        // The economy is set only once progress has loaded. Before that there is no state worth
        // writing, and ApplyState would reach for the saved model too early.
        if (_economy) ApplyState();
    });
}

SpinWheelModel& SpinWheelButtonsService::Model() const {
    return *Get::Service<ProgressStorageService>()->ProgressData()->SpinWheelModel;
}

void SpinWheelButtonsService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<SpinWheelEconomy>();
}

void SpinWheelButtonsService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::SpinWheelWindow) return;
    // The pool is brought up to date first, because UpdateState reads AdsSpinLeft as stored and
    // does not count the refills that came due since.
    _progress->CalculateSpinBalance(DateTime::UtcNow());
    UpdateState();
}

void SpinWheelButtonsService::OnAnimationStateChanged(const EventSpinAnimationStateChanged& e) {
    _isSpinning = e.Active;
    UpdateState();
}

void SpinWheelButtonsService::UpdateState() {
    const SpinWheelModel& model = Model();
    // The order is the priority. A running animation hides every offer, a free spin goes before
    // one bought with a video, and a waiting extra spin counts even when the pool is at 0. Only
    // then does the pool decide between a video and nothing.
    if (_isSpinning)
        _state = SpinState::Spinning;
    else if (_progress->IsFreeSpinAvailable())
        _state = SpinState::FreeSpin;
    else if (model.HasExtraSpin)
        _state = SpinState::ExtraSpin;
    else if (model.AdsSpinLeft <= 0)
        _state = SpinState::NoSpins;
    else
        _state = SpinState::AdsSpin;
    // The offer of a video is seen when the state is worked out anew, not when a language switch
    // writes its texts again.
    if (_state == SpinState::AdsSpin && WheelWindow()) {
        FennowKit().TrackRewardedOffer(
            Get::Settings().Ads->Placements.SpinWheelExtraSpin->FennowEventRvType(), "");
    }
    ApplyState();
}

void SpinWheelButtonsService::ApplyState() {
    const Handle<View::SpinWheelWindow> window = WheelWindow();
    if (!window) return;
    const SpinWheelModel& model = Model();
    const int maxSpins = _economy ? _economy->MaxSpinCount : 0;

    // The first flag is false only for AdsSpin. The second is false for NoSpins and Spinning, so
    // in those two states the first is true and the second false.
    window->EnableButtons(_state != SpinState::AdsSpin,
                          _state != SpinState::NoSpins && _state != SpinState::Spinning);
    window->EnableTexts(_state == SpinState::ExtraSpin || _state == SpinState::FreeSpin);

    // The texts hold the figures' places, the colon and the brackets as each language writes
    // them: "Tours : 0/5", "（次のスピンまで1時間35分）", and no colon after "in" or "через".
    const std::string count =
        Format(Localized(SpinKey),
               Format("<color={0}>{1}/{2}</color>", SpinCountColor, model.AdsSpinLeft, maxSpins));
    std::string next;
    // A full pool has nothing to wait for, so the second text stays empty: with 5 of 5 there is no
    // time, with 4 of 5 there is.
    if (model.AdsSpinLeft < maxSpins) {
        const TimeSpan left = model.NextAdsSpinTime - DateTime::UtcNow();
        next = Format(Localized(NextSpinTimeKey),
                      Format("<color={0}>{1}</color>", SpinCountColor,
                             TimeSpanUtils::TimeSpanToShortFormatLocalized(left, true)));
    }
    window->UpdateSpinCountText(count, next);

    switch (_state) {
    case SpinState::FreeSpin:
        window->SetSpinButtonText(ToUpper(Localized(FreeSpinKey)));
        window->SetClaimDescriptionText(Localized(ClaimDescriptionKey));
        break;
    case SpinState::ExtraSpin:
        window->SetSpinButtonText(ToUpper(Localized(ExtraSpinKey)));
        window->SetClaimDescriptionText(Localized(ExtraSpinDescriptionKey));
        break;
    case SpinState::Spinning:
    // No claim description is written here, since EnableTexts was given false for these states.
    case SpinState::NoSpins: window->SetSpinButtonText(ToUpper(Localized(NotReadyKey))); break;
    case SpinState::AdsSpin: break;
    }
}

} // namespace Source::SpinWheel
