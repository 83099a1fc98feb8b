#include "host/storage/preference_file.h"

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace Host {

PreferenceFile::PreferenceFile(std::string path) : _path(std::move(path)) {
    const std::optional<std::string> text = Files::Read(_path);
    if (!text) return;
    try {
        _values = Json::MakeObject(Json::Parse(*text).GetMembers());
    } catch (const FormatError&) {
        Log::Warning("The preferences cannot be read; kept as " + Files::SetAside(_path));
    }
}

int PreferenceFile::GetInt(const std::string& key, int fallback) const {
    const Json* value = _values.Find(key);
    return value && value->IsInteger() ? static_cast<int>(value->AsInteger()) : fallback;
}

float PreferenceFile::GetFloat(const std::string& key, float fallback) const {
    const Json* value = _values.Find(key);
    const bool isFraction = value && value->IsNumber() && !value->IsInteger();
    return isFraction ? static_cast<float>(value->AsNumber()) : fallback;
}

std::string PreferenceFile::GetString(const std::string& key, std::string fallback) const {
    const Json* value = _values.Find(key);
    return value && value->IsString() ? value->AsString() : fallback;
}

void PreferenceFile::DeleteAll() {
    _values = Json::MakeObject();
    _isChanged = true;
}

bool PreferenceFile::Save() {
    if (_isChanged) _isChanged = !Guarded([&] { Files::Write(_path, _values.ToString()); });
    return !_isChanged;
}

void PreferenceFile::Store(const std::string& key, Json value) {
    const Json* stored = _values.Find(key);
    if (stored && stored->ToString() == value.ToString()) return;
    _values.Set(key, std::move(value));
    _isChanged = true;
}

} // namespace Host
