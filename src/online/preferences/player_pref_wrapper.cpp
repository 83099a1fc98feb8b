/*
 * Binds the cached preference wrappers to the platform's preference store, one writer for text and
 * one for flags. Each constructor hands its writer to the base, which reads the value through it
 * once during construction and sends later sets and clears through it. The writers hold no state.
 */
#include "online/preferences/player_pref_wrapper.h"

#include "engine/platform/preferences.h"

namespace BackendApi {
namespace {

class StringWriter final : public IPlayerPrefsWriter<std::string> {
public:
    void Write(const std::string& key, const std::string& value) override {
        Outside<IPreferences>().SetString(key, value);
    }
    std::string Read(const std::string& key) override {
        return Outside<IPreferences>().GetString(key);
    }
    void Clear(const std::string& key) override { Outside<IPreferences>().DeleteKey(key); }
};

class BooleanWriter final : public IPlayerPrefsWriter<bool> {
public:
    void Write(const std::string& key, const bool& value) override {
        Outside<IPreferences>().SetInt(key, value ? 1 : 0);
    }
    // The flag is stored as an integer: 1 reads as true, 0 or a negative number as false.
    bool Read(const std::string& key) override { return Outside<IPreferences>().GetInt(key) > 0; }
    void Clear(const std::string& key) override { Outside<IPreferences>().DeleteKey(key); }
};

} // namespace

StringPlayerPrefWrapper::StringPlayerPrefWrapper(std::string key)
    : PlayerPrefWrapperBase(std::move(key), Make<StringWriter>()) {}

BooleanPlayerPrefWrapper::BooleanPlayerPrefWrapper(std::string key)
    : PlayerPrefWrapperBase(std::move(key), Make<BooleanWriter>()) {}

} // namespace BackendApi
