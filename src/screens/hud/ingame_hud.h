// The window that stays open over the location during play.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

// TODO(screens): the HUD's panels and its template
class IngameHud : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::IngameHud; }
    bool IsLockInput() const override { return false; }
    bool IsCustomSiblingIndex() const override { return true; }

    void BlockSecondaryPanels(const void* /*blocker*/) {}
    void UnblockSecondaryPanels(const void* /*blocker*/) {}
};

} // namespace Source
