/*
 * Expands a template's JSON into a tree of plans. For each node, "When" is weighed first, then a
 * used template supplies a base plan, and the node's own members are laid over it, with children
 * expanded the same way. Raw values travel together with the parameters that apply to them and are
 * filled in on their way into the plan. Files in use, nesting depth and weight spent are kept on
 * the expander, so that circles and runaway growth end in an error that names the place.
 */
#include "engine/assets/template_expander.h"

#include "engine/base/text.h"

#include <optional>
#include <vector>

namespace Engine {

namespace {

// A bundle's templates may come from a stranger. Templates that use each other, parameters and
// theme values can each nest or double at every step, and a few small files would then take all
// memory or overflow the stack. These bounds lie far beyond any template of the game's own.
constexpr int DeepestNodes = 128;
constexpr int DeepestThemeValues = 16;
// 1 << 22 is 4,194,304. The count is not reset between calls, so it covers all that one expander
// does.
constexpr std::int64_t MostExpansionWeight = std::int64_t{1} << 22;

[[noreturn]] void FailAt(const TemplatePlace& place, const std::string& problem) {
    throw FormatError(place.Text() + ": " + problem);
}

// Raises the depth for its lifetime, and fails when that goes past the deepest.
class Nesting {
public:
    // The check comes before the increment because a constructor that throws gets no destructor
    // call, and the depth would stay raised. With a deepest of 128, the 128th level still passes
    // and the 129th fails.
    Nesting(int& depth, int deepest, const TemplatePlace& place, const char* what) : _depth(depth) {
        if (_depth >= deepest) FailAt(place, what);
        ++_depth;
    }
    ~Nesting() { --_depth; }
    // A copy would lower the depth a second time when it is destroyed.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& _depth;
};

// Without recursion, since a value built of others may be deeper than any file.
std::int64_t WeightOf(const Json& value) {
    // Each value counts 1, and each string or key adds its length in bytes: {"a": "bcd"} weighs 1
    // for the object, 1 for the key and 4 for the string, 6 in all.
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

// A condition that is absent does not switch anything off, while one that is null, false or empty
// text does. So a "When" can name a text parameter and hold just when that text is given.
bool IsSwitchedOff(const Json* condition) {
    return condition &&
           (condition->IsNull() || *condition == Json(false) || *condition == Json(""));
}

// The result refers into `value`, which must outlive it, so callers should not pass a temporary.
const Json::Members& MembersAt(const Json& value, const TemplatePlace& place) {
    if (!value.IsObject()) FailAt(place, "expected an object");
    return value.GetMembers();
}

// Takes the values of `change`, which is left behind in pieces.
void MergeInto(Json& target, Json&& change) {
    // Only two objects are merged member by member; anything else replaces the target whole,
    // arrays included. {"A": 1, "B": [1, 2]} changed by {"B": [3]} gives {"A": 1, "B": [3]}.
    if (!target.IsObject() || !change.IsObject()) {
        target = std::move(change);
        return;
    }
    for (auto& [key, value] : change.GetMembers()) {
        Json* existing = target.Find(key);
        existing ? MergeInto(*existing, std::move(value)) : void(target.Set(key, std::move(value)));
    }
}

// Null takes an inherited component away, so "Button": null in a node that uses a template drops
// that template's `Button`.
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
    // The queue points into the `Children` lists, so `test` must not add or remove plans. The root
    // itself is not tested.
    List<NodePlan*> queue{&root};
    for (int next = 0; next < queue.Count(); ++next) {
        for (NodePlan& child : queue[next]->Children) {
            if (NodePlan* found = test(child)) return found;
            queue.Add(&child);
        }
    }
    return nullptr;
}

// "Panel/Title" finds a node named "Panel", then a "Title" at any depth below it, not just among
// its direct children. When one "Panel" has no such node, the search goes on to the next "Panel".
NodePlan* FindPlan(NodePlan& root, std::string_view path) {
    const std::size_t slash = path.find('/');
    const Json name(std::string(path.substr(0, slash)));
    return FindPlanBelow(root, [&](NodePlan& plan) -> NodePlan* {
        const Json* own = plan.Properties.Find("Name");
        if (!own || *own != name) return nullptr;
        return slash == std::string_view::npos ? &plan : FindPlan(plan, path.substr(slash + 1));
    });
}

// The root is tested here because `FindPlanBelow` starts with its children.
NodePlan* FindSlot(NodePlan& root) {
    if (root.IsSlot) return &root;
    return FindPlanBelow(root, [](NodePlan& plan) { return plan.IsSlot ? &plan : nullptr; });
}

} // namespace

// Joined from the root down, as in "Shop.json /Close > Button.json" for a child "Close" that uses
// the template "Button".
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
    // The plan may carry a name inherited from a used template, so the file itself is asked:
    // without a "Name" of its own, "UI/Shop" is named "Shop" whatever it uses. The file is known
    // to exist here, as `ExpandFile` fails otherwise.
    if (!_library.LoadJson(path)->Find("Name")) {
        plan.Properties.Set("Name", path.substr(path.rfind('/') + 1));
    }
    return plan;
}

