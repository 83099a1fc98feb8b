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

class TemplateExpander {
public:
    explicit TemplateExpander(AssetLibrary& library);

    NodePlan Expand(const std::string& path);
    // A data asset with its theme values filled in.
    Json Substitute(const Json& file, const std::string& path) const;

private:
    NodePlan ExpandFile(const std::string& path, const Json* arguments, const std::string& user);
    NodePlan ExpandNode(Json&& node, const std::string& place);
    void Apply(NodePlan& plan, Json&& node, const std::string& place);
    void AddChildren(NodePlan& plan, Json&& children, const std::string& place);
    Json Fill(const Json& value, const Json& parameters, const std::string& place) const;
    Json FillText(const std::string& text, const Json& parameters, const std::string& place) const;
    Json ValueOf(const std::string& name, const Json& parameters, const std::string& place) const;
    // Counts `weight` against what one expansion may produce.
    void Spend(std::int64_t weight, const std::string& place) const;

    AssetLibrary& _library;
    const Json* _theme;
    List<std::string> _filesInUse;
    int _nodeDepth = 0;
    mutable int _themeDepth = 0;
    mutable std::int64_t _spent = 0;
};

} // namespace Engine
