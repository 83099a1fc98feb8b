/*
 * Reads a manifest, refuses one with impossible items, and bends item versions to the player's A/B
 * test. Parse is the way in from text and throws on the first fault, so no half-checked manifest
 * is returned. The two Process methods then pick the test entries that fit the player and hand
 * them to Override, which changes the version of the matching item in place. They therefore have
 * to run before anything compares versions or builds addresses from the manifest.
 */
#include "content/model/manifest.h"

#include "core/storage/utils.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/files.h"

namespace CDN::Data {
namespace {

void CheckItem(const DownloadableManifestData& item) {
    if (!Files::StaysInside(item.Path) || !Files::StaysInside(item.Name)) {
        throw FormatError(
            Format("The item {0}/{1} lies outside the content folder", item.Path, item.Name));
    }
    if (item.Size < 0 || item.Size > Manifest::LargestItemSize)
        throw FormatError("The item " + item.Name + " has an impossible size");
    // An unknown kind has no file name, and once stored it would fail every later update.
    if (!IsDefined(item.ContentType))
        throw FormatError("The item " + item.Name + " is of an unknown kind");
}

// "03/09/2024" is rebuilt as "2024-03-09T00:00:00" and parsed. Writing the date back and comparing
// it catches texts of the right length but the wrong form, such as "003/9/2024". An empty text
// fails the length test.
std::optional<DateTime> ParseUsDate(const std::string& text) {
    constexpr std::string_view pattern = "MM/dd/yyyy";
    const List<std::string> parts = Split(text, '/');
    if (text.size() != pattern.size() || parts.Count() != 3) return std::nullopt;
    const auto date = DateTime::Parse(Format("{2}-{0}-{1}T00:00:00", parts[0], parts[1], parts[2]));
    return date && date->ToString(pattern) == text ? date : std::nullopt;
}

} // namespace

void DownloadableManifestData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, Path, Tag, ContentType, Version, Size);
}

void ConfigABTarget::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, GroupsId, Platforms); }

void ServerABTarget::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, ABGroups, Platforms); }

void ConfigABTestDownloadableManifestData::Describe(Fields& fields) {
    DownloadableManifestData::Describe(fields);
    ConfigABTarget::Describe(fields);
}

void ServerABTestDownloadableManifestData::Describe(Fields& fields) {
    DownloadableManifestData::Describe(fields);
    ServerABTarget::Describe(fields);
}

void Manifest::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RequiredAppVersion, GeneralVersion, DownloadableManifestData,
                    ConfigABTestManifestData, ServerABTestManifestData, MinimalInstallationDate);
}

Manifest Manifest::Parse(std::string_view text) {
    const auto parsed = FromJsonText<Shared<Manifest>>(text);
    if (!parsed) throw FormatError("The manifest is null");
    const Manifest& manifest = *parsed;
    // Against itself, so that every part of the version has to be a number.
    Utils::CompareVersion(manifest.RequiredAppVersion, manifest.RequiredAppVersion);
    // Test entries are not checked here; Override takes nothing but the version from them, so
    // names and paths still come from checked items.
    for (const auto& item : manifest.DownloadableManifestData) CheckItem(item);
    return manifest;
}

// Gives the first item of that name, or null. The pointer leads into the manifest's list and holds
// until the list changes.
const DownloadableManifestData* Manifest::FindItem(const std::string& name) const {
    return DownloadableManifestData.Find([&](const auto& item) { return item.Name == name; });
}

bool Manifest::ProcessServerABData(int serverGroup, std::string& groupInfo,
                                   DateTime registrationDay) {
    groupInfo.clear();
    const std::optional<DateTime> firstDay = ParseUsDate(MinimalInstallationDate.value_or(""));
    // A missing or malformed date turns the server tests off. A player who registered on the first
    // day itself takes part, because the time of day is cut off before comparing.
    if (!firstDay || registrationDay.Date() < *firstDay) return false;

    bool isApplied = false;
    for (const auto& entry : ServerABTestManifestData) {
        // The group is tested first, because Override already changes the item. The loop does not
        // stop at a match: if entries tagged "a" and "b" both apply, groupInfo ends as "b", and on
        // a shared item the later version stays.
        if (!entry.ABGroups.Contains(serverGroup) || !Override(entry, entry.Platforms)) continue;
        groupInfo = entry.Tag;
        isApplied = true;
    }
    return isApplied;
}

bool Manifest::ProcessConfigABData(const std::string& group, std::string& groupInfo) {
    bool isApplied = false;
    for (const auto& entry : ConfigABTestManifestData) {
        if (entry.GroupsId == group && Override(entry, entry.Platforms)) isApplied = true;
    }
    // Unlike the server tests, which report the entry's tag, this reports the group itself.
    groupInfo = isApplied ? group : "";
    return isApplied;
}

// An entry without a path matches by name alone. False means that the entry is for another
// platform or that no item matches, and the manifest is then unchanged.
bool Manifest::Override(IDownloadableManifestData& entry, const List<RuntimePlatform>& platforms) {
    if (!platforms.Contains(Outside<Application>().Platform)) return false;
    auto* item = DownloadableManifestData.Find([&](const auto& candidate) {
        return candidate.Name == entry.Name && (entry.Path.empty() || candidate.Path == entry.Path);
    });
    if (item) item->Version = entry.Version;
    return item != nullptr;
}

} // namespace CDN::Data
