#include "engine/widgets/input/screen.h"
#include "engine/widgets/text/fonts.h"
#include "host/drawing/font_library.h"
#include "host/drawing/painter.h"
#include "support/host_test.h"
#include "engine/assets/asset_library.h"
#include <fstream>
#include <sstream>

namespace Testing {
using PainterTest = HostTest;
TEST_F(PainterTest, Show) {
    auto files = std::make_shared<MemoryFileSource>();
    std::stringstream s; s << std::ifstream("/tmp/widgets-show.json").rdbuf();
    files->Files.Set("Show.json", s.str());
    AssetLibrary library(files, &Resources());
    Screen::SetDisplay({810, 1440});
    Instantiate(library.LoadTemplate("Show"));
    Step(2);
    Host::SaveScreenshot("/tmp/widgets-show.png");
}
}
