// The player's vibration switch, and the short feedback for purchases and rewards.
#pragma once

#include "core/prelude.h"

namespace Managers {

namespace VibrationManager {

inline constexpr auto VibrationKey = "Vibration";

// On, until the player switches it off.
bool IsVibrationEnable();
void SetVibrationState(bool state);
void HapticVibrate();
void Vibrate();

} // namespace VibrationManager

namespace AndroidManager {

// A clock's tick. False when the device gave no feedback.
bool HapticFeedbackCall();

} // namespace AndroidManager

} // namespace Managers

namespace Source {
namespace VibrationManager = Managers::VibrationManager;
} // namespace Source
