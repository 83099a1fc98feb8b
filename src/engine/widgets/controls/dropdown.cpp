/*
 * Keeps a chosen index into a list of texts, and builds the pop-up list from scratch at each
 * opening. A click runs Open, which hangs a full set of nodes under the root canvas; picking an
 * option runs Close and then SetValue. Every change of the index passes through
 * SetValueWithoutNotify, which clamps it and updates the label. The open dropdowns share one
 * global list in opening order, from which the back key takes the last.
 */
#include "engine/widgets/controls/dropdown.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/pointer_trigger.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/layout/stack.h"
#include "engine/widgets/text.h"

namespace Engine {

namespace {

constexpr int DropdownSortOrder = 30000;
// Half an option shows that the list goes on.
constexpr float MostOptionsInView = 7.5f;
constexpr Color OptionTextColor{0.3f, 0.2f, 0.15f, 1};
constexpr BoxStyle OptionListStyle{.Radius = 24, .ShadowColor = {0, 0, 0, 0.35f}, .ShadowBlur = 20};

struct OpenLists {
    List<Handle<Dropdown>> Dropdowns;
};

List<Handle<Dropdown>>& OpenDropdowns() { return Global<OpenLists>().Dropdowns; }

} // namespace

// An open list has buttons that hold indices into the old options, so it closes first. The index
// is then clamped without a signal: with 4 chosen and three new options it becomes 2.
void Dropdown::SetOptions(List<std::string> options) {
    Close();
    _options = std::move(options);
    SetValueWithoutNotify(_value);
}

void Dropdown::SetValue(int index) {
    const int before = _value;
    SetValueWithoutNotify(index);
    // Compares the clamped result, so asking for 9 when the last of three options is already
    // chosen notifies nobody.
    if (_value == before) return;
    _onValueChanged(_value);
    ValueChanged(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // The inner max keeps the upper bound at 0 for an empty list, where the index becomes 0 and
    // the label blank.
    _value = Clamp(index, 0, std::max(_options.Count() - 1, 0));
    if (!_label) _label = GetNode().GetComponentBelow<Text>(Inactive::Include);
    if (_label) _label->SetText(_options.IsEmpty() ? "" : _options[_value]);
}

void Dropdown::Open() {
    const Canvas* root = Canvas::RootOf(GetNode());
    if (IsOpen() || !root || _options.IsEmpty()) return;

    _list = Node::Create("DropdownList", &root->GetNode());
    _list->AddComponent<LayoutElement>()->SetIgnored(true);
    _list->AddComponent<Canvas>()->SetSortOrder(DropdownSortOrder);
    // A click on the list's own node, outside the panel, closes it.
    _list->AddComponent<PointerTrigger>()->Clicked.Add(this, &Dropdown::Close);

    const Handle<Node> view = Node::Create("View", AddPanel(_list));
    // The scroll view names no content, so it scrolls this first child of its node.
    const Handle<Node> content = Node::Create("Options", view);
    RectTransform::Of(*content).SetAnchor(Anchor::StretchTop);
    content->AddComponent<Column>();
    content->AddComponent<SizeFitter>();
    view->AddComponent<ScrollView>();
    for (int i = 0; i < _options.Count(); ++i) AddOption(content, i);
    OpenDropdowns().Add(this);
}

void Dropdown::Close() {
    // Emptying the handle first makes IsOpen false at once and a repeated call harmless.
    const Handle<Node> list = std::exchange(_list, nullptr);
    if (!list) return;
    OpenDropdowns().RemoveAll([this](const Handle<Dropdown>& each) { return each == this; });
    list->Destroy();
}

bool Dropdown::CloseTheLastOpenList() {
    List<Handle<Dropdown>>& open = OpenDropdowns();
    // Drops handles whose dropdown is gone before the last one is used.
    open.RemoveAll([](const Handle<Dropdown>& each) { return !each || !each->IsOpen(); });
    if (open.IsEmpty()) return false;
    open.Last()->Close();
    return true;
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (CanInteract()) Open();
}

void Dropdown::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("Options", _options);
    fields("Value", _value);
    fields("Label", _label);
    fields("ItemHeight", _itemHeight);
    fields("ListColor", _listColor);
    fields("OnValueChanged", _onValueChanged);
}

void Dropdown::OnEnable() {
    Control::OnEnable();
    // Describe exposes the index unclamped, so it is brought into range here and the label filled.
    SetValueWithoutNotify(_value);
}

void Dropdown::OnDisable() {
    Control::OnDisable();
    // The list hangs under the root canvas, not under this node, and would otherwise stay on
    // screen.
    Close();
}

// Below the control, but never off the screen.
Handle<Node> Dropdown::AddPanel(Handle<Node> parent) const {
    const RectTransform& screen = RectTransform::Of(*parent);
    const Rect own = GetRect().ScreenRect();
    const Rect anchor =
        RectBetween(screen.ScreenToLocal(own.Min()), screen.ScreenToLocal(own.Max()));
    // With items 96 high, three options give 288 and ten give 7.5 * 96 = 720.
    const float height =
        _itemHeight * std::min(static_cast<float>(_options.Count()), MostOptionsInView);
    // When the room below is too small the panel moves up and may cover the control: a lower edge
    // at -300 and a screen bottom at -540 put a panel of 720 at -540, not -1020.
    const float bottom = std::max(anchor.y - height, screen.LocalRect().y);

    const Handle<Node> panel = Node::Create("Panel", parent);
    const Handle<Image> image = panel->AddComponent<Image>();
    image->SetColor(_listColor);
    image->SetBox(OptionListStyle);
    image->GetRect().SetAnchor(Anchor::Center);
    image->GetRect().SetOffsets({anchor.x, bottom}, {anchor.Max().x, bottom + height});
    return panel;
}

void Dropdown::AddOption(Handle<Node> parent, int index) {
    const Handle<Node> option = Node::Create(Format("Option{0}", index), parent);
    option->AddComponent<LayoutElement>()->SetPreferredSize(Axis::Vertical, _itemHeight);
    option->AddComponent<Button>()->Clicked.Add(this, [this, index] {
        // Closing first lets the listeners of the new value find the dropdown closed.
        Close();
        SetValue(index);
    });
    const Handle<Text> text = option->AddComponent<Text>();
    text->SetText(_options[index]);
    text->SetColor(OptionTextColor);
    text->SetBold(index == _value);
}

} // namespace Engine
