/*
 * Keeps the player's chosen name and a "window shown" flag in the save's key-value properties, and
 * builds the arguments for the naming window from them. Reads go through SavedValue and writes
 * through SaveValue, which also asks for a save of the progress. The default name and the length
 * limits come from the location's constants each time they are needed.
 */
#include "events/locations/user_event_name_logic.h"

#include "state/model/balance/location_economy.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

UserEventNameLogic::UserEventNameLogic(Handle<ProgressStorageService> progressStorageService,
                                       Shared<LocationEconomy> locationEconomy, Keys keys)
    : _progressStorageService(std::move(progressStorageService)),
      _locationEconomy(std::move(locationEconomy)), _keys(std::move(keys)) {}

bool UserEventNameLogic::IsUserEventNameWindowShowed() const {
    // A missing flag counts as not shown, and so does every stored text other than "1".
    return SavedValue(IsUserEventNameShowedKey()).value_or("") == "1";
}

void UserEventNameLogic::SaveIsUserEventNameWindowShowed(bool isShowed) {
    SaveValue(IsUserEventNameShowedKey(), isShowed ? "1" : "0");
}

void UserEventNameLogic::SaveName(const std::string& name) {
    SaveValue(_keys.UserEventNameKey, name);
}

UserLocationNameWindowArgs UserEventNameLogic::GetUserLocationNameWindowArgs() {
    // An empty saved name still counts as saved; only a missing entry brings in the default one. A
    // saved name is passed on uncut, even if it is longer than the present limit.
    const std::optional<std::string> saved = SavedValue(_keys.UserEventNameKey);
    return {
        .PregeneratedSchoolName = saved ? *saved : GetPregeneratedSchoolName(),
        .MinSchoolNameLength = LengthLimit(_keys.MinLengthKey, DefaultMinLength),
        .MaxSchoolNameLength = LengthLimit(_keys.MaxLengthKey, DefaultMaxLength),
        .ShowCallback = {this, [this] { SaveIsUserEventNameWindowShowed(true); }},
    };
}

std::string UserEventNameLogic::GetPregeneratedSchoolName() const {
    std::u32string name = ToUtf32(ConstantValue(_keys.PregeneratedNameKey));
    for (const char digit : _progressStorageService->ProgressData()->UserID.value_or("")) {
        if (digit >= '0' && digit <= '9') name += static_cast<char32_t>(digit);
    }
    // A negative limit becomes 0 here, as the cast to an unsigned size would turn it into a huge
    // one that cuts nothing. The cut counts code points, so no UTF-8 sequence is split: with a
    // limit of 15, a 10-letter prefix and the id "a12-3456" keep the digits 12345.
    const int most = std::max(LengthLimit(_keys.MaxLengthKey, DefaultMaxLength), 0);
    if (name.size() > static_cast<std::size_t>(most)) name.resize(most);
    return ToUtf8(name);
}

std::optional<std::string> UserEventNameLogic::SavedValue(const std::string& key) const {
    const std::string* value =
        _progressStorageService->ProgressData()->UserKeyValueProperty.Find(key);
    return value ? std::optional(*value) : std::nullopt;
}

void UserEventNameLogic::SaveValue(const std::string& key, const std::string& value) {
    _progressStorageService->ProgressData()->UserKeyValueProperty.Set(key, value);
    _progressStorageService->SaveProgress(false, false, "");
}

std::string UserEventNameLogic::ConstantValue(const std::string& key) const {
    if (!_locationEconomy) return {};
    return _locationEconomy->GetLocationConstantValue(key).value_or("");
}

int UserEventNameLogic::LengthLimit(const std::string& key, int fallback) const {
    // An absent constant arrives as empty text and, like text that does not parse, gives the
    // fallback.
    return ParseInt(ConstantValue(key)).value_or(fallback);
}

} // namespace Source
