#include "pack/texts.h"

#include "ui/localization/lang.h"

namespace Pack {
namespace {

using Localization::ESheet;
using Localization::Lang;
using Localization::LanguageCode;

using Sheet = Map<std::string, std::string>;

List<std::string> SheetTitles() {
    List<std::string> titles =
        ValuesOf<ESheet>().Select([](ESheet sheet) { return NameOf(sheet); });
    titles.Add("Predef");
    return titles;
}

bool IsSourcePath(const std::string& path) {
    const List<std::string> parts = Split(path, '/');
    if (parts.Count() != 3 || !path.ends_with(".json")) return false;
    const std::optional<LanguageCode> language = ParseEnum<LanguageCode>(parts[0]);
    return language && Lang::IsLanguageAvailable(*language) && SheetTitles().Contains(parts[1]);
}

// Joins the files of one folder.
Sheet ReadSheet(const IFileSource& texts, LanguageCode language, const std::string& title,
                Faults& faults) {
    const std::string folder = Format("{0}/{1}/", language, title);
    Sheet sheet;
    for (const std::string& path : texts.Paths()) {
        if (!path.starts_with(folder)) continue;
        faults.Check("texts/" + path, [&] {
            const Json file = Json::Parse(texts.Read(path).value());
            for (const auto& [key, text] : file.GetMembers()) {
                if (sheet.TryAdd(key, text.AsString())) continue;
                faults.Add(Format("texts/{0}: {1}: the sheet has this key already", path, key));
            }
        });
    }
    return sheet;
}

// A language may have plural forms that English lacks.
bool HasOriginal(const Sheet& english, const std::string& key) {
    const std::size_t form = key.rfind(".pf");
    if (form != std::string::npos && english.Contains(key.substr(0, form) + ".pf0")) return true;
    return english.Contains(key);
}

std::string ToLanguageAsset(const Sheet& sheet) {
    Json entries = Json::MakeArray();
    for (const auto& [key, text] : sheet)
        entries.Items().Add(Json::MakeObject({{"key", key}, {"value", text}}));
    return Json::MakeObject({{"Class", "LanguageAsset"}, {"Data", entries}}).ToString();
}

void PackSheet(const IFileSource& texts, const std::string& title, MemoryFileSource& resources,
               Faults& faults) {
    const Sheet english = ReadSheet(texts, LanguageCode::EN, title, faults);
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Sheet sheet = english;
        for (const auto& [key, text] : ReadSheet(texts, language, title, faults)) {
            sheet.Set(key, text);
            if (HasOriginal(english, key)) continue;
            faults.Add(Format("texts/{0}/{1}: {2}: has no English original", language, title, key));
        }
        resources.Files.Set(Format("Localization/{0}_{1}.json", language, title),
                            ToLanguageAsset(sheet));
    }
}

} // namespace

void PackTexts(const IFileSource& texts, MemoryFileSource& resources, Faults& faults) {
    for (const std::string& path : texts.Paths()) {
        if (IsSourcePath(path)) continue;
        faults.Add("texts/" + path + ": expected <language>/<Sheet>/<topic>.json");
    }
    for (const std::string& title : SheetTitles()) PackSheet(texts, title, resources, faults);
}

// A mention is "Sheet/Key".
bool HasText(const IFileSource& texts, const std::string& mention) {
    const std::size_t slash = mention.find('/');
    const std::string key = mention.substr(slash + 1);
    Faults reportedElsewhere;
    const auto holdsKey = [&](const std::string& title) {
        return ReadSheet(texts, LanguageCode::EN, title, reportedElsewhere).Contains(key);
    };
    return holdsKey(mention.substr(0, slash)) || holdsKey("Predef");
}

} // namespace Pack
