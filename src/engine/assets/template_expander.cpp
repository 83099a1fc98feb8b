#include "engine/assets/template_expander.h"

#include "engine/base/text.h"

#include <vector>

namespace Engine {

namespace {

// A bundle's templates may come from a stranger. Templates that use each other, parameters and
// theme values can each nest or double at every step, and a few small files would then take all
// memory or overflow the stack. These bounds lie far beyond any template of the game's own.
constexpr int DeepestNodes = 128;
constexpr int DeepestThemeValues = 16;
constexpr std::int64_t MostExpansionWeight = std::int64_t{1} << 22;

[[noreturn]] void FailAt(const TemplatePlace& place, const std::string& problem) {
    throw FormatError(place.Text() + ": " + problem);
}

// Raises the depth for its lifetime, and fails when that goes past the deepest.
class Nesting {
public:
    Nesting(int& depth, int deepest, const TemplatePlace& place, const char* what) : _depth(depth) {
        if (_depth >= deepest) FailAt(place, what);
        ++_depth;
    }
    ~Nesting() { --_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& _depth;
};

// Without recursion, since a value built of others may be deeper than any file.
std::int64_t WeightOf(const Json& value) {
    std::int64_t weight = 0;
    std::vector<const Json*> open{&value};
    while (!open.empty()) {
        const Json* next = open.back();
        open.pop_back();
        weight += 1;
        if (next->IsString()) {
            weight += static_cast<std::int64_t>(next->AsString().size());
        } else if (next->IsArray()) {
            for (const Json& item : next->Items()) open.push_back(&item);
        } else if (next->IsObject()) {
            for (const Json::Member& member : next->GetMembers()) {
                weight += static_cast<std::int64_t>(member.Key.size());
                open.push_back(&member.Value);
            }
        }
    }
    return weight;
}

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::ranges::find(keys, key) != keys.end();
}

bool IsSwitchedOff(const Json* condition) {
    return condition &&
           (condition->IsNull() || *condition == Json(false) || *condition == Json(""));
}

const Json::Members& MembersAt(const Json& value, const TemplatePlace& place) {
    if (!value.IsObject()) FailAt(place, "expected an object");
    return value.GetMembers();
}

// Takes the values of `change`, which is left behind in pieces.
void MergeInto(Json& target, Json&& change) {
    if (!target.IsObject() || !change.IsObject()) {
        target = std::move(change);
        return;
    }
    for (auto& [key, value] : change.GetMembers()) {
        Json* existing = target.Find(key);
        existing ? MergeInto(*existing, std::move(value)) : void(target.Set(key, std::move(value)));
    }
}

void MergeComponent(NodePlan& plan, const std::string& className, Json&& fields) {
    if (fields.IsNull())
        plan.Components.Remove(className);
    else if (Json* existing = plan.Components.Find(className))
        MergeInto(*existing, std::move(fields));
    else
        plan.Components.Set(className, std::move(fields));
}

// Breadth first, as `Node::Find` searches.
template <class Test> NodePlan* FindPlanBelow(NodePlan& root, Test test) {
    List<NodePlan*> queue{&root};
    for (int next = 0; next < queue.Count(); ++next) {
        for (NodePlan& child : queue[next]->Children) {
            if (NodePlan* found = test(child)) return found;
            queue.Add(&child);
        }
    }
    return nullptr;
}

NodePlan* FindPlan(NodePlan& root, std::string_view path) {
    const std::size_t slash = path.find('/');
    const Json name(std::string(path.substr(0, slash)));
    return FindPlanBelow(root, [&](NodePlan& plan) -> NodePlan* {
        const Json* own = plan.Properties.Find("Name");
        if (!own || *own != name) return nullptr;
        return slash == std::string_view::npos ? &plan : FindPlan(plan, path.substr(slash + 1));
    });
}

NodePlan* FindSlot(NodePlan& root) {
    if (root.IsSlot) return &root;
    return FindPlanBelow(root, [](NodePlan& plan) { return plan.IsSlot ? &plan : nullptr; });
}

} // namespace

std::string TemplatePlace::Text() const {
    if (!_parent) return _piece;
    std::string text = _parent->Text();
    text.append(_joint).append(_piece);
    return text;
}

TemplateExpander::TemplateExpander(AssetLibrary& library)
    : _library(library), _theme(library.LoadJson("Theme")) {}

NodePlan TemplateExpander::Expand(const std::string& path) {
    NodePlan plan = ExpandFile(path, nullptr, TemplatePlace(path + ".json"));
    if (!_library.LoadJson(path)->Find("Name")) {
        plan.Properties.Set("Name", path.substr(path.rfind('/') + 1));
    }
    return plan;
}

Json TemplateExpander::Substitute(const Json& file, const std::string& path) const {
    return Fill(file, Json(), TemplatePlace(path + ".json"));
}

NodePlan TemplateExpander::ExpandFile(const std::string& path, const Json* arguments,
                                      const TemplatePlace& user) {
    const Json* file = _library.LoadJson(path);
    if (!file) FailAt(user, "there is no template " + path);
    if (_filesInUse.Contains(path)) FailAt(user, "the template " + path + " uses itself");
    // The first file is the place itself; a used one is named after its user.
    if (_filesInUse.IsEmpty()) return ExpandFileAt(*file, path, arguments, user, user);
    return ExpandFileAt(*file, path, arguments, user, TemplatePlace(user, " > ", path + ".json"));
}

NodePlan TemplateExpander::ExpandFileAt(const Json& file, const std::string& path,
                                        const Json* arguments, const TemplatePlace& user,
                                        const TemplatePlace& place) {
    const Json* defaults = file.Find("Params");
    const Json none = Json::MakeObject();
    const Json& given = arguments ? *arguments : none;
    for (const auto& [name, value] : MembersAt(given, TemplatePlace(user, ".", "Args"))) {
        if (!defaults || !defaults->Find(name)) FailAt(user, path + " has no parameter " + name);
    }
    // A default may refer to the parameters before it.
    Json parameters = none;
    const TemplatePlace atDefaults(place, ": ", "Params");
    for (const auto& [name, value] : MembersAt(defaults ? *defaults : none, atDefaults)) {
        const Json* given = arguments ? arguments->Find(name) : nullptr;
        parameters.Set(name, given ? *given : Fill(value, parameters, place));
    }

    _filesInUse.Add(path);
    NodePlan plan = ExpandNode(Fill(file, parameters, place), place);
    _filesInUse.RemoveAt(_filesInUse.Count() - 1);
    if (!plan.Properties.Find("Name"))
        plan.Properties.Set("Name", path.substr(path.rfind('/') + 1));
    return plan;
}

NodePlan TemplateExpander::ExpandNode(Json&& node, const TemplatePlace& place) {
    const Nesting nesting(_nodeDepth, DeepestNodes, place, "the nodes nest too deeply");
    Spend(1, place);
    if (IsSwitchedOff(node.Find("When"))) return {.IsLeftOut = true};
    NodePlan plan;
    if (const Json* used = node.Find("Use")) {
        if (!used->IsString()) FailAt(place, "\"Use\" takes the path of a template");
        plan = ExpandFile(used->AsString(), node.Find("Args"), place);
    }
    Apply(plan, std::move(node), place);
    return plan;
}

// The values of `node` move into the plan.
void TemplateExpander::Apply(NodePlan& plan, Json&& node, const TemplatePlace& place) {
    // These two reach into what was inherited, so they go before this node's own additions.
    if (Json* changes = node.Find("With")) {
        if (!changes->IsObject()) FailAt(TemplatePlace(place, ": ", "With"), "expected an object");
        for (auto& [path, change] : changes->GetMembers()) {
            NodePlan* target = FindPlan(plan, path);
            if (!target) FailAt(place, "\"With\" names no node " + path);
            const TemplatePlace at(place, " /", path);
            if (change.Find("Use"))
                *target = ExpandNode(std::move(change), at);
            else
                Apply(*target, std::move(change), at);
        }
    }
    if (Json* body = node.Find("Body")) {
        NodePlan* slot = FindSlot(plan);
        if (!slot) FailAt(place, "\"Body\" needs a used template with a \"Slot\"");
        AddChildren(*slot, std::move(*body), place);
        // A slot within the new body takes over.
        slot->IsSlot = false;
        slot->IsSlot = !FindSlot(*slot);
    }
    if (!node.IsObject()) FailAt(place, "expected an object");
    for (auto& [key, value] : node.GetMembers()) {
        if (IsOneOf(key, {"Use", "Args", "Params", "Partial", "With", "Body"})) continue;
        if (IsOneOf(key, {"Name", "Active", "Layer", "Position", "Rotation", "Scale"})) {
            plan.Properties.Set(key, std::move(value));
        } else if (key == "When") {
            plan.IsLeftOut = IsSwitchedOff(&value);
        } else if (key == "Slot") {
            plan.IsSlot = !IsSwitchedOff(&value);
        } else if (key == "Children") {
            AddChildren(plan, std::move(value), place);
        } else if (key == "OnClick") {
            if (!value.IsNull())
                MergeComponent(plan, "Button", Json::MakeObject({{key, std::move(value)}}));
        } else if (key == "Components") {
            if (!value.IsObject()) FailAt(place, "expected an object");
            for (auto& [name, fields] : value.GetMembers())
                MergeComponent(plan, name, std::move(fields));
        } else {
            MergeComponent(plan, key, std::move(value));
        }
    }
}

void TemplateExpander::AddChildren(NodePlan& plan, Json&& children, const TemplatePlace& place) {
    if (children.IsNull()) return;
    if (!children.IsArray()) FailAt(place, "expected an array of nodes");
    plan.Children.Std().reserve(plan.Children.Std().size() + children.Items().Std().size());
    for (Json& child : children.Items()) {
        const Json* name = child.Find("Name");
        std::string label =
            name && name->IsString() ? name->AsString() : ToText(plan.Children.Count());
        plan.Children.Add(
            ExpandNode(std::move(child), TemplatePlace(place, " /", std::move(label))));
    }
}

Json TemplateExpander::Fill(const Json& value, const Json& parameters,
                            const TemplatePlace& place) const {
    Spend(1, place);
    if (value.IsString()) return FillText(value.AsString(), parameters, place);
    const auto fill = [&](const Json& inner) { return Fill(inner, parameters, place); };
    if (value.IsArray()) return Json::MakeArray(value.Items().Select(fill));
    if (!value.IsObject()) return value;

    Json::Members members;
    members.Std().reserve(value.GetMembers().Std().size());
    for (const auto& [key, inner] : value.GetMembers()) {
        if (key == "Params") continue;
        std::string filled =
            key.find('$') == std::string::npos ? key : FillText(key, parameters, place).AsString();
        members.Add({std::move(filled), fill(inner)});
    }
    return Json::MakeObject(std::move(members));
}

Json TemplateExpander::FillText(const std::string& text, const Json& parameters,
                                const TemplatePlace& place) const {
    if (text.size() > 1 && text[0] == '$' && IsLetter(static_cast<char32_t>(text[1]))) {
        return ValueOf(text.substr(1), parameters, place);
    }
    const std::size_t open = text.find("${");
    if (open == std::string::npos) return text;
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) FailAt(place, "\"" + text + "\" lacks a closing brace");
    const Json value = ValueOf(text.substr(open + 2, close - open - 2), parameters, place);
    const std::string piece = value.IsString() ? value.AsString()
                              : value.IsNull() ? ""
                                               : value.ToString();
    std::string filled = text.substr(0, open) + piece;
    Spend(static_cast<std::int64_t>(filled.size()), place);
    return filled + FillText(text.substr(close + 1), parameters, place).AsString();
}

Json TemplateExpander::ValueOf(const std::string& name, const Json& parameters,
                               const TemplatePlace& place) const {
    if (const Json* parameter = parameters.Find(name)) {
        // Copied whole wherever it is named, so a value built of others could double each time.
        Spend(WeightOf(*parameter), place);
        return *parameter;
    }
    const Json* themed = _theme ? _theme->Find(name) : nullptr;
    if (!themed) FailAt(place, "$" + name + " is neither a parameter nor in the theme");
    const Nesting nesting(_themeDepth, DeepestThemeValues, place,
                          "the theme's values refer to each other too deeply");
    return Fill(*themed, Json(), TemplatePlace("Theme.json"));
}

void TemplateExpander::Spend(std::int64_t weight, const TemplatePlace& place) const {
    _spent += weight;
    if (_spent > MostExpansionWeight) FailAt(place, "the template expands too far");
    if (!_library.SpendExpansion(weight)) FailAt(place, "the templates expand too far");
}

} // namespace Engine
