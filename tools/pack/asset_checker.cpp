/*
 * Loads the listed JSON files one after another and turns what goes wrong into faults: exceptions,
 * logged errors, and mentions of sprites, sounds or texts that do not exist. All three end in
 * Report, which takes the current file from _file, so that must be set before each load.
 */
#include "pack/asset_checker.h"

#include "engine/platform/audio.h"
#include "pack/texts.h"

namespace Pack {

namespace {

constexpr std::string_view JsonExtension = ".json";

void LoadStrictly(AssetLibrary& library, const std::string& path) {
    const Json& json = *library.LoadJson(path);
    const Json* partial = json.Find("Partial");
    // These are only parsed, which LoadJson has done by now. Of the rest, a file with a "Class" is
    // an asset and any other a template.
    if (path == "Theme" || (partial && partial->AsBool())) return;
    if (json.Find("Class")) {
        library.LoadAsset(path);
    } else {
        library.LoadTemplate(path);
    }
}

} // namespace

AssetChecker::AssetChecker(const IFileSource& texts, Faults& faults)
    : _texts(texts), _faults(faults) {
    // The sink captures this, so the destructor must put the previous one back. Messages below an
    // error are not passed on.
    _previousSink = Log::SetSink([this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) Report(message);
    });
}

AssetChecker::~AssetChecker() {
    Log::SetSink(std::move(_previousSink));
    Resources().OnMention = nullptr;
}

void AssetChecker::Check(AssetLibrary& library, const List<std::string>& files,
                         const std::string& folder) {
    _folder = folder;
    library.OnMention = std::bind_front(&AssetChecker::CheckMention, this);
    library.BuildsLazyTemplatesAtOnce = true;
    for (const std::string& file : files) {
        if (!file.ends_with(JsonExtension)) continue;
        _file = file;
        try {
            LoadStrictly(library, file.substr(0, file.size() - JsonExtension.size()));
        } catch (const std::exception& failure) {
            // One broken file does not keep the next ones from being checked.
            Report(failure.what());
        }
    }
}

// A problem names the file it was found in, which may be one that the file being loaded uses.
void AssetChecker::Report(std::string_view problem) {
    const std::string prefix = _file + ": ";
    // Keeps a message that already begins with the current file from naming it twice.
    if (problem.starts_with(prefix)) problem.remove_prefix(prefix.size());
    _faults.Add(Format("{0}/{1}{2}", _folder, prefix, problem));
}

void AssetChecker::CheckMention(std::string_view kind, const std::string& name,
                                const std::string& place) {
    const std::string mention = Format("{0} \"{1}\"", kind, name);
    // Only the lookup is remembered; every mention of a missing name is still reported with its
    // own place.
    if (!_known.Contains(mention)) _known.Add(mention, Exists(kind, name));
    if (!_known.At(mention)) Report(Format("{0}: there is no {1}", place, mention));
}

bool AssetChecker::Exists(std::string_view kind, const std::string& name) const {
    if (kind == "sprite") {
        return name.starts_with("emoji:") || Resources().ReadFile("Art/" + name + ".svg");
    }
    if (kind == "sound") return Resources().ReadFile(ClipPath({name})).has_value();
    // An unknown kind counts as missing.
    return kind == "text" && HasText(_texts, name);
}

} // namespace Pack
