/*
 * Writes the settings and the script into the scratch folder, starts the drive with its output and
 * log sent to files there, and later reads those files back. The constructor starts the process,
 * and the other methods share its process id and one flag that says whether it has been reaped.
 * That flag keeps the id from being waited on or signalled again once the system may have given it
 * to another process.
 */
#include "support/drive_process.h"

#include "engine/base/text.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace Testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace

DriveProcess::DriveProcess(const std::string& scratch, const std::string& dataFolder,
                           const std::string& settingsJson, const std::string& script,
                           Engine::DateTime now, const std::string& platformAccount,
                           float slowAnswerWait, const std::string& storeFolder) {
    const fs::path folder(scratch);
    const std::string settings = (folder / "settings.json").string();
    // The unnamed stream closes at the end of the statement, so the text is on file before the
    // child starts.
    std::ofstream(settings) << settingsJson;
    const std::string scriptPath = (folder / "script.txt").string();
    std::ofstream(scriptPath) << script;
    _outputPath = (folder / "output.txt").string();
    _logPath = (folder / "log.txt").string();
    // The link names the running test program, so the drive is found whatever the working
    // directory is.
    const std::string drive =
        (fs::read_symlink("/proc/self/exe").parent_path() / "harthold-drive").string();
    // Gives text such as 2025-03-03T00:00:00Z. The Z is added without any conversion, so `now` has
    // to be in UTC already.
    const std::string nowText =
        Engine::Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", now.Year(), now.Month(),
                       now.Day(), now.Hour(), now.Minute(), now.Second());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating drops what an earlier run in the same scratch folder printed.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The test's sockets stay the test's: a stand-in that listened in it could not start again on
    // its port while the game held its listening socket.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<std::string> args{drive,
                                  "--data-dir",
                                  dataFolder,
                                  "--store-dir",
                                  storeFolder.empty() ? StoreBeside(dataFolder) : storeFolder,
                                  "--config",
                                  settings,
                                  "--now",
                                  nowText};
    if (!platformAccount.empty()) {
        args.push_back("--platform-account");
        args.push_back(platformAccount);
    }
    if (slowAnswerWait != 1) {
        args.push_back("--slow-answer-wait");
        args.push_back(std::to_string(slowAnswerWait));
    }
    args.push_back(scriptPath);
    // The pointers lead into the strings of `args`, so they are taken only after the last
    // push_back, which could have moved them.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error number, so the file actions can be released before the failure
    // is thrown.
    const int failure =
        posix_spawn(&_child, drive.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) throw std::runtime_error("harthold-drive did not start");
}

std::string DriveProcess::StoreBeside(const std::string& dataFolder) {
    // "/tmp/data/" gives "/tmp/data.store"; with the slash left on, the store would land inside
    // the data folder.
    std::string folder = dataFolder;
    while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    return folder + ".store";
}

DriveProcess::~DriveProcess() {
    if (!HasEnded()) Kill();
}

// WNOHANG makes waitpid return 0 while the child runs. Once it returns the child's id, `_status`
// is filled and the child is not waited for again.
bool DriveProcess::HasEnded() {
    if (!_hasEnded) _hasEnded = ::waitpid(_child, &_status, WNOHANG) == _child;
    return _hasEnded;
}

void DriveProcess::Kill() {
    if (HasEnded()) return;
    ::kill(_child, SIGKILL);
    ::waitpid(_child, &_status, 0);
    _hasEnded = true;
}

// Polls every 20 milliseconds. Kill does nothing to a run that has ended, so its own status is
// kept, and the files are read only after the end.
DriveProcess::Run DriveProcess::Wait(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!HasEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Kill();
    return {_status, ReadAll(_outputPath), ReadAll(_logPath)};
}

std::string DriveProcess::Output() const { return ReadAll(_outputPath); }

std::string DriveProcess::LastSave(const std::string& output) {
    // Stays empty when no whole line starts with a brace. Output without any line break gives an
    // empty `whole`, because npos + 1 is 0.
    std::string last;
    // A line still being written, read while the run goes on, is not yet the save.
    const std::string whole = output.substr(0, output.rfind('\n') + 1);
    for (const std::string& line : Engine::Split(whole, '\n'))
        if (line.starts_with("{")) last = line;
    return last;
}

} // namespace Testing
