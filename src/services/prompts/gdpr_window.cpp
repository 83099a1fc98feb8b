/*
 * Takes the consent window from waking to its own destruction. OnAwake ends it at once if the
 * preferences hold an earlier answer, and otherwise fills the texts; OnStart then opens the panel
 * after a delay. Either button plays the closing animation before the service hears the answer.
 * The pointer handlers colour a pressed link by editing the body's markup, and leave the click
 * itself to the service.
 */
#include "services/prompts/gdpr_window.h"

#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "services/prompts/gdpr_service.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

constexpr float ConsentOpenDelay = 1;
constexpr float ConsentOpenDuration = 2;
constexpr float ConsentCloseDuration = 1;
constexpr auto PressedLinkStart = "<color=#F18800>";
constexpr auto PressedLinkEnd = "</color>";

// What stands between "<link=id>" and "</link>".
std::string CaptionOfLink(const std::string& markup, const std::string& id) {
    const std::string opening = "<link=" + id + ">";
    // An id that is not in the markup gives an empty caption, which OnPointerDown takes as nothing
    // to colour.
    const std::size_t start = markup.find(opening);
    if (start == std::string::npos) return {};
    const std::string rest = markup.substr(start + opening.size());
    // If the closing tag is missing, find gives npos and substr returns all that is left.
    return rest.substr(0, rest.find("</link>"));
}

} // namespace

void GDPRWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _title, _body, _acceptCaption, _noThanksButton);
    fields.Handler("OnAcceptClicked", &GDPRWindow::OnAcceptClicked);
    fields.Handler("NoThanksClicked", &GDPRWindow::NoThanksClicked);
}

bool GDPRWindow::IsAsking() { return !World::Current().FindAll<GDPRWindow>().IsEmpty(); }

void GDPRWindow::OnAwake() {
    IPreferences& preferences = Outside<IPreferences>();
    const bool isOldUser = preferences.GetInt(GDPRService::GDPR_KeyOLD) == 1;
    // An answer to the predecessor counts too: it is copied to the newer key before that key is
    // checked, so the one check below covers both.
    if (isOldUser) preferences.SetInt(GDPRService::GDPR_Key, 1);
    if (preferences.GetInt(GDPRService::GDPR_Key) == 1) return DestroyWindow();

    FillTexts(isOldUser);
}

void GDPRWindow::FillTexts(bool isOldUser) {
    const auto text = [](const char* key) { return Lang::Get(key, ESheet::Interface); };
    _noThanksButton->SetActive(false);
    if (Outside<Application>().Platform == RuntimePlatform::Android) {
        _title->SetText(text("GDPR_Title"));
        _body->SetText(text("GDPR_Description"));
        _acceptCaption->SetText(text("IDFA_IOS_Button_Text_Long"));
        return;
    }
    const std::string more = isOldUser ? "" : "\n" + text("IDFA_IOS_Description_Long_plus");
    _title->SetText(text(isOldUser ? "IDFA_IOS_Title" : "IDFA_IOS_Title_Long"));
    _body->SetText(text("IDFA_IOS_Description_Short") + more);
    _acceptCaption->SetText(text("ContinueButton"));
}

void GDPRWindow::OnStart() {
    // OnAwake may already have ended the window; the flag keeps a panel from being scheduled for
    // it.
    if (!_destroyed)
        StartRoutine(CallAfter(RealSeconds(ConsentOpenDelay), {this, &GDPRWindow::OpenPanel}));
}

void GDPRWindow::OpenPanel() {
    _panel->SetActive(true);
    if (_darkBackground) _darkBackground->GetNode().SetActive(true);
    AnimationContainer->Trigger(UITransitionTrigger::Open, false, {}, ConsentOpenDuration);
}

void GDPRWindow::OnAcceptClicked() { CloseWith(&GDPRService::Accept); }

void GDPRWindow::NoThanksClicked() { CloseWith(&GDPRService::NoThanks); }

void GDPRWindow::CloseWith(void (GDPRService::*answer)()) {
    // The exchange sets the flag and returns its old value, so the first click goes on and a later
    // one, on either button, stops here. Otherwise a click during the closing animation would give
    // a second answer.
    if (std::exchange(_blocked, true)) return;
    // The answer is given when the window has closed, not at the click. If the game quits in
    // between, nothing is stored and the window asks again in the next run.
    const auto onClosed = [this, answer] {
        (*Get::Service<GDPRService>().*answer)();
        DestroyWindow();
    };
    AnimationContainer->Trigger(UITransitionTrigger::Close, false, {this, onClosed},
                                ConsentCloseDuration);
}

void GDPRWindow::DestroyWindow() {
    _destroyed = true;
    GetNode().Destroy();
}

void GDPRWindow::OnPointerClick(const PointerEvent& pointer) {
    Get::Service<GDPRService>()->PointClick(*_body, pointer);
}

void GDPRWindow::OnPointerDown(const PointerEvent& pointer) {
    const std::optional<std::string> link = _body->LinkAt(pointer.Position);
    const std::string caption = link ? CaptionOfLink(_body->GetText(), *link) : "";
    if (caption.empty()) return;
    // The colour goes inside the link's own tags, which stay as they are, so the click that
    // follows can still find the link.
    _body->SetText(Replace(_body->GetText(), caption, PressedLinkStart + caption + PressedLinkEnd));
}

void GDPRWindow::OnPointerUp(const PointerEvent&) {
    // Works on the text alone, so the pressed link need not be remembered; a body without the
    // colour tags stays unchanged.
    _body->SetText(Replace(Replace(_body->GetText(), PressedLinkStart, ""), PressedLinkEnd, ""));
}

} // namespace Source
