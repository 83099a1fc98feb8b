// Plays each script in this folder on a new game, then starts the game again on what it saved and
// expects to find everything as it was. A script with a JSON file of the same name starts from that
// save instead of a new game.
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "support/game_test.h"
#include "support/saved_progress.h"

namespace Testing {

namespace {

std::string Here(std::string_view name) { return Files::Combine(Files::FolderOf(__FILE__), name); }

std::vector<std::string> ScenarioFiles() {
    const List<std::string> names = Host::Disk().NamesIn(Files::FolderOf(__FILE__));
    return names.Where([](const std::string& name) { return name.ends_with(".txt"); }).Std();
}

std::string ScenarioName(const testing::TestParamInfo<std::string>& file) {
    return Replace(Replace(file.param, ".txt", ""), "-", "_");
}

} // namespace

class ScenarioTest : public GameTest, public testing::WithParamInterface<std::string> {
protected:
    // The progress, but for what each start sets anew: the stamps of the clock, the time of the
    // wheel's next video spin, which a full pool keeps putting off, the wish for notifications,
    // which the first star switches on, the inn to open, which is the best one owned, and the
    // count of the save's writes, which each start's save raises.
    Json Progress() {
        return Masked(Json::Parse(Play("save")),
                      {"UnixTime", "LastUnixTime", "LastLoginDay", "NextAdsSpinTime", "EnablePush",
                       "ActiveLocation", "Writes"});
    }
};

TEST_P(ScenarioTest, PlaysAndReloads) {
    const std::string save = Here(Replace(GetParam(), ".txt", ".json"));
    if (Files::Exists(save)) WritePreparedSave(save);
    HasPassedTutorial = false;
    Launch();
    Play(Files::Read(Here(GetParam())).value());
    const Json before = Progress();
    Restart();
    EXPECT_EQ(Join(Differences(before, Progress()), ", "), "");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(ScenarioFiles()), ScenarioName);

} // namespace Testing
