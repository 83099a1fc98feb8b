// The real game as another process: harthold-drive, beside the test program, playing a script on a
// data folder with deployment settings of the test's. Ended by the script, or killed as a crash
// or a flat battery would end it.
#pragma once

#include "engine/base/time.h"

#include <sys/types.h>

#include <string>

namespace Testing {

class DriveProcess {
public:
    struct Run {
        // As `waitpid` gives it.
        int Status = 0;
        std::string Output;
        std::string Log;
    };

    // `scratch` is a folder of the test's own for the script, the settings and what the run
    // prints. `slowAnswerWait` is the drive's `--slow-answer-wait`. The store keeps its record
    // in `storeFolder`, by default in one beside the data folder, the device's store
    // (`dataFolder` and ".store").
    DriveProcess(const std::string& scratch, const std::string& dataFolder,
                 const std::string& settingsJson, const std::string& script, Engine::DateTime now,
                 const std::string& platformAccount = {}, float slowAnswerWait = 1,
                 const std::string& storeFolder = {});
    // The store folder that a run on `dataFolder` uses by default.
    static std::string StoreBeside(const std::string& dataFolder);
    ~DriveProcess();

    bool HasEnded();
    // SIGKILL, at once.
    void Kill();
    // Waits for the end, at most that long, then kills.
    Run Wait(int seconds = 240);
    // What the run has printed so far.
    std::string Output() const;
    // The last whole line of the output that is a JSON object: what the script's `save` printed.
    static std::string LastSave(const std::string& output);

private:
    pid_t _child = 0;
    bool _hasEnded = false;
    int _status = 0;
    std::string _outputPath;
    std::string _logPath;
};

} // namespace Testing
