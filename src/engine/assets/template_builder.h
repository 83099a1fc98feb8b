// Makes the dormant nodes and components of an expanded template.
#pragma once

#include "engine/assets/asset_linker.h"
#include "engine/assets/template_expander.h"

namespace Engine {

class TemplateBuilder {
public:
    TemplateBuilder(AssetLibrary& library, const std::string& path);

    std::unique_ptr<Node> Build(const NodePlan& plan);
    // Separate from `Build`, so that templates can refer to each other in a circle.
    void Link(Node& root);

private:
    std::unique_ptr<Node> BuildNode(const NodePlan& plan, const std::string& above);
    static void ReadProperties(Node& node, const Reader& properties);
    static void ReadComponent(Node& node, const std::string& key, const Reader& fields);
    void NotifyLoaded(Node& node) const;

    AssetLinker _linker;
    std::string _file;
};

} // namespace Engine
