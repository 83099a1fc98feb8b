/*
 * Answers each emotion request by choosing a bust for the mentor and a sprite for the face.
 * Visibility changes only in ShowOnly, which keeps the busts and the face in step.
 */
#include "quests/mentor/mentor_render_view.h"

#include "engine/data/codec.h"

namespace Source {

void MentorRenderData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, Mentor, SceneObject);
}

void MentorRenderView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _mentorsData, _face, _faces);
}

void MentorRenderView::Awake() { SubscribeOnView(&MentorRenderView::OnEmotionRequested, false); }

void MentorRenderView::OnEmotionRequested(const EventRequestMentorEmotion& e) {
    const int index =
        _mentorsData.FindIndex([&](const auto& data) { return data.Mentor == e.MentorType; });
    // An index of -1 for an unlisted mentor is raised to 0, so the list must hold at least one
    // entry.
    ShowOnly(_mentorsData[std::max(index, 0)].SceneObject);
    _face->SetSprite(_faces.GetOr(e.MentorEmotion));
}

void MentorRenderView::ShowOnly(const Handle<Node>& bust) {
    for (const MentorRenderData& data : _mentorsData)
        data.SceneObject->SetActive(data.SceneObject == bust);
    // With no bust to show, as in OnEnable, the face is hidden too.
    _face->GetNode().SetActive(static_cast<bool>(bust));
}

} // namespace Source
