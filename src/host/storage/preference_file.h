// The preferences, as one JSON object in a file.
#pragma once

#include "engine/data/json.h"
#include "engine/platform/preferences.h"

namespace Host {

using namespace Engine;

class PreferenceFile final : public IPreferences {
public:
    // A file that does not parse is set aside.
    explicit PreferenceFile(std::string path);

    bool HasKey(const std::string& key) const override { return _values.Find(key) != nullptr; }
    int GetInt(const std::string& key, int fallback) const override;
    float GetFloat(const std::string& key, float fallback) const override;
    std::string GetString(const std::string& key, std::string fallback) const override;
    void SetInt(const std::string& key, int value) override { Store(key, value); }
    void SetFloat(const std::string& key, float value) override { Store(key, value); }
    void SetString(const std::string& key, std::string value) override { Store(key, value); }
    void DeleteKey(const std::string& key) override { _isChanged |= _values.Remove(key); }
    void DeleteAll() override;
    bool Save() override;

private:
    void Store(const std::string& key, Json value);

    std::string _path;
    Json _values = Json::MakeObject();
    bool _isChanged = false;
};

} // namespace Host
