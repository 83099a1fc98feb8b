#include "screens/widgets/ui_formatting_util.h"

#include "core/utilities/float_extensions.h"

namespace Source::UIFormattingUtil {

std::string FormatStatValue(float statValue) {
    const int whole = ToInt(statValue);
    if (statValue - static_cast<float>(whole) <= 0) return ToText(whole);
    return ToFixed(static_cast<double>(FloatExtensions::RoundTo(statValue, 0.1f)), 2);
}

} // namespace Source::UIFormattingUtil
