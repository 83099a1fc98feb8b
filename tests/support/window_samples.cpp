/*
 * Picks the windows to test by the templates in the source tree, splits them into groups, and
 * closes what one window left open before the next.
 */
#include "support/window_samples.h"

#include "support/game_state.h"
#include "ui/windows/popup_manager.h"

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

std::vector<WindowGroup> WindowGroups() {
    constexpr std::size_t WindowsInAGroup = 8;
    std::vector<WindowGroup> groups;
    for (const PopupType type : WindowsWithTemplates()) {
        // A new group begins at the start and whenever the last is full: 18 windows make groups of
        // 8, 8 and 2.
        if (groups.empty() || groups.back().size() == WindowsInAGroup) groups.emplace_back();
        groups.back().push_back(type);
    }
    return groups;
}

// The group must hold at least one window, as `front` and `back` need it.
std::string GroupName(const WindowGroup& group) {
    return Format("{0}To{1}", Engine::NameOf(group.front()), Engine::NameOf(group.back()));
}

bool OnlyTheHudShows() {
    PopupManager& windows = *PopupManager::Instance();
    for (const PopupType other : ValuesOf<PopupType>()) {
        if (other != PopupType::IngameHud && GameState::IsShown(other))
            windows.HidePopupByType(other);
    }
    // Asked afresh after the closing, so a window that did not go gives false.
    return !windows.IsAnyPopupShowed({PopupType::IngameHud});
}

} // namespace Testing
