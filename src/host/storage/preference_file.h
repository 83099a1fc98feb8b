// The preferences, as one JSON object in a file. The values kept apart lie in a folder beside it,
// each in a file of its own, with a second copy in another folder, so that one damaged file or
// folder loses none of them.
#pragma once

#include "engine/base/map.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

namespace Host {

using namespace Engine;

class PreferenceFile final : public IPreferences {
public:
    // A file that cannot be read is set aside, and costs only the values it held: those kept apart
    // are read from `apartFolder`, or from `apartCopyFolder`.
    PreferenceFile(std::string path, std::string apartFolder, std::string apartCopyFolder);

    bool HasKey(const std::string& key) const override { return _values.Find(key) != nullptr; }
    int GetInt(const std::string& key, int fallback) const override;
    float GetFloat(const std::string& key, float fallback) const override;
    std::string GetString(const std::string& key, std::string fallback) const override;
    void SetInt(const std::string& key, int value) override { Store(key, value); }
    void SetFloat(const std::string& key, float value) override { Store(key, value); }
    void SetString(const std::string& key, std::string value) override { Store(key, value); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void KeepApart(const std::string& key) override;
    std::optional<std::string> OtherCopyOf(const std::string& key) const override;
    bool Save() override;

private:
    void ReadValues(const Json::Members& members);
    void Store(const std::string& key, Json value);
    void MarkChanged(const std::string& key);
    Files::TwoCopies ApartFile(const std::string& key) const;
    // Where an older version kept the second copy: beside the first.
    std::string FormerCopyPath(const std::string& key) const;
    void ReadApart();
    bool SaveApart(const std::string& key);

    std::string _path;
    std::string _apartFolder;
    std::string _apartCopyFolder;
    Json _values = Json::MakeObject();
    Set<std::string> _apart;
    Set<std::string> _apartChanged;
    // See `OtherCopyOf`.
    Map<std::string, std::string> _otherCopies;
    bool _isChanged = false;
};

} // namespace Host