// With no parameters to look in, each "$" name is taken from the theme.
Json TemplateExpander::Substitute(const Json& file, const std::string& path) const {
    return Fill(file, Json(), TemplatePlace(path + ".json"));
}

NodePlan TemplateExpander::ExpandFile(const std::string& path, const Json* arguments,
                                      const TemplatePlace& user) {
    const Json* file = _library.LoadJson(path);
    if (!file) FailAt(user, "there is no template " + path);
    // The list holds just the files being expanded at this moment, so a template may be used twice
    // side by side but not inside itself.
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
        // Catches a misspelled argument, which would otherwise leave the default in place without
        // a word.
        if (!defaults || !defaults->Find(name)) FailAt(user, path + " has no parameter " + name);
    }
    // A default may refer to the parameters before it.
    Json parameters = none;
    const TemplatePlace atDefaults(place, ": ", "Params");
    for (const auto& [name, value] : MembersAt(defaults ? *defaults : none, atDefaults)) {
        const Json* given = arguments ? arguments->Find(name) : nullptr;
        // An argument was filled in where the template is used and is taken as it is; a default is
        // filled with the parameters set so far. Params {"W": 2, "H": "$W"} with Args {"W": 5}
        // give H the value 5.
        parameters.Set(name, given ? *given : Fill(value, parameters, place));
    }

    _filesInUse.Add(path);
    NodePlan plan = ExpandNode({file, &parameters}, place);
    _filesInUse.RemoveAt(_filesInUse.Count() - 1);
    // Reached without a name only when neither this file nor a template it uses gives one.
    if (!plan.Properties.Find("Name"))
        plan.Properties.Set("Name", path.substr(path.rfind('/') + 1));
    return plan;
}

// `kept` has to live as long as `node`, which may refer to it. "When" is weighed before "Use", so
// a node that is switched off does not load its template, and a missing one goes unnoticed there.
NodePlan TemplateExpander::ExpandNode(Source given, const TemplatePlace& place) {
    Json kept;
    const Source node = Resolved(given, kept, place);
    const Nesting nesting(_nodeDepth, DeepestNodes, place, "the nodes nest too deeply");
    Spend(1, place);
    const std::optional<Json> when = TakeMember(node, "When", place);
    if (when && IsSwitchedOff(&*when)) {
        FindFillFaults(node, place);
        return {.IsLeftOut = true};
    }
    NodePlan plan;
    if (const std::optional<Json> used = TakeMember(node, "Use", place)) {
        if (!used->IsString()) FailAt(place, "\"Use\" takes the path of a template");
        const std::optional<Json> arguments = TakeMember(node, "Args", place);
        plan = ExpandFile(used->AsString(), arguments ? &*arguments : nullptr, place);
    }
    Apply(plan, node, place);
    return plan;
}

