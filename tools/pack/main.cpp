/*
 * Runs one packing job from the command line. The two folder arguments go to PackAssets, and the
 * faults and notes that come back go to the error stream. The exit code then tells the calling
 * build whether any fault was found.
 */
#include "host/command_line.h"
#include "pack/packer.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    std::string assetsFolder;
    std::string packageFolder;
    Host::CommandLine commandLine("harthold-pack",
                                  "Checks the assets and packs them for the game.");
    commandLine.AddArgument("ASSETS", assetsFolder, "The folder of hand-written sources");
    commandLine.AddArgument("PACKAGE", packageFolder, "The folder to write");

    return commandLine.Run(argc, argv, [&] {
        const Pack::Faults faults = Pack::PackAssets(assetsFolder, packageFolder);
        for (const std::string& fault : faults.All()) std::cerr << "asset fault: " << fault << '\n';
        const Engine::List<std::string>& notes = faults.Notes();
        for (int i = 0; i < std::min(notes.Count(), 10); ++i)
            std::cerr << "asset note: " << notes[i] << '\n';
        // With 13 notes, ten are printed and this line says "and 3 more".
        if (notes.Count() > 10) std::cerr << "asset note: and " << notes.Count() - 10 << " more\n";
        // Only the variable's presence counts: even "0" turns a run with faults into a success.
        const bool keepsGoing = std::getenv("HARTHOLD_PACK_KEEP_GOING") != nullptr;
        return faults.All().IsEmpty() || keepsGoing ? EXIT_SUCCESS : EXIT_FAILURE;
    });
}
