/*
 * Turns JSON text into a live node under the windows' canvas, through a library whose one file is
 * that text in memory.
 */
#include "ui/ui_test.h"

#include "engine/widgets/rect_transform.h"

namespace Testing {

Handle<Node> UiTest::Build(std::string json) {
    const auto files = std::make_shared<MemoryFileSource>();
    files->Files.Add("Built.json", std::move(json));
    AssetLibrary library(files, &Resources());
    return Instantiate(library.LoadTemplate("Built"),
                       Handle<Node>(&Windows->GetCanvas()->GetNode()));
}

} // namespace Testing