// The values of `node` are filled into the plan.
void TemplateExpander::Apply(NodePlan& plan, Source node, const TemplatePlace& place) {
    // These two reach into what was inherited, so they go before this node's own additions.
    if (const Json* changes = node.Value.Find("With"))
        ApplyChanges(plan, {*changes, node.Parameters}, place);
    if (const Json* body = node.Value.Find("Body")) {
        NodePlan* slot = FindSlot(plan);
        if (!slot) FailAt(place, "\"Body\" needs a used template with a \"Slot\"");
        AddChildren(*slot, {*body, node.Parameters}, place);
        // A slot within the new body takes over.
        slot->IsSlot = false;
        slot->IsSlot = !FindSlot(*slot);
    }
    if (!node.Value.IsObject()) FailAt(place, "expected an object");
    for (const auto& [key, value] : node.Value.GetMembers()) {
        const Source member{value, node.Parameters};
        if (key == "Partial" || (key == "Args" && !node.Value.Find("Use")))
            FindFillFaults(member, place);
        // These are dealt with elsewhere: "Use" and "Args" in `ExpandNode`, "Params" in
        // `ExpandFileAt`, "With" and "Body" above. Without this line they would fall through to
        // the last branch and be taken for class names.
        if (IsOneOf(key, {"Use", "Args", "Params", "Partial", "With", "Body"})) continue;
        if (IsOneOf(key, {"Name", "Active", "Layer", "Position", "Rotation", "Scale"})) {
            plan.Properties.Set(key, Take(member, place));
        } else if (key == "When") {
            const Json when = Take(member, place);
            // `ExpandNode` has already weighed a node's own "When"; this one serves changes made
            // by "With", which come here directly and can leave an inherited node out.
            plan.IsLeftOut = IsSwitchedOff(&when);
        } else if (key == "Slot") {
            const Json slot = Take(member, place);
            plan.IsSlot = !IsSwitchedOff(&slot);
        } else if (key == "Children") {
            // Children are added after the inherited ones and do not replace them.
            AddChildren(plan, member, place);
        } else if (key == "OnClick") {
            Json click = Take(member, place);
            // Short for the `Button` field of that name, merged so that the button's other fields
            // stay. A null is passed over, which keeps an inherited handler and adds no `Button`
            // to a node without one.
            if (!click.IsNull())
                MergeComponent(plan, "Button", Json::MakeObject({{key, std::move(click)}}));
        } else if (key == "Components") {
            Json kept;
            const Source components = Resolved(member, kept, place);
            if (!components.Value.IsObject()) FailAt(place, "expected an object");
            for (const auto& [name, fields] : components.Value.GetMembers()) {
                if (name != "Params")
                    MergeComponent(plan, name, Take({fields, components.Parameters}, place));
            }
        } else {
            // Any other key counts as a class name. A wrong one is not noticed here but in
            // `TemplateBuilder::ReadComponent`.
            MergeComponent(plan, key, Take(member, place));
        }
    }
}

void TemplateExpander::ApplyChanges(NodePlan& plan, Source given, const TemplatePlace& place) {
    Json kept;
    const Source changes = Resolved(given, kept, place);
    if (!changes.Value.IsObject()) FailAt(TemplatePlace(place, ": ", "With"), "expected an object");
    for (const auto& [path, value] : changes.Value.GetMembers()) {
        if (path == "Params") continue;
        // Looked up in the plan as the earlier changes left it, so a path can reach nodes that a
        // change before it added.
        NodePlan* target = FindPlan(plan, path);
        if (!target) FailAt(place, "\"With\" names no node " + path);
        const TemplatePlace at(place, " /", path);
        Json keptChange;
        const Source change = Resolved({value, changes.Parameters}, keptChange, at);
        // A change with "Use" replaces the node whole, its name and children included; without it,
        // the change is laid over what is there.
        if (change.Value.Find("Use"))
            *target = ExpandNode(change, at);
        else
            Apply(*target, change, at);
    }
}

void TemplateExpander::AddChildren(NodePlan& plan, Source given, const TemplatePlace& place) {
    Json kept;
    const Source children = Resolved(given, kept, place);
    if (children.Value.IsNull()) return;
    if (!children.Value.IsArray()) FailAt(place, "expected an array of nodes");
    plan.Children.Std().reserve(plan.Children.Std().size() + children.Value.Items().Std().size());
    for (const Json& item : children.Value.Items()) {
        Json keptChild;
        // Resolved here already so that the name can be read for the label; `ExpandNode` gets the
        // result and does not fill it a second time.
        const Source child = Resolved({item, children.Parameters}, keptChild, place);
        const std::optional<Json> name = TakeMember(child, "Name", place);
        std::string label =
            name && name->IsString() ? name->AsString() : ToText(plan.Children.Count());
        plan.Children.Add(ExpandNode(child, TemplatePlace(place, " /", std::move(label))));
    }
}

