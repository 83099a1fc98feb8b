// Fixed names and formats, and the folder that holds the player's files.
#pragma once

#include "core/prelude.h"

namespace Corvane::Utils::CorvaneConstants {

inline constexpr const char* DefaultFormat = "{0}";
inline constexpr const char* PopupFormat = "Popups/{0}";
inline constexpr const char* AudioSourceContainerName = "AudioSourceContainer";
inline constexpr const char* MuteKey = "audio_mute";
inline constexpr const char* DefaultAudioFile = "AudioSetup";
inline constexpr const char* DefaultAudioFolder = "Audio";
// The conventions that `ToText` and the `Parse` functions follow on every device.
inline constexpr const char* DefaultCultureInfo = "en-US";

const std::string& PersistentDataPath();
std::string QuestModelPath();

} // namespace Corvane::Utils::CorvaneConstants

namespace Source {
namespace CorvaneConstants = Corvane::Utils::CorvaneConstants;
}
