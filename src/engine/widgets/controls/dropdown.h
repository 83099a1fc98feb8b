// Shows one of several options; a click opens the list of them above everything else.
#pragma once

#include "engine/widgets/controls/control.h"

namespace Engine {

class Text;

class Dropdown : public Control, public IPointerClickHandler {
public:
    Dropdown() : Control(false) {}

    const List<std::string>& Options() const { return _options; }
    void SetOptions(List<std::string> options);
    // The index of the chosen option.
    int Value() const { return _value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool IsOpen() const { return static_cast<bool>(_list); }
    void Open();
    void Close();
    // The back key closes the list opened last, as a tap beside it would, and goes no further.
    // False when no list is open.
    static bool CloseTheLastOpenList();

    void OnPointerClick(const PointerEvent& pointer) override;
    void Describe(Fields& fields) override;

    Signal<int> ValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Node> AddPanel(Handle<Node> parent) const;
    void AddOption(Handle<Node> parent, int index);

    List<std::string> _options;
    int _value = 0;
    Handle<Text> _label;
    float _itemHeight = 96;
    Color _listColor{1, 0.97f, 0.91f, 1};
    BoundCalls _onValueChanged;
    Handle<Node> _list;
};

} // namespace Engine
