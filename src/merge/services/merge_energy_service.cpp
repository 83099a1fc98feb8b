/*
 * Holds the merge energy and regenerates it over time. Two observed values, the amount and the
 * refill timer, drive the work: a timer change turns whole refill periods into points, while an
 * amount change is copied to the stored model and published. Update leaves the timer alone until
 * InitMergeFeature has set the limits. When the application loses focus, the reminder for full
 * energy is scheduled afresh from the current amount.
 */
#include "merge/services/merge_energy_service.h"

#include "core/text/time_span_utils.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/window/merge_window.h"
#include "services/notifications/notification_manager.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void MergeEnergyService::PreInit(EventVariable<int>&) {
    _storage = Get::Service<MergeStorageService>();
    _energy.AddListener({this, &MergeEnergyService::OnAmountChanged}, false);
    _refillTimer.AddListener({this, &MergeEnergyService::OnTimerChanged}, false);
}

void MergeEnergyService::Init() {
    Subscribe(&MergeEnergyService::OnSpawned);
    Subscribe<EventMergeEnergySpent>([this] { _energy.SetValue(_energy.Value() - 1); });
    Subscribe<EventMergeProgressLoaded>([this] { OnBoardLoaded(); });
}

// Once running, the energy follows a new or reloaded board, so that the old board's amount never
// overwrites it.
void MergeEnergyService::OnBoardLoaded() {
    if (!_isServiceInited) return;
    // Without an economy the earlier limits stay in force, but the amount is still taken from the
    // loaded model.
    if (const auto& economy = Get::Service<MergeService>()->Economy()) {
        _maxEnergy =
            MergeConstants::GetInt(*economy, MergeConstants::Economy_EnergyMax).value_or(0);
        _refillPeriod = static_cast<float>(
            MergeConstants::GetInt(*economy, MergeConstants::Economy_EnergyRefillRate).value_or(0));
    }
    _energy.SetValue(SavedEnergy());
    _refillTimer.SetValue(0);
}

void MergeEnergyService::Update(float deltaTime, float) {
    // The timer stands still at or above the maximum, so a bought surplus is kept but doesn't
    // grow.
    if (!_isServiceInited || _energy.Value() >= _maxEnergy) return;
    _refillTimer.SetValue(_refillTimer.Value() + deltaTime);
}

void MergeEnergyService::OnApplicationFocus(bool isFocused) {
    if (!isFocused) UpdateEnergyNotification();
}

void MergeEnergyService::InitMergeFeature(const MergeEconomy& economy) {
    _mergeWindow = PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    _isServiceInited = true;
    // The limits come before the two values below, because OnTimerChanged divides by the period
    // and compares the amount with the maximum.
    _maxEnergy = MergeConstants::GetInt(economy, MergeConstants::Economy_EnergyMax).value_or(0);
    _refillPeriod = static_cast<float>(
        MergeConstants::GetInt(economy, MergeConstants::Economy_EnergyRefillRate).value_or(0));
    _energy.SetValue(SavedEnergy());
    _refillTimer.SetValue(0);
}

void MergeEnergyService::AddEnergy(int add) {
    // The sum is taken in 64 bits so that a large addition can't overflow before the clamp. The
    // maximum isn't applied here, which lets purchases go above it.
    const std::int64_t sum = std::int64_t(SavedEnergy()) + add;
    _energy.SetValue(static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT32_MAX)));
    // Once full, partial progress is dropped, so the next refill starts from a whole period.
    if (_energy.Value() >= _maxEnergy) _refillTimer.SetValue(0);
}

void MergeEnergyService::AddOfflineEnergy(int offlineTime) {
    // An amount already above the maximum must return here, or the cap below would take away the
    // surplus.
    if (_energy.Value() > _maxEnergy) return;
    // The timer's listener turns the elapsed time into points. With a maximum of 100, a period of
    // 120, 90 energy and 30 on the timer, 3600 seconds offline make 3630: 30 points, 30 left over,
    // and 120 energy that the next line cuts to 100.
    _refillTimer.SetValue(_refillTimer.Value() + static_cast<float>(offlineTime));
    if (_energy.Value() > _maxEnergy) _energy.SetValue(_maxEnergy);
}

void MergeEnergyService::SetTutorialEnergy() {
    if (_energy.Value() < _maxEnergy) _energy.SetValue(_maxEnergy);
}

std::optional<std::string> MergeEnergyService::TimerText() const {
    if (_energy.Value() >= _maxEnergy) return std::nullopt;
    const float left = _refillPeriod - _refillTimer.Value();
    return TimeSpanUtils::TimeSpanToHhMmLocalized(TimeSpan::FromSeconds(static_cast<double>(left)));
}

std::optional<DateTime> MergeEnergyService::EnergyFullNotificationDate() const {
    if (_energy.Value() >= _minEnergyForPush) return std::nullopt;
    // The threshold above only decides whether a reminder is due; the date is that of reaching the
    // maximum. It counts whole periods: 40 of 100 with a period of 120 gives 7200 seconds.
    const float seconds = _refillPeriod * static_cast<float>(_maxEnergy - _energy.Value());
    return DateTime::Now().AddSeconds(static_cast<double>(seconds));
}

void MergeEnergyService::UpdateEnergyNotification() {
    const Shared<MergeModel>& model = _storage ? _storage->Model() : nullptr;
    if (model && model->LastUnixTime == 0) return;
    const auto& notifications = Get::Service<Corvane::Notifications::NotificationManager>();
    // Cancelling comes before the checks below, so an outdated reminder is gone even when no new
    // one is scheduled.
    notifications->CancelNotification(
        Corvane::Notifications::NotificationEventType::Merge_EnergyFull);
    // Before the board has shown in this run the limits are not known, and the reminder would
    // fall on the present moment.
    if (!_isServiceInited) return;
    const std::optional<DateTime> date = EnergyFullNotificationDate();
    if (!date || !Get::Service<MergeService>()->IsMergeEventActiveInTime(*date)) return;
    notifications->PushMergeEnergyFull(*date);
}

void MergeEnergyService::OnSpawned(const EventMergeElementSpawned& e) {
    if (e.IsEnergySpent && SavedEnergy() > 0) _energy.SetValue(_energy.Value() - 1);
}

void MergeEnergyService::OnAmountChanged(int amount) {
    // The model is written before the event goes out, so a subscriber that reads it sees the new
    // amount.
    if (_storage && _storage->Model()) _storage->Model()->Energy = amount;
    Publish(EventOnEnergyValueChanged{.CurrentValue = amount});
}

void MergeEnergyService::OnTimerChanged(float timer) {
    // A period of zero turns regeneration off and avoids a division by zero.
    if (_refillPeriod > 0) {
        const int points = static_cast<int>(timer / _refillPeriod);
        if (points > 0) {
            _energy.SetValue(_energy.Value() + points);
            // Keeps the remainder: 250 with a period of 120 gives 2 points and leaves 10. This
            // sets the timer from its own listener, but the remainder yields no further points, so
            // the recursion ends. The energy is set first so that the timer text is built from the
            // new amount.
            _refillTimer.SetValue(timer - static_cast<float>(points) * _refillPeriod);
        }
    }
    Publish(EventOnEnergyTimerChanged{
        .TimerText = _energy.Value() < _maxEnergy ? TimerText()
                                                  : std::optional<std::string>(FullTimerText)});
}

// Prefers the model's amount, and falls back to the live value while there is no model.
int MergeEnergyService::SavedEnergy() const {
    return _storage && _storage->Model() ? _storage->Model()->Energy : _energy.Value();
}

} // namespace Source
