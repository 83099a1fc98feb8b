/*
 * Tells the view bus under which id a control can be found, and when that id is free again. An
 * element can register under the name of its type while it is enabled, under an id set by its
 * owner, or both.
 */
#include "presentation/hints/hint_click_element.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "presentation/model/view_events.h"

namespace Source {

namespace {

// Without an element, the id is given up.
void AnnounceHintId(const std::string& id, const Handle<HintClickElement>& element) {
    ViewEventBus::Publish(EventRegisterHintClickElement{.IsRegistering = static_cast<bool>(element),
                                                        .HintClickId = id,
                                                        .HintClickElement = element});
}

} // namespace

std::string HintIdOf(HintClickElementType type, const std::string& postfix) {
    return type == HintClickElementType::None ? postfix : NameOf(type) + "_" + postfix;
}

void HintClickElement::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _type, _registerSelfOnEnable, UseCustomDirection, FlipHorizontally,
                    FlipVertically);
}

void HintClickElement::SetAndRegisterId(const std::string& id) {
    // The former id is given up first, so that a reused control is no longer found under the
    // building it served before.
    if (!_lastRegisteredId.empty()) AnnounceHintId(_lastRegisteredId, nullptr);
    _lastRegisteredId = HintIdOf(_type, id);
    AnnounceHintId(_lastRegisteredId, this);
}

void HintClickElement::OnEnable() {
    if (_registerSelfOnEnable) AnnounceHintId(NameOf(_type), this);
}

void HintClickElement::OnDisable() {
    // Gives up the type's name only; an id from SetAndRegisterId is not touched here.
    if (_registerSelfOnEnable) AnnounceHintId(NameOf(_type), nullptr);
}

} // namespace Source
