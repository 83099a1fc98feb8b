/*
 * Adds the types of the user interface, from windows and tooltips to animations and localization,
 * to the ClassTable that the caller passes by reference. Each call hands over one type and no
 * arguments, so the table learns all it gets from the type itself. The classes come from several
 * namespaces and are written with their qualifiers, because the function stands in Source and has
 * no using directives. A class left off the list still compiles, so the build gives no warning of
 * the gap.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "ui/animations/button_pump_on_click.h"
#include "ui/animations/loading_circle_animation.h"
#include "ui/animations/sprite_reward_animation.h"
#include "ui/animations/switch_animations.h"
#include "ui/animations/transition_animations.h"
#include "ui/animations/tween_animation_manager.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/badges/notification_objects.h"
#include "ui/calendar/event_calendar_elements.h"
#include "ui/carousel/ui_carouse_object_view.h"
#include "ui/carousel/ui_carousel_view.h"
#include "ui/elements/ui_element.h"
#include "ui/layout/canvas_safe_area.h"
#include "ui/layout/shared_rect_vertical_group.h"
#include "ui/localization/language_assets.h"
#include "ui/localization/localized_text.h"
#include "ui/tooltips/tooltip_widget.h"
#include "ui/tooltips/tooltip_window.h"
#include "ui/widgets/camera_facing_billboard.h"
#include "ui/widgets/effect_markers.h"
#include "ui/widgets/extended_button.h"
#include "ui/widgets/global_light.h"
#include "ui/widgets/scene_objects_toggler.h"
#include "ui/widgets/tutorial_refresh_element.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/base_scroll_window.h"
#include "ui/windows/confirm_window.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/window_openers.h"

namespace Source {

void RegisterUiClasses(ClassTable& classes) {
    // The lines are sorted by qualified name in character code order, where a colon precedes
    // capitals, capitals precede the underscore, and the underscore precedes small letters. That
    // is why the names in UI:: come before UINotificationBar, and that one before UI_StarVFX.
    classes.Add<CameraFacingBillboard>();
    classes.Add<CardNotification>();
    classes.Add<Corvane::PopupSystem::AbstractPopupBase>();
    classes.Add<Corvane::PopupSystem::PopupManager>();
    classes.Add<EventCalendarDayElement>();
    classes.Add<EventCalendarEventElement>();
    classes.Add<ExtendedButton>();
    classes.Add<GlobalLight>();
    classes.Add<Localization::LanguageAsset>();
    classes.Add<Localization::LocalizationSettings>();
    classes.Add<Localization::LocalizedText>();
    classes.Add<NotificationObject>();
    classes.Add<SceneObjectsToggler>();
    classes.Add<Tooltips::TooltipWidget>();
    classes.Add<Tooltips::TooltipWindow>();
    classes.Add<TutorialRefreshElement>();
    classes.Add<UI::BaseScrollWindow>();
    classes.Add<UI::ButtonPumpOnClick>();
    classes.Add<UI::CanvasSafeArea>();
    classes.Add<UI::ConfirmWindow>();
    classes.Add<UI::GraphicColorSwitchAnimation>();
    classes.Add<UI::GraphicFadeSwitchAnimation>();
    classes.Add<UI::LoadingCircleAnimation>();
    classes.Add<UI::RectTransformExpandAnimation>();
    classes.Add<UI::SharedRectVerticalGroup>();
    classes.Add<UI::SpriteRewardAnimation>();
    classes.Add<UI::TweenAnimationManager>();
    classes.Add<UI::TweenAnimationObject>();
    // An animation and its Data class are separate types to the template, so where both are
    // registered each has its own line.
    classes.Add<UI::UIAnimFade>();
    classes.Add<UI::UIAnimFadeData>();
    classes.Add<UI::UIAnimMove>();
    classes.Add<UI::UIAnimMoveData>();
    classes.Add<UI::UIAnimRotate>();
    classes.Add<UI::UIAnimScale>();
    classes.Add<UI::UIAnimScaleData>();
    classes.Add<UI::UIAnimationContainer>();
    classes.Add<UI::UICarouselView>();
    classes.Add<UI::UIElement>();
    classes.Add<UI::UIElementCaller>();
    classes.Add<UI::UIShowPopupButtonRequester>();
    // The spelling is that of the class itself and has to match it. The capital O also sorts it
    // ahead of UiCarouselPoint.
    classes.Add<UI::UiCarouseObjectView>();
    classes.Add<UI::UiCarouselPoint>();
    classes.Add<UINotificationAnimationHelper>();
    classes.Add<UINotificationBar>();
    classes.Add<UI_RewardVFX_Direction>();
    classes.Add<UI_StarVFX>();
}

} // namespace Source
