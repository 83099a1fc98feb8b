// Facts and requests about the tutorial and its mentors.
#pragma once

#include "core/events/event_base.h"
#include "quests/model/mentor_emotions.h"
#include "quests/model/mentor_type.h"
#include "quests/model/tutorial_element_type.h"

namespace Source {

class TutorialElement;

struct EventTutorialModuleChanged : EventBase {
    std::string PrevModuleId;
    std::string CurrentModuleId;
};

// A chain of modules has ended; this names its last one.
struct EventTutorialModuleCompleted : EventBase {
    std::string CompletedModuleId;
};

// A step has started.
struct EventTutorialStepExecuted : EventBase {
    int StepNumber = 0;
    std::string ModuleId;
};

struct EventCompleteTutorialStep : EventBase {
    std::string Module;
    int Step = 0;
};

struct EventRegisterTutorialElement : EventBase {
    bool IsRegistering = false;
    Source::TutorialElementType TutorialElementType{};
    Handle<Source::TutorialElement> TutorialElement;
};

struct EventRequestMentorEmotion : EventBase {
    Source::MentorType MentorType{};
    MentorEmotions MentorEmotion{};
};

} // namespace Source
