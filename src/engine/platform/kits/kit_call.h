// The values that outside kits take, and the record that a kit's stand-in keeps of its calls.
#pragma once

#include "engine/base/map.h"

#include <string>
#include <string_view>
#include <variant>

namespace Engine {

using KitValue = std::variant<int, float, std::string>;
using KitParameters = Map<std::string, KitValue>;
using KitOptions = Map<std::string, std::string>;

struct KitCall {
    // Name(1, "text", {Key: 0.5}); a fraction always shows its point.
    std::string ToString() const;

    std::string Name;
    List<KitValue> Arguments;
    KitParameters Parameters;
};

class KitRecorder {
public:
    // The latest calls, oldest first; at least the last 128.
    const List<KitCall>& Calls() const { return _calls; }
    List<KitCall> CallsOf(std::string_view name) const;
    // The texts of the calls, which are then forgotten.
    List<std::string> TakeCalls();

protected:
    void Record(std::string name, List<KitValue> arguments = {}, KitParameters parameters = {});
    static KitParameters ToParameters(const KitOptions& options);

private:
    List<KitCall> _calls;
};

} // namespace Engine
