/*
 * Keeps the vibration switch in the preferences and reads it again before each vibration, so a
 * change takes effect at once.
 */
#include "services/device/vibration_manager.h"

#include "engine/base/process.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"

namespace Managers {

using namespace Engine;

bool VibrationManager::IsVibrationEnable() {
    // A missing key counts as 1, so vibration starts switched on; a stored value other than 1
    // means off.
    return Outside<IPreferences>().GetInt(VibrationKey, 1) == 1;
}

void VibrationManager::SetVibrationState(bool state) {
    Outside<IPreferences>().SetInt(VibrationKey, state ? 1 : 0);
}

void VibrationManager::HapticVibrate() {
    if (IsVibrationEnable()) AndroidManager::HapticFeedbackCall();
}

void VibrationManager::Vibrate() {
    if (IsVibrationEnable()) Outside<IVibration>().Vibrate();
}

// Does not look at the player's switch; HapticVibrate does that before it calls here.
bool AndroidManager::HapticFeedbackCall() { return Outside<IVibration>().HapticTick(); }

} // namespace Managers
