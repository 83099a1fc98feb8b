/*
 * Turns one name on the command line into one measurement. The name picks a function from a table,
 * and that function runs inside the command line's callback, once the two strings it reads have
 * been filled in. One run measures one figure, so no figure starts with state that another left in
 * the process.
 */
#include "engine/base/log.h"
#include "figures.h"
#include "host/command_line.h"
#include "host/desktop/large_pages.h"
#include "host/storage/temporary_folder.h"

#include <map>

int main(int argc, char** argv) {
    using namespace Engine;
    const std::map<std::string, void (*)(const std::string&)> figures = {
        {"start", Bench::MeasureStart},
        {"frames", Bench::MeasureFrames},
        {"drawing", Bench::MeasureDrawing},
        {"painting", Bench::MeasurePainting},
        {"save", Bench::MeasureSave},
        {"windows", Bench::MeasureWindows},
        {"memory", Bench::MeasureMemory},
        {"minimised", Bench::MeasureMinimised},
        {"leaderboard", Bench::MeasureLeaderboard},
        {"window", Bench::MeasureWindow},
    };

    std::string dataFolder, figure;
    Host::CommandLine commandLine("harthold-bench", "Measures one figure; see scripts/bench.");
    commandLine.AddOption("--data-dir", "DIR", dataFolder,
                          "Where the game is saved (default: a temporary folder)");
    commandLine.AddArgument("FIGURE", figure,
                            "start, frames, drawing, painting, save, windows, memory, minimised, "
                            "leaderboard or window");

    return commandLine.Run(argc, argv, [&] {
        // An unknown name, or an empty one, stops here, before at() below could throw an
        // out_of_range that does not say which name was wrong.
        if (!figures.contains(figure)) throw ArgumentError("There is no figure " + figure);
        // The figures of the window's frames run as the game's window does.
        if (figure == "window" || figure == "minimised" || figure == "painting")
            Host::UseLargePages(argv);
        Log::SetSink([](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) Log::WriteToStandardError(level, message);
        });
        // A local of this callback, so it outlives the measurement, which may use its path until
        // it returns.
        const Host::TemporaryFolder scratch;
        figures.at(figure)(dataFolder.empty() ? scratch.Path() : dataFolder);
        return EXIT_SUCCESS;
    });
}
