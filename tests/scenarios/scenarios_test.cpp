// Plays each script in this folder on a new game, then starts the game again on what it saved.
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "support/game_test.h"

namespace Testing {

namespace {

std::vector<std::string> ScenarioFiles() {
    const List<std::string> names = Host::Disk().NamesIn(Files::FolderOf(__FILE__));
    return names.Where([](const std::string& name) { return name.ends_with(".txt"); }).Std();
}

std::string ScenarioName(const testing::TestParamInfo<std::string>& file) {
    return Replace(Replace(file.param, ".txt", ""), "-", "_");
}

} // namespace

class ScenarioTest : public GameTest, public testing::WithParamInterface<std::string> {};

TEST_P(ScenarioTest, PlaysAndReloads) {
    HasPassedTutorial = false;
    Launch();
    Play(Files::Read(Files::Combine(Files::FolderOf(__FILE__), GetParam())).value());
    Restart();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(ScenarioFiles()), ScenarioName);

} // namespace Testing
