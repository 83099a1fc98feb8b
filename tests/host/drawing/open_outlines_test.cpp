/*
 * Checks that SVG text passed through WithOpenOutlines still renders to exactly the same pixels.
 * Small hand-written bodies are wrapped into whole documents, and the art folder supplies real
 * ones. Each text goes through the rewrite, then the old and new versions are rasterised at equal
 * widths and compared byte by byte. Since text handed back unchanged would also pass that
 * comparison, both tests separately check how much was rewritten.
 */
#include "host/drawing/open_outlines.h"
#include "host/drawing/sdl_surface.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {
namespace {

using Host::WithOpenOutlines;

std::string Svg(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">)" + body + "</svg>";
}

Host::Surface Rendered(const std::string& svg, int width) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // A height of 0 lets SDL_image derive it from the aspect ratio, so a 64 by 48 picture at width
    // 16 becomes 16 by 12.
    Host::Surface surface(IMG_LoadSizedSVG_RW(source, width, 0));
    // The loader leaves the stream open, and the stream reads straight from the string's memory,
    // so it is closed only after loading.
    SDL_RWclose(source);
    return surface;
}

// Every byte of the two pictures, row by row.
bool AreSame(SDL_Surface* a, SDL_Surface* b) {
    // A null surface counts as a difference, so two failed renderings can't pass as equal.
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
        return false;
    for (int y = 0; y < a->h; ++y) {
        // Rows are found by pitch but compared over four bytes a pixel, which keeps padding at a
        // row's end out of the result.
        if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                        static_cast<char*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    }
    return true;
}

struct OutlineCase {
    const char* Name;
    std::string Body;
    // Whether it is written anew.
    bool IsRewritten;
};

TEST(OpenOutlinesTest, WritesAnewOnlyWhatItCanAndTheSamePixelsComeOut) {
    // In the relative path, the first outline runs 10,10 to 30,10 to 30,30 and back to 10,10, so
    // the following m30 0 starts at 40,10 with or without the z. With only ry="40" on a 50 by 30
    // rectangle, SVG limits the corner radii to 25 and 15.
    const std::vector<OutlineCase> cases = {
        {"circle", R"svg(<circle cx="20" cy="18.5" r="11" fill="#8DC46A" stroke="#6B4226"/>)svg",
         true},
        {"ellipse", R"svg(<ellipse cx="30" cy="20" rx="25.3" ry="9" fill="red" opacity="0.5"/>)svg",
         true},
        {"rounded rectangle",
         R"svg(<rect x="4" y="6" width="50" height="30" rx="7" fill="#FFF3DA" stroke="#000" stroke-width="3"/>)svg",
         true},
        {"rounded rectangle, ry only",
         R"svg(<rect x="4" y="6" width="50" height="30" ry="40"/>)svg", true},
        {"path back at its start",
         R"svg(<path d="M-13,2Q-6,-20 -8,-70L8,-70Q6,-20 14,2Q0,8 -13,2Z" transform="translate(30 46) scale(0.5)" fill="#aa8f70" stroke="#59446c"/>)svg",
         true},
        {"two outlines, relative",
         R"svg(<path d="M10 10 l20 0 l0 20 l-20 -20 z m30 0 h10 v10 h-10 v-10 Z" fill="blue"/>)svg",
         true},
        {"path closed by a line",
         R"svg(<path d="M10 10 L50 10 L30 40 Z" fill="green" stroke="#000"/>)svg", false},
        {"closing followed by more of the outline",
         R"svg(<path d="M10 10 L50 10 L10 10 Z L30 40" fill="none" stroke="#000"/>)svg", false},
        {"arc", R"svg(<path d="M10 10 A10 10 0 0 1 30 10 L10 10 Z" fill="red"/>)svg", false},
        {"plain rectangle", R"svg(<rect x="4" y="6" width="50" height="30" fill="#123"/>)svg",
         false},
        {"radius in units", R"svg(<circle cx="20" cy="20" r="10%" fill="#123"/>)svg", false},
        {"not an empty element", R"svg(<circle cx="20" cy="20" r="10" fill="#123"></circle>)svg",
         true},
        {"name ends at a slash", R"svg(<circle/><circle cx="5" cy="5" r="3"/>)svg", true},
        {"inside a comment", R"svg(<!-- <circle cx="20" cy="20" r="10"/> -->)svg", false},
        {"no radius", R"svg(<circle cx="20" cy="20" fill="#123"/>)svg", false},
    };
    for (const OutlineCase& outline : cases) {
        SCOPED_TRACE(outline.Name);
        const std::string svg = Svg(outline.Body);
        const std::string open = WithOpenOutlines(svg);
        EXPECT_EQ(open != svg, outline.IsRewritten) << open;
        if (outline.IsRewritten) {
            EXPECT_EQ(open.find("Z\""), std::string::npos) << open;
            EXPECT_EQ(open.find("z "), std::string::npos) << open;
        }
        // Smaller than, equal to and larger than the natural width of 64. Cases left unchanged are
        // rendered too, which shows that their text loads.
        for (const int width : {16, 64, 200}) {
            const Host::Surface before = Rendered(svg, width), after = Rendered(open, width);
            EXPECT_TRUE(AreSame(before.get(), after.get())) << width << " " << open;
        }
    }
}

// The game's own pictures, each at a size where every part shows, come out the same.
TEST(OpenOutlinesTest, EveryPictureOfTheGameIsPaintedTheSame) {
    int rewritten = 0, pictures = 0;
    const std::filesystem::path art = std::filesystem::path(HARTHOLD_SOURCE_DIR) / "assets/art";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string svg = text.str();
        const std::string open = WithOpenOutlines(svg);
        ++pictures;
        // Identical text needs no rendering.
        if (open == svg) continue;
        ++rewritten;
        const Host::Surface before = Rendered(svg, 96), after = Rendered(open, 96);
        EXPECT_TRUE(AreSame(before.get(), after.get())) << entry.path();
    }
    // Without a minimum, a folder holding no pictures would pass with nothing compared.
    EXPECT_GT(pictures, 1000);
    // The division rounds down: of 1001 pictures, at least 501 must be rewritten.
    EXPECT_GT(rewritten, pictures / 2);
}

} // namespace
} // namespace Testing
