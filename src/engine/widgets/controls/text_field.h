// One line of text that the player types. A press gives it the keyboard; the enter key or a press
// elsewhere takes the keyboard away.
#pragma once

#include "engine/widgets/controls/control.h"

namespace Engine {

class Text;

ENGINE_ENUM(TextFieldContent, Any, Integer, Decimal, Alphanumeric);

class TextField : public Control {
public:
    TextField() : Control(false) {}

    // The field that has the keyboard, if any.
    static Handle<TextField> Focused();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // 0 for no limit.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit) { _limit = limit; }

    bool IsFocused() const { return Focused() == this; }
    void Focus();
    void Unfocus();

    void OnPointerDown(const PointerEvent& pointer) override;
    void Describe(Fields& fields) override;

    Signal<std::string> ValueChanged;
    Signal<std::string> EditEnded;
    // Raised by the enter key, before `EditEnded`.
    Signal<std::string> Submitted;

protected:
    bool IsSelected() const override { return IsFocused(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Type(char32_t character);
    bool Accepts(char32_t character) const;
    void ShowText();

    std::string _text;
    int _limit = 0;
    TextFieldContent _content = TextFieldContent::Any;
    Handle<Text> _label;
    Handle<Node> _placeholder;
    BoundCalls _onValueChanged, _onEndEdit;
};

} // namespace Engine
