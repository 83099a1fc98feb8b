#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/elements/ui_element.h"
#include "ui/layout/canvas_safe_area.h"
#include "ui/layout/shared_rect_vertical_group.h"
#include "ui/localization/language_assets.h"
#include "ui/localization/localized_text.h"
#include "ui/tooltips/tooltip_widget.h"
#include "ui/widgets/effect_markers.h"
#include "ui/widgets/extended_button.h"
#include "ui/widgets/global_light.h"
#include "ui/widgets/scene_objects_toggler.h"
#include "ui/widgets/tutorial_refresh_element.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/confirm_window.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/window_openers.h"

namespace Source {

void RegisterUiClasses(ClassTable& classes) {
    classes.Add<Corvane::PopupSystem::AbstractPopupBase>();
    classes.Add<Corvane::PopupSystem::PopupManager>();
    classes.Add<ExtendedButton>();
    classes.Add<GlobalLight>();
    classes.Add<Localization::LanguageAsset>();
    classes.Add<Localization::LocalizationSettings>();
    classes.Add<Localization::LocalizedText>();
    classes.Add<SceneObjectsToggler>();
    classes.Add<Tooltips::TooltipWidget>();
    classes.Add<TutorialRefreshElement>();
    classes.Add<UI::CanvasSafeArea>();
    classes.Add<UI::ConfirmWindow>();
    classes.Add<UI::SharedRectVerticalGroup>();
    classes.Add<UI::UIAnimationContainer>();
    classes.Add<UI::UIElement>();
    classes.Add<UI::UIElementCaller>();
    classes.Add<UI::UIShowPopupButtonRequester>();
    classes.Add<UI_RewardVFX_Direction>();
    classes.Add<UI_StarVFX>();
}

} // namespace Source