void TemplateExpander::FindFillFaults(Source value, const TemplatePlace& place) const {
    if (value.Parameters) Fill(value.Value, *value.Parameters, place);
}

// A source without parameters was filled before and is just copied. Filling it again would read a
// "$" that came out of a parameter as another name.
Json TemplateExpander::Take(Source value, const TemplatePlace& place) const {
    return value.Parameters ? Fill(value.Value, *value.Parameters, place) : value.Value;
}

std::optional<Json> TemplateExpander::TakeMember(Source node, std::string_view key,
                                                 const TemplatePlace& place) const {
    const Json* member = node.Value.Find(key);
    if (!member) return std::nullopt;
    return Take({*member, node.Parameters}, place);
}

// Looks at the value's own text or its direct keys alone, so a "$" deeper down stays for `Take`.
// The result may refer to `kept`, which the caller must hold for as long as it uses the result.
TemplateExpander::Source TemplateExpander::Resolved(Source value, Json& kept,
                                                    const TemplatePlace& place) const {
    const auto names = [](std::string_view text) { return text.find('$') != text.npos; };
    const bool isNaming = value.Value.IsString()
                              ? names(value.Value.AsString())
                              : value.Value.IsObject() &&
                                    value.Value.GetMembers().Any([&](const Json::Member& member) {
                                        return names(member.Key);
                                    });
    if (!value.Parameters || !isNaming) return value;
    kept = Fill(value.Value, *value.Parameters, place);
    return {kept, nullptr};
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
        // Skipped at each level, since `ExpandFileAt` fills the defaults one by one, each with
        // those before it.
        if (key == "Params") continue;
        std::string filled =
            key.find('$') == std::string::npos ? key : FillText(key, parameters, place).AsString();
        members.Add({std::move(filled), fill(inner)});
    }
    return Json::MakeObject(std::move(members));
}

Json TemplateExpander::FillText(const std::string& text, const Json& parameters,
                                const TemplatePlace& place) const {
    // A text that is one name as a whole keeps the type of its value: with Size = 3, "$Size" gives
    // the number 3, while "Row${Size}" gives the text "Row3". A "$" before anything but a letter,
    // as in "$5", is plain text.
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
    // The search goes on behind the brace, so a "${" inside the inserted piece stays as it is.
    return filled + FillText(text.substr(close + 1), parameters, place).AsString();
}

Json TemplateExpander::ValueOf(const std::string& name, const Json& parameters,
                               const TemplatePlace& place) const {
    // Parameters come first and so hide a theme value of the same name. They were filled in when
    // they were set and need no further filling.
    if (const Json* parameter = parameters.Find(name)) {
        // Copied whole wherever it is named, so a value built of others could double each time.
        Spend(WeightOf(*parameter), place);
        return *parameter;
    }
    const Json* themed = _theme ? _theme->Find(name) : nullptr;
    if (!themed) FailAt(place, "$" + name + " is neither a parameter nor in the theme");
    const Nesting nesting(_themeDepth, DeepestThemeValues, place,
                          "the theme's values refer to each other too deeply");
    // Filled without parameters, so a theme value can refer to other theme values but not to what
    // a template was given. A value that leads back to itself ends at the depth bound.
    return Fill(*themed, Json(), TemplatePlace("Theme.json"));
}

// Callers that copy or join a value pay before they go on, so growth stops before the next
// doubling. The library may refuse a weight that this expander's own bound still allows.
void TemplateExpander::Spend(std::int64_t weight, const TemplatePlace& place) const {
    _spent += weight;
    if (_spent > MostExpansionWeight) FailAt(place, "the template expands too far");
    if (!_library.SpendExpansion(weight)) FailAt(place, "the templates expand too far");
}

} // namespace Engine
