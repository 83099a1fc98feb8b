/*
 * Measures the time away as the gap between the clock and the last stamp in the model, then moves
 * the stamp forward so that no second is counted twice.
 */
#include "merge/services/merge_offline_service.h"

#include "merge/model/merge_element.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_storage_service.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

void MergeOfflineService::Update(float, float) {
    // Stamping before `InitMergeFeature` would overwrite the saved time, and the absence before
    // this run would be lost.
    if (!_isMergeInited) return;
    if (const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model())
        model->LastUnixTime = DateTimeUtils::GetCurrentTime();
}

void MergeOfflineService::OnApplicationFocus(bool isFocused) {
    if (isFocused && _isMergeInited) UpdateOffline();
}

void MergeOfflineService::OnApplicationPause(bool isPaused) {
    if (!isPaused && _isMergeInited) UpdateOffline();
}

void MergeOfflineService::InitMergeFeature() {
    _isMergeInited = true;
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    // Zero means never stamped; the gap would otherwise be all the seconds since 1970.
    if (model && model->LastUnixTime != 0) UpdateOffline();
}

void MergeOfflineService::UpdateOffline() {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model) return;
    const int now = DateTimeUtils::GetCurrentTime();
    const int away = now - model->LastUnixTime;
    // Also covers a clock that was set back, and the second of two calls when focus and pause both
    // report one return.
    if (away <= 0) return;
    Get::Service<MergeEnergyService>()->AddOfflineEnergy(away);
    for (const Shared<ITimeUpdatable>& element : model->GetAllElementsOfType<ITimeUpdatable>())
        element->UpdateOffline(now);
    model->LastUnixTime = now;
}

} // namespace Source
