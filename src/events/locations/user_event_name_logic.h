// The name that a player gives the place of an event location: kept in the save's key-value
// properties together with whether the naming window has been shown, within length limits that
// the location's balance constants set.
#pragma once

#include "core/prelude.h"
#include "screens/model/user_location_name_window_args.h"

namespace Source {

class LocationEconomy;
class ProgressStorageService;

class UserEventNameLogic : public Object {
public:
    static constexpr int DefaultMinLength = 3;
    static constexpr int DefaultMaxLength = 15;

    // The keys of one event's name: where it is saved, and the constants that shape it.
    struct Keys {
        std::string UserEventNameKey;
        std::string PregeneratedNameKey;
        std::string MinLengthKey;
        std::string MaxLengthKey;
    };

    // Without an economy the limits are the defaults and the default name has no prefix.
    UserEventNameLogic(Handle<ProgressStorageService> progressStorageService,
                       Shared<LocationEconomy> locationEconomy, Keys keys);

    bool IsUserEventNameWindowShowed() const;
    void SaveIsUserEventNameWindowShowed(bool isShowed);
    void SaveName(const std::string& name);
    // The saved name, or else the default one; showing the window marks it as shown.
    UserLocationNameWindowArgs GetUserLocationNameWindowArgs();
    // The prefix followed by the digits of the player's id, cut to the longest allowed name.
    std::string GetPregeneratedSchoolName() const;

    const Shared<LocationEconomy>& Economy() const { return _locationEconomy; }
    std::string IsUserEventNameShowedKey() const {
        return "Is" + _keys.UserEventNameKey + "Showed";
    }

private:
    std::optional<std::string> SavedValue(const std::string& key) const;
    void SaveValue(const std::string& key, const std::string& value);
    std::string ConstantValue(const std::string& key) const;
    int LengthLimit(const std::string& key, int fallback) const;

    Handle<ProgressStorageService> _progressStorageService;
    Shared<LocationEconomy> _locationEconomy;
    Keys _keys;
};

} // namespace Source
