/*
 * Builds the whole package in memory, then brings the output folder in line with it. PackAssets
 * reads the source folders, and its helpers add pictures, sounds, texts and icons to one shared
 * set of resources. Problems gather in a single Faults object, so one bad asset does not stop the
 * others. The order in PackAssets matters: the resources must be filled and provided, and the
 * classes registered, before the checks run.
 */
#include "pack/packer.h"

#include "app/class_registration.h"
#include "engine/data/strict_reading.h"
#include "engine/platform/audio.h"
#include "engine/platform/bundle.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/disk.h"
#include "host/storage/package.h"
#include "pack/asset_checker.h"
#include "pack/bundles.h"
#include "pack/sound_recipe.h"
#include "pack/source_folder.h"
#include "pack/texts.h"
#include "pack/upgrade_icons.h"

namespace Pack {

namespace {

void PackArt(const MemoryFileSource& art, MemoryFileSource& resources, Faults& faults) {
    for (const auto& [path, picture] : art.Files) {
        // A file that fails this test is still packed below; the fault only reports it.
        if (!path.ends_with(".svg") || !Contains(picture, "<svg")) {
            faults.Add("art/" + path + ": not an SVG picture");
        }
        resources.Files.Set("Art/" + path, picture);
    }
}

void PackSounds(const MemoryFileSource& recipes, MemoryFileSource& resources, Faults& faults) {
    for (const auto& [path, recipe] : recipes.Files) {
        // A recipe that fails to parse or synthesise becomes a fault and leaves no clip, while the
        // loop goes on to the next.
        faults.Check("sounds/" + path, [&] {
            // The clip is named by the recipe's path without its extension: "ui/click.json" gives
            // "ui/click".
            const AudioClip clip{path.substr(0, path.rfind('.'))};
            resources.Files.Set(ClipPath(clip),
                                Synthesise(FromStrictJsonText<SoundRecipe>(recipe)));
        });
    }
}

void CheckAssets(const List<std::string>& resourceFiles, const List<ContentBundle>& bundles,
                 const IFileSource& texts, Faults& faults) {
    AssetChecker checker(texts, faults);
    checker.Check(Resources(), resourceFiles, "resources");
    for (const ContentBundle& content : bundles) {
        Bundle bundle(content.Files);
        checker.Check(bundle, content.Files->Paths(), Format("content/{0}", content.Kind.Folder));
    }
}

// Leaves alone what has not changed, and removes what is no longer wanted.
void WritePackage(const MemoryFileSource& package, const std::string& folder) {
    const MemoryFileSource previous = ReadSourceFolder(folder);
    for (const auto& [path, bytes] : package.Files) {
        // A file that the folder lacks reads as no value, which differs from any bytes, so new
        // files are written here too.
        if (previous.Read(path) != bytes) Files::Write(Files::Combine(folder, path), bytes);
    }
    for (const std::string& path : previous.Paths()) {
        // Only bundles are ever removed; other files stay even when the package no longer has
        // them.
        if (package.Files.Contains(path) || !path.ends_with(".stowpak")) continue;
        const std::string stale = Files::Combine(folder, path);
        Files::Delete(stale);
        const std::string versionFolder = Files::FolderOf(stale);
        // Runs after the deletion, so the folder goes along with the last bundle in it.
        if (Outside<IFileSystem>().NamesIn(versionFolder).IsEmpty()) Files::Delete(versionFolder);
    }
}

} // namespace

Faults PackAssets(const std::string& assetsFolder, const std::string& packageFolder) {
    Process process;
    process.Provide<IFileSystem>(std::make_shared<Host::Disk>());
    process.Provide<IHostClock>(std::make_shared<Host::VirtualClock>());
    // Without this stop, a mistyped path would read as empty sources, and WritePackage could then
    // remove the bundles of an earlier run.
    if (!Files::Exists(assetsFolder)) throw FileError("There is no folder " + assetsFolder);
    const auto read = [&](const char* name) {
        return ReadSourceFolder(Files::Combine(assetsFolder, name));
    };

    Faults faults;
    const auto resources = std::make_shared<MemoryFileSource>(read("resources"));
    // Taken before art and sounds join the same set, so CheckAssets is given the hand-written
    // files alone.
    const List<std::string> handWritten = resources->Paths();
    MemoryFileSource texts = read("texts");
    // ReadSourceFolder skips *.md, so the glossaries that PackTexts reads have to be added
    // separately.
    AddGlossaries(Files::Combine(assetsFolder, "texts"), texts);
    PackArt(read("art"), *resources, faults);
    PackSounds(read("sounds"), *resources, faults);
    faults.Check("texts", [&] { PackTexts(texts, *resources, faults); });
    const List<ContentBundle> bundles =
        CollectBundles(Files::Combine(assetsFolder, "content"), faults);

    process.Provide(std::make_shared<BuiltInFiles>(resources));
    Source::RegisterClasses();
    // Before the checks, which look for the sprites that the icons' table leads to.
    ComposeUpgradeIcons(bundles, *resources, faults);
    CheckAssets(handWritten, bundles, texts, faults);

    MemoryFileSource package;
    package.Files.Add(Host::Package::ResourcesFileName, Zip(*resources));
    AddPreloadFiles(bundles, package);
    WritePackage(package, packageFolder);
    return faults;
}

} // namespace Pack
