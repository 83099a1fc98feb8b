/*
 * Enters the engine's own classes in the class table it is handed, so that they stand beside the
 * game's in one table. They range from stage and sound classes to widgets, controls and layout.
 * The list lives with the application's other lists, and the function has the same shape as
 * theirs, so it is called in the same way.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "engine/platform/audio.h"
#include "engine/stage/animator.h"
#include "engine/stage/camera.h"
#include "engine/stage/collider.h"
#include "engine/stage/material.h"
#include "engine/stage/particle_system.h"
#include "engine/stage/renderer.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/control.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/pointer_trigger.h"
#include "engine/widgets/layout/grid.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/layout/stack.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget.h"

namespace Source {

// Every entry is written with Engine:: although the function is in Source. The prefix fixes which
// class is meant, even if Source gains one of the same name, and the entries are sorted by what
// follows it.
void RegisterEngineClasses(ClassTable& classes) {
    classes.Add<Engine::AlphaGroup>();
    classes.Add<Engine::Animator>();
    classes.Add<Engine::AnimatorController>();
    classes.Add<Engine::AudioListener>();
    classes.Add<Engine::AudioMixer>();
    classes.Add<Engine::AudioSource>();
    classes.Add<Engine::BoxCollider>();
    classes.Add<Engine::Button>();
    classes.Add<Engine::Camera>();
    classes.Add<Engine::Canvas>();
    classes.Add<Engine::CanvasScaler>();
    // Column, Row and StackLayout each have a line of their own, as a class is entered by the type
    // named in its call and not through a related one. The same holds for Control beside Button,
    // Slider and Toggle.
    classes.Add<Engine::Column>();
    classes.Add<Engine::Control>();
    classes.Add<Engine::Dropdown>();
    // Not related to the figures of the bench, which are functions and never enter this table.
    classes.Add<Engine::Figure>();
    classes.Add<Engine::Graphic>();
    classes.Add<Engine::Grid>();
    classes.Add<Engine::Image>();
    classes.Add<Engine::LayoutElement>();
    classes.Add<Engine::Mask>();
    classes.Add<Engine::Material>();
    classes.Add<Engine::ParticleSystem>();
    classes.Add<Engine::PointerTrigger>();
    classes.Add<Engine::RectTransform>();
    classes.Add<Engine::Row>();
    classes.Add<Engine::ScrollView>();
    classes.Add<Engine::SizeFitter>();
    classes.Add<Engine::Slider>();
    classes.Add<Engine::SpriteRenderer>();
    classes.Add<Engine::StackLayout>();
    classes.Add<Engine::StateBehaviour>();
    classes.Add<Engine::Text>();
    classes.Add<Engine::TextField>();
    classes.Add<Engine::Toggle>();
    classes.Add<Engine::ToggleGroup>();
    classes.Add<Engine::TweenAnimation>();
    classes.Add<Engine::Widget>();
}

} // namespace Source
