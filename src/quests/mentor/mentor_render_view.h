// The portrait of whoever speaks: one bust for each character, with the emotion's face laid over
// it.
#pragma once

#include "engine/widgets/image.h"
#include "quests/model/tutorial_events.h"
#include "ui/elements/view_subscriber.h"

namespace Source {

struct MentorRenderData {
    void Describe(Fields& fields);

    MentorType Mentor{};
    Handle<Node> SceneObject;
};

class MentorRenderView : public Component, public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void OnEnable() override { ShowOnly(nullptr); }
    void OnDestroy() override { ReleaseAllSubscriptions(); }
    void OnEmotionRequested(const EventRequestMentorEmotion& e);
    void ShowOnly(const Handle<Node>& bust);

    // The first stands in for anyone who is not listed.
    List<MentorRenderData> _mentorsData;
    Handle<Image> _face;
    Map<MentorEmotions, Sprite> _faces;
};

} // namespace Source
