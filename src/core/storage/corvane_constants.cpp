/*
 * Locates the player's data folder and the quest file directly inside it.
 */
#include "core/storage/corvane_constants.h"

#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace Corvane::Utils::CorvaneConstants {

// Refers to the application's own string, so later changes to it show.
const std::string& PersistentDataPath() { return Outside<Application>().DataFolder; }

std::string QuestModelPath() { return Files::Combine(PersistentDataPath(), "questData.data"); }

} // namespace Corvane::Utils::CorvaneConstants
