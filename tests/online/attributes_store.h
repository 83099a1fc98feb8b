// The user attributes of one account as a backend keeps them, for the tests that need them
// written and read again.
#pragma once

#include "online/online_test.h"

namespace Testing {

// The attributes of one account as the backend keeps them: a write sets each value it names, in
// the order first written.
class AttributesStore {
public:
    explicit AttributesStore(List<std::pair<std::string, std::string>> kept)
        : _kept(std::move(kept)) {}

    // Right after the next read is answered, another device writes this.
    void WritesAfterNextRead(std::pair<std::string, std::string> write) {
        std::lock_guard lock(_mutex);
        _writtenMeanwhile = std::move(write);
    }
    FakeBackend::Answer Read() {
        std::lock_guard lock(_mutex);
        List<std::string> attributes;
        for (const auto& [key, value] : _kept)
            attributes.Add(Format(R"({{"Key": "{0}", "Value": "{1}"}})", key, value));
        if (const auto write = std::exchange(_writtenMeanwhile, std::nullopt))
            Set(write->first, write->second);
        return {200, Format(R"({{"Attributes": [{0}]}})", Join(attributes, ","))};
    }
    FakeBackend::Answer Write(const FakeBackend::Request& request) {
        std::lock_guard lock(_mutex);
        const Json body = Json::Parse(request.Body);
        for (const Json& attribute : body.At("Attributes").Items())
            Set(attribute.At("AttributeName").AsString(), attribute.At("Value").AsString());
        return {204, ""};
    }

private:
    void Set(const std::string& key, const std::string& value) {
        for (auto& kept : _kept)
            if (kept.first == key) {
                kept.second = value;
                return;
            }
        _kept.Add({key, value});
    }

    std::mutex _mutex;
    List<std::pair<std::string, std::string>> _kept;
    std::optional<std::pair<std::string, std::string>> _writtenMeanwhile;
};

} // namespace Testing
