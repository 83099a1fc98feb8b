/*
 * Edits a line of UTF-8 text at its end while the field holds the keyboard. One global handle
 * names the holder, so at most one field is focused. Update feeds the typed characters one by one
 * to Type, which changes the text through SetText or, on enter, submits it and gives up the focus.
 * ShowText must follow each change of text or focus, as caret and placeholder depend on both.
 */
#include "engine/widgets/controls/text_field.h"

#include "engine/base/process.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/text.h"

namespace Engine {

namespace {

struct KeyboardFocus {
    Handle<TextField> Field;
};

} // namespace

Handle<TextField> TextField::Focused() { return Global<KeyboardFocus>().Field; }

void TextField::SetText(std::string text) {
    if (text == _text) return;
    SetTextWithoutNotify(text);
    // Listeners get the argument, not the field, so one that changes the text does not alter what
    // the next receives.
    _onValueChanged(text);
    ValueChanged(text);
}

void TextField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    ShowText();
}

void TextField::Focus() {
    if (IsFocused() || !CanInteract()) return;
    // The former holder ends its edit, with its signals, before this field takes over.
    if (const Handle<TextField> other = Focused()) other->Unfocus();
    Global<KeyboardFocus>().Field = this;
    RefreshState();
    ShowText();
}

void TextField::Unfocus() {
    if (!IsFocused()) return;
    // Cleared before the signals, so listeners find the field unfocused and a nested call returns
    // at once.
    Global<KeyboardFocus>().Field = nullptr;
    RefreshState();
    ShowText();
    const std::string text = _text;
    _onEndEdit(text);
    EditEnded(text);
}

void TextField::OnPointerDown(const PointerEvent& pointer) {
    Control::OnPointerDown(pointer);
    Focus();
}

void TextField::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("Text", _text);
    fields("Limit", _limit);
    fields("Content", _content);
    fields("Label", _label);
    fields("Placeholder", _placeholder);
    fields("OnValueChanged", _onValueChanged);
    fields("OnEndEdit", _onEndEdit);
}

void TextField::OnEnable() {
    Control::OnEnable();
    ShowText();
}

void TextField::OnDisable() {
    Control::OnDisable();
    Unfocus();
}

void TextField::Update() {
    if (!IsFocused()) return;
    for (char32_t character : ToUtf32(Input::TypedText())) {
        // Enter in the middle of the input removes the focus, and the characters after it are
        // dropped.
        if (IsFocused()) Type(character);
    }
    // Comes after the typing, so characters that arrive in the same frame as a press elsewhere
    // still count.
    const bool isPressedElsewhere = Input::WasPointerPressed() && State() != ControlState::Pressed;
    if (isPressedElsewhere || !IsInteractable()) Unfocus();
}

void TextField::Type(char32_t character) {
    if (character == U'\n') {
        Submitted(std::string(_text));
        return Unfocus();
    }
    // Whole code points make backspace remove an "é" in one go, though it takes two bytes in
    // UTF-8.
    std::u32string text = ToUtf32(_text);
    // The limit binds typing only: SetText may exceed it, and backspace works in a full field.
    const bool hasRoom = _limit <= 0 || std::ssize(text) < _limit;
    if (character == U'\b' && !text.empty()) text.pop_back();
    if (hasRoom && Accepts(character)) text += character;
    SetText(ToUtf8(text));
}

bool TextField::Accepts(char32_t character) const {
    const bool fitsInteger =
        (character >= U'0' && character <= U'9') || (character == U'-' && _text.empty());
    switch (_content) {
    case TextFieldContent::Integer: return fitsInteger;
    case TextFieldContent::Decimal:
        return fitsInteger || (character == U'.' && !Contains(_text, "."));
    case TextFieldContent::Alphanumeric: return IsLetter(character) || IsDigit(character);
    case TextFieldContent::Any: break;
    }
    // Keeps out control characters, backspace among them.
    return character >= U' ';
}

void TextField::ShowText() {
    if (_placeholder) _placeholder->SetActive(_text.empty() && !IsFocused());
    if (!_label) {
        const auto isLabel = [&](const Handle<Text>& text) {
            return _placeholder != &text->GetNode();
        };
        _label = GetNode().GetComponentsBelow<Text>(Inactive::Include).FirstOrDefault(isLabel);
    }
    if (!_label) return;
    // Typed markup is to appear as plain characters.
    _label->SetRich(false);
    // The caret exists only in the label and never enters the text.
    _label->SetText(IsFocused() ? _text + "|" : _text);
}

} // namespace Engine
