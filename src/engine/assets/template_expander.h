// Turns a template's file into plain nodes: fills in parameters and theme values, and applies
// "Use", "With", "Body" and "When". The format is described in docs/architecture.md.
#pragma once

#include "engine/assets/asset_library.h"

namespace Engine {

struct NodePlan {
    // "Name", "Position" and the like.
    Json Properties = Json::MakeObject();
    // Their fields by class name.
    Json Components = Json::MakeObject();
    List<NodePlan> Children;
    bool IsSlot = false;
    bool IsLeftOut = false;
};

// Where in the template's files the expander stands, as an error names it. Most places are never
// named, so the text is joined only when an error asks for it; a place lives on the stack while
// the expander works below it.
class TemplatePlace {
public:
    explicit TemplatePlace(std::string root) : _piece(std::move(root)) {}
    TemplatePlace(const TemplatePlace& parent, std::string_view joint, std::string piece)
        : _parent(&parent), _joint(joint), _piece(std::move(piece)) {}

    std::string Text() const;

private:
    const TemplatePlace* _parent = nullptr;
    std::string_view _joint;
    std::string _piece;
};

class TemplateExpander {
public:
    explicit TemplateExpander(AssetLibrary& library);

    NodePlan Expand(const std::string& path);
    // A data asset with its theme values filled in.
    Json Substitute(const Json& file, const std::string& path) const;

private:
    // A value of a template's file, read in place: its parameters and theme values are filled in
    // only as it goes into the plan. A value filled in already has no parameters.
    struct Source {
        const Json& Value;
        const Json* Parameters;
    };

    NodePlan ExpandFile(const std::string& path, const Json* arguments, const TemplatePlace& user);
    NodePlan ExpandFileAt(const Json& file, const std::string& path, const Json* arguments,
                          const TemplatePlace& user, const TemplatePlace& place);
    NodePlan ExpandNode(Source node, const TemplatePlace& place);
    void Apply(NodePlan& plan, Source node, const TemplatePlace& place);
    void ApplyChanges(NodePlan& plan, Source changes, const TemplatePlace& place);
    void AddChildren(NodePlan& plan, Source children, const TemplatePlace& place);
    // The value as it goes into the plan.
    Json Take(Source value, const TemplatePlace& place) const;
    std::optional<Json> TakeMember(Source node, std::string_view key,
                                   const TemplatePlace& place) const;
    // A value whose own text or keys name parameters or theme values is filled in whole into
    // `kept`, so that what it names can be told apart.
    Source Resolved(Source value, Json& kept, const TemplatePlace& place) const;
    // What is not taken into the plan (a node switched off, arguments that no template takes) is
    // still filled in, so that a fault in it is found all the same.
    void FindFillFaults(Source value, const TemplatePlace& place) const;
    Json Fill(const Json& value, const Json& parameters, const TemplatePlace& place) const;
    Json FillText(const std::string& text, const Json& parameters,
                  const TemplatePlace& place) const;
    Json ValueOf(const std::string& name, const Json& parameters, const TemplatePlace& place) const;
    // Counts `weight` against what one expansion may produce.
    void Spend(std::int64_t weight, const TemplatePlace& place) const;

    AssetLibrary& _library;
    const Json* _theme;
    List<std::string> _filesInUse;
    int _nodeDepth = 0;
    mutable int _themeDepth = 0;
    mutable std::int64_t _spent = 0;
};

} // namespace Engine
