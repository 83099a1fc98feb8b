/*
 * Puts the tracking question through a mentor and passes the answer back. Showing the window sets
 * the mentor's emotion, turns her camera on and fills the texts; hiding it turns the camera off.
 * Both buttons go through `Answer`, which calls the stored action with true or false before it
 * closes the window.
 */
#include "screens/windows/notices/idfa_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_events.h"
#include "quests/model/tutorial_events.h"

namespace Source {
namespace {

void SwitchMentorCamera(bool isActive) {
    ViewEventBus::Publish(EventChangeCameraState{.CameraTag = "Mentor", .IsActive = isActive});
}

} // namespace

void IDFAWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _allow, _cancel, _title, _description, _mentorText);
}

void IDFAWindow::OnShow(const PopupArgument& args) {
    const auto& question = args.As<IDFAWindowArgs>();
    AbstractPopupBase::OnShow(args);
    // Stored, since the answer comes only after this call has returned.
    _result = question.Result;
    ViewEventBus::Publish(EventRequestMentorEmotion{.MentorType = MentorType::Woman,
                                                    .MentorEmotion = MentorEmotions::Confident});
    SwitchMentorCamera(true);
    _title->SetText(question.Title);
    _description->SetText(question.Description);
    _mentorText->SetText(question.MentorText);
}

void IDFAWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // Pairs with the switch in `OnShow`; without it the mentor's camera would be left on after the
    // window has gone.
    SwitchMentorCamera(false);
}

void IDFAWindow::MapButtonClickCallbacks() {
    MapButton(_allow, {this, [this] { Answer(true); }});
    MapButton(_cancel, {this, [this] { Answer(false); }});
}

void IDFAWindow::Answer(bool isAllowed) {
    _result(isAllowed);
    HandleCloseButton();
}

} // namespace Source
