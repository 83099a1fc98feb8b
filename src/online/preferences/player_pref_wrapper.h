// One value of the preference store, read once and then cached. Make and clear it on the main
// thread. Any thread may read and set it; the store is written on the main thread only.
#pragma once

#include "core/services/get.h"
#include "engine/async/threads.h"

#include <mutex>

namespace BackendApi {

template <class T> class IPlayerPrefsWriter {
public:
    virtual ~IPlayerPrefsWriter() = default;
    virtual void Write(const std::string& key, const T& value) = 0;
    virtual T Read(const std::string& key) = 0;
    virtual void Clear(const std::string& key) = 0;
};

template <class T> class PlayerPrefWrapperBase {
public:
    PlayerPrefWrapperBase(std::string key, Shared<IPlayerPrefsWriter<T>> writer)
        : _key(std::move(key)), _writer(std::move(writer)), _value(_writer->Read(_key)) {}

    const std::string& Key() const { return _key; }

    T Value() const {
        const std::lock_guard lock(_mutex);
        return _value;
    }

    void SetValue(T value) {
        Cache(value);
        if (Process::IsMainThread()) return _writer->Write(_key, value);
        _mainThread.Post([writer = _writer, key = _key, value] { writer->Write(key, value); });
    }

    void Clear() {
        Cache({});
        _writer->Clear(_key);
    }

private:
    void Cache(T value) {
        const std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

    const MainThread _mainThread = Get::UiContext();
    const std::string _key;
    const Shared<IPlayerPrefsWriter<T>> _writer;
    mutable std::mutex _mutex;
    T _value;
};

class StringPlayerPrefWrapper : public PlayerPrefWrapperBase<std::string> {
public:
    explicit StringPlayerPrefWrapper(std::string key);
};

class BooleanPlayerPrefWrapper : public PlayerPrefWrapperBase<bool> {
public:
    explicit BooleanPlayerPrefWrapper(std::string key);
};

} // namespace BackendApi
