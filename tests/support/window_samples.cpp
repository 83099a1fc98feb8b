#include "support/window_samples.h"

#include <filesystem>

namespace Testing {

std::vector<PopupType> WindowsWithTemplates() {
    std::vector<PopupType> types;
    for (const PopupType type : ValuesOf<PopupType>()) {
        if (std::filesystem::exists(
                Format("{0}/assets/resources/Popups/{1}.json", HARTHOLD_SOURCE_DIR, type)))
            types.push_back(type);
    }
    return types;
}

} // namespace Testing
