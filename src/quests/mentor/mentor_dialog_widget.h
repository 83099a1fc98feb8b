// The mentor's speech bubble, in which each line types itself out.
#pragma once

#include "engine/tween/tween.h"
#include "engine/widgets/text.h"
#include "quests/model/mentor_emotions.h"
#include "quests/model/mentor_type.h"
#include "ui/model/localization_pair.h"

namespace Source {

class MentorDialogWidget : public Component {
public:
    void Describe(Fields& fields) override;

    // Puts the speaker into the portrait and the title, and types the line.
    void Say(MentorType mentor, MentorEmotions emotion, const LocalizationPair& line);
    // A new speaker is heard once.
    void SetMessageTween(const std::string& message, MentorType mentorType);

    Handle<Text> Title;
    Handle<Text> Description;

private:
    void OnDisable() override;
    void ShowFraction(float fraction);

    Handle<Node> _defaultBubbleTip;
    Handle<Node> _bikerBubbleTip;
    float _textTweenDuration = 1;

    MentorType _prevMentor = MentorType::Default;
    Tween _typing;
};

// Tells whatever draws the mentor whether a portrait is on screen.
void SetMentorCameraActive(bool isActive);

} // namespace Source
