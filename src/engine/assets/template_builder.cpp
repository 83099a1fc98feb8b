/*
 * Turns a plan into nodes in two steps. `Build` makes the tree from the top down, giving each node
 * its properties, components and children in that order. `Link` then settles what reading left
 * pending on the shared linker and tells the components that they are loaded, so it has to follow
 * `Build`.
 */
#include "engine/assets/template_builder.h"

#include "engine/base/process.h"
#include "engine/data/codec.h"

namespace Engine {

namespace {

struct NodeProperties {
    void Describe(Fields& fields) {
        fields("Name", Name);
        fields("Active", IsActive);
        HARTHOLD_FIELDS(fields, Layer, Position, Rotation, Scale);
    }

    std::string Name;
    bool IsActive = true;
    int Layer = 0;
    Vec3 Position, Rotation;
    // Kept as JSON because a template may give one number or a whole vector; `ReadProperties`
    // tells them apart.
    Json Scale = 1;
};

struct ComponentFields {
    void Describe(Fields& fields) {
        fields("Enabled", IsEnabled);
        Target.Describe(fields);
    }

    Component& Target;
    bool IsEnabled = true;
};

} // namespace

TemplateBuilder::TemplateBuilder(AssetLibrary& library, const std::string& path)
    : _linker(library), _file(path + ".json") {}

std::unique_ptr<Node> TemplateBuilder::Build(const NodePlan& plan) {
    return BuildNode(plan, _file + ": ");
}

// The linker finishes first, so that `OnLoaded` finds the deferred references already set.
void TemplateBuilder::Link(Node& root) {
    _linker.Finish(_file);
    NotifyLoaded(root);
}

std::unique_ptr<Node> TemplateBuilder::BuildNode(const NodePlan& plan, const std::string& above) {
    std::unique_ptr<Node> node(new Node(""));
    const Json* name = plan.Properties.Find("Name");
    const std::string place = above + (name && name->IsString() ? name->AsString() : "?");
    ReadProperties(*node, Reader(plan.Properties, &_linker, place));

    // Set before the components are read, and these are read before the children, because each
    // child's `BuildNode` points the same linker at its own node.
    _linker.SetNode(node.get());
    const Reader components(plan.Components, &_linker, place);
    for (const auto& [key, fields] : components.Members()) {
        ReadComponent(*node, key, components.Child(key, fields));
    }
    for (const NodePlan& child : plan.Children) {
        if (!child.IsLeftOut) node->Adopt(BuildNode(child, place + "/"));
    }
    return node;
}

void TemplateBuilder::ReadProperties(Node& node, const Reader& reader) {
    NodeProperties properties;
    Codec<NodeProperties>::Read(properties, reader);
    node.SetName(properties.Name);
    node.SetActive(properties.IsActive);
    node.SetLayer(properties.Layer);
    node.SetLocalPosition(properties.Position);
    node.SetLocalEulerAngles(properties.Rotation);

    const Reader scaleReader = reader.Child("Scale", properties.Scale);
    Vec3 scale = Vec3::One();
    // A single 2 scales all axes alike, to (2, 2, 2).
    if (properties.Scale.IsNumber())
        scale *= static_cast<float>(scaleReader.Number());
    else
        Codec<Vec3>::Read(scale, scaleReader);
    node.SetLocalScale(scale);
}

void TemplateBuilder::ReadComponent(Node& node, const std::string& key, const Reader& fields) {
    // Keys in one object have to differ, so "Button#2" can stand for a second `Button`: what
    // follows the "#" is dropped before the class is looked up.
    const ClassTable::Factory factory = Global<ClassTable>().Find(key.substr(0, key.find('#')));
    if (!factory) fields.Fail("unknown key or class");
    ComponentFields component{node.AddComponent(factory)};
    Codec<ComponentFields>::Read(component, fields);
    // Applied after the fields are read; a component that is not switched off here keeps its own
    // state.
    if (!component.IsEnabled) component.Target.SetEnabled(false);
}

// Children first, so that a component can rely on what lies below it.
void TemplateBuilder::NotifyLoaded(Node& node) const {
    for (int i = 0; i < node.ChildCount(); ++i) NotifyLoaded(node.Child(i));
    for (int i = 0; i < node.ComponentCount(); ++i) {
        try {
            node.ComponentAt(i).OnLoaded();
        } catch (const std::exception& failure) {
            throw FormatError(_file + ": " + node.Path() + ": " + failure.what());
        }
    }
}

} // namespace Engine
