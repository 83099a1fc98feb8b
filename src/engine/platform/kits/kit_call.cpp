#include "engine/platform/kits/kit_call.h"

#include "engine/base/text.h"
#include "engine/data/json.h"

namespace Engine {
namespace {

// Nobody reads the record in a real run, so it must not grow for ever. When it is full, the older
// half goes, so a call costs the same however long the game runs.
constexpr int MaxRecordedCalls = 256;

std::string KitValueText(const KitValue& value) {
    JsonWriter writer;
    if (const int* whole = std::get_if<int>(&value)) writer.Integer(*whole);
    if (const float* fraction = std::get_if<float>(&value)) writer.Number(*fraction);
    if (const std::string* text = std::get_if<std::string>(&value)) writer.String(*text);
    return writer.TakeText();
}

} // namespace

std::string KitCall::ToString() const {
    List<std::string> parts = Arguments.Select(KitValueText);
    const List<std::string> named = Parameters.Entries().Select(
        [](const auto& entry) { return entry.Key + ": " + KitValueText(entry.Value); });
    if (!named.IsEmpty()) parts.Add("{" + Join(named, ", ") + "}");
    return Name + "(" + Join(parts, ", ") + ")";
}

List<KitCall> KitRecorder::CallsOf(std::string_view name) const {
    return _calls.Where([name](const KitCall& call) { return call.Name == name; });
}

List<std::string> KitRecorder::TakeCalls() {
    return std::exchange(_calls, {}).Select([](const KitCall& call) { return call.ToString(); });
}

void KitRecorder::Record(std::string name, List<KitValue> arguments, KitParameters parameters) {
    if (_calls.Count() == MaxRecordedCalls) {
        auto& calls = _calls.Std();
        calls.erase(calls.begin(), calls.begin() + MaxRecordedCalls / 2);
    }
    _calls.Add({std::move(name), std::move(arguments), std::move(parameters)});
}

KitParameters KitRecorder::ToParameters(const KitOptions& options) {
    KitParameters parameters;
    for (const auto& [key, value] : options) parameters.Add(key, value);
    return parameters;
}

} // namespace Engine
