/*
 * Runs three singleton overlays that other code reaches through Instance() and shows or hides with
 * SwitchState. Each Awake registers with the singleton base first, and a component that is not the
 * instance then sets up nothing more. The language and video bars pass their presses on to
 * services, while the tutorial log fills itself from ServiceEventBus.
 */
#include "screens/debug/debug_bars.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "presentation/camera/follow_character_gesture.h"
#include "quests/model/tutorial_events.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void DebugLanguageBar::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, Title, Content);
    fields.Handler("PressPrev", &DebugLanguageBar::PressPrev);
    fields.Handler("PressNext", &DebugLanguageBar::PressNext);
}

void DebugLanguageBar::Awake() {
    SingletonBehaviour::Awake();
    // The test must follow the base Awake, which settles the instance.
    if (Instance() != this) return;
    SetState(false);
    ShowLanguage();
}

void DebugLanguageBar::SetState(bool isShown) {
    // The flag and the node change together, so the next SwitchState starts from what was last
    // set.
    _isShown = isShown;
    Content->SetActive(isShown);
}

void DebugLanguageBar::PressPrev() {
    Get::LocalizationUtils().SwitchLanguage(-1);
    // The title is not bound to the language, so it is written again after each switch.
    ShowLanguage();
}

void DebugLanguageBar::PressNext() {
    Get::LocalizationUtils().SwitchLanguage(1);
    ShowLanguage();
}

void DebugLanguageBar::ShowLanguage() { Title->SetText(NameOf(Lang::CurrLanguage())); }

void DebugVideoBar::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("Content", Content);
    fields.Handler("PressFollow", &DebugVideoBar::PressFollow);
    fields.Handler("PressStop", &DebugVideoBar::PressStop);
}

void DebugVideoBar::Awake() {
    SingletonBehaviour::Awake();
    if (Instance() == this) SetState(false);
}

void DebugVideoBar::SetState(bool isShown) {
    _isShown = isShown;
    Content->SetActive(isShown);
}

void DebugVideoBar::PressFollow() { Get::Service<FollowCharacterGesture>()->StartFollow(); }

void DebugVideoBar::PressStop() { Get::Service<FollowCharacterGesture>()->StopFollow(); }

void DebugTutorialWidget::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _content, _currentTutorText);
}

void DebugTutorialWidget::Awake() {
    SingletonBehaviour::Awake();
    // Stopping here also keeps a duplicate from subscribing to the tutorial's steps.
    if (Instance() != this) return;
    _content->SetActive(false);
    _currentTutorText->SetText("");
    // The log tells each step of the tutorial as it starts.
    _subscriptions.Add(ServiceEventBus::Subscribe<EventTutorialStepExecuted>(
        {this, [this](const EventTutorialStepExecuted& e) {
             AddTutorialDebug(Format("{0}: {1}", e.ModuleId, e.StepNumber));
         }}));
}

// Reads the node's own state, so no separate flag has to be kept in step; steps are logged even
// while the panel is hidden.
void DebugTutorialWidget::SwitchState() { _content->SetActive(!_content->IsActiveInHierarchy()); }

void DebugTutorialWidget::AddTutorialDebug(const std::string& message) {
    const std::string& text = _currentTutorText->GetText();
    // No line break goes before the first message: "A" and then "B" give "A", a break, "B". The
    // whole string is built before SetText runs, so the reference to the old text is no longer
    // needed by then.
    _currentTutorText->SetText(text.empty() ? message : text + "\n" + message);
}

} // namespace Source
