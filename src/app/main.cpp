/*
 * Starts the desktop program: declares the options, reads the command line, sets up a host from
 * the answers, then launches the game on it and runs it until the host is done.
 */
#include "app/game.h"
#include "app/kept_files.h"
#include "host/command_line.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/large_pages.h"

#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    using namespace Host;
    // Comes before the options are declared and parsed, so it gets the arguments as the process
    // received them.
    UseLargePages(argv);

    std::string dataFolder;
    std::string storeFolder;
    std::string settingsFile;
    std::string size;
    std::string platformAccount;
    std::string renderer;
    CommandLine commandLine("harthold", "Build and run a country inn.");
    commandLine.AddOption("--data-dir", "DIR", dataFolder,
                          "Where the game is saved (default: $XDG_DATA_HOME/harthold)");
    commandLine.AddOption("--store-dir", "DIR", storeFolder,
                          "Where the store keeps its record of sales, shared by every data "
                          "folder (default: $XDG_DATA_HOME/harthold-store)");
    commandLine.AddOption("--config", "FILE", settingsFile, "The deployment settings");
    commandLine.AddOption("--size", "WxH", size, "The size of the window");
    commandLine.AddOption("--platform-account", "NAME", platformAccount,
                          "The platform account to sign in to, as on a phone");
    commandLine.AddOption("--renderer", "NAME", renderer,
                          "software, or one of SDL's render drivers such as opengl (default: the "
                          "graphics card's, or software without one)");

    // The callback captures the strings above by reference, so it reads them as they stand when it
    // is called.
    return commandLine.Run(argc, argv, [&] {
        // An option left out leaves an empty string, which becomes no size at all and never
        // reaches ParseSize.
        const auto windowSize = size.empty() ? std::nullopt : std::optional(ParseSize(size));
        DesktopHost host({.DataFolder = dataFolder.empty() ? DataFolder::DefaultPath() : dataFolder,
                          .StoreFolder = storeFolder,
                          .Packaged = Package::BesideProgram(),
                          .Settings = LoadSettings(settingsFile, platformAccount),
                          .Seed = std::random_device()(),
                          .GameFiles = Source::KeptFiles()},
                         windowSize, renderer);
        // The host must exist first, as LaunchGame relies on the process being set up.
        Source::LaunchGame();
        host.Run();
        return EXIT_SUCCESS;
    });
}
