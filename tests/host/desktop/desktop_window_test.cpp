#include "engine/scene/frame_loop.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/large_pages.h"
#include "host/desktop/window.h"
#include "host/storage/package.h"
#include "support/host_test.h"

#include <SDL.h>

namespace Testing {
namespace {

TEST(RendererChoice, TakesTheSoftwarePathWhenTheOnlyOpenGlDrawsInSoftware) {
    struct Case {
        std::string Choice;
        const char* SdlsChoice;
        std::string Rasteriser, Chosen;
    };
    const Case cases[] = {
        {"", nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", "software"},
        {"", nullptr, "softpipe", "software"},
        {"", nullptr, "Microsoft Basic Render Driver", "software"},
        {"", nullptr, "", "software"},
        {"", nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""},
        {"", nullptr, "NVIDIA GeForce RTX 3060/PCIe/SSE2", ""},
        {"opengl", nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", "opengl"},
        {"software", nullptr, "NVIDIA GeForce RTX 3060/PCIe/SSE2", "software"},
        {"", "software", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "software"},
        {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", ""},
    };
    for (const Case& test : cases) {
        int asked = 0;
        const std::string chosen = Host::ChooseRenderer(test.Choice, test.SdlsChoice, [&] {
            ++asked;
            return test.Rasteriser;
        });
        EXPECT_EQ(chosen, test.Chosen)
            << test.Choice << ", " << (test.SdlsChoice ?: "-") << ", " << test.Rasteriser;
        // Probing opens a window of OpenGL, which is slow: only the game's own choice needs it.
        EXPECT_EQ(asked, test.Choice.empty() && !test.SdlsChoice ? 1 : 0) << test.Rasteriser;
    }
}

TEST(LargePages, TellsTheAllocatorOnceAndOnlyWhereTheKernelWaitsToBeAsked) {
    struct Case {
        const char* Given;
        std::string_view KernelChoice;
        std::string Told;
    };
    const Case cases[] = {
        {nullptr, "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "always [madvise] never\n",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Started again with it told, or told otherwise by whoever started it: nothing changes.
        {"glibc.malloc.hugetlb=1", "always [madvise] never\n", ""},
        {"glibc.malloc.hugetlb=0", "always [madvise] never\n", ""},
        {nullptr, "[always] madvise never\n", ""},
        {nullptr, "always madvise [never]\n", ""},
        {nullptr, "", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Host::LargePageTunables(test.Given, test.KernelChoice), test.Told)
            << (test.Given ?: "-") << ", " << test.KernelChoice;
}

// The desktop window, with no game started, under SDL's dummy drivers: its picture stays in
// memory as on a display, and nothing takes it away but the test.
class DesktopWindowTest : public HostTest {
protected:
    DesktopWindowTest() {
        EndProcess();
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
            const char* value = std::getenv(name);
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            setenv(name, "dummy", 1);
        }
    }

    ~DesktopWindowTest() override {
        for (const auto& [name, value] : _saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

    // Runs the window for a frame after each step, which follows the frame's drawing.
    void RunAfterFrames(std::vector<std::function<void()>> steps) {
        Host::DesktopHost host({_folder.Path(), _store.Path(), Host::Package::BesideProgram(),
                                std::make_shared<DeploymentSettings>()},
                               Vec2Int{270, 480}, "software");
        for (int id = 1; id < 1000 && !_window; ++id) _window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(_window);
        std::size_t next = 0;
        const auto afterDrawing = [&] {
            if (next < steps.size()) return steps[next++]();
            SDL_Event quit{.type = SDL_QUIT};
            SDL_PushEvent(&quit);
        };
        FrameLoop::Current().Drawing.Add(this, afterDrawing);
        host.Run();
        EXPECT_EQ(next, steps.size());
        _window = nullptr;
    }

    // As a display does when it loses what it showed of a window.
    void Scribble() {
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        ASSERT_TRUE(surface);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    }

    // The share of the window's pixels that still hold the scribble.
    double Scribbled() {
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        const Uint32 scribble = SDL_MapRGB(surface->format, 0x12, 0x34, 0x56);
        const Uint32 mask =
            surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
        int count = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const char*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) count += (row[x] & mask) == scribble;
        }
        return static_cast<double>(count) / (surface->w * surface->h);
    }

    static void Push(SDL_WindowEventID kind) {
        SDL_Event event{.type = SDL_WINDOWEVENT};
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

private:
    TemporaryFolder _folder;
    TemporaryFolder _store;
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
    SDL_Window* _window = nullptr;
};

// An exposed window, a resized one and one restored after minimising, among others, may have lost
// their picture; a frame in which nothing changed paints nothing.
TEST_F(DesktopWindowTest, PaintsWholeWhatTheDisplayMayHaveLost) {
    const std::vector<std::pair<std::string, std::vector<SDL_WindowEventID>>> losses = {
        {"exposed", {SDL_WINDOWEVENT_EXPOSED}},
        {"resized", {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED}},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}},
        {"shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}},
        {"maximised", {SDL_WINDOWEVENT_MAXIMIZED}},
        {"on another display", {SDL_WINDOWEVENT_DISPLAY_CHANGED}},
    };
    std::vector<std::function<void()>> steps{[] {}, [&] { Scribble(); }};
    std::string last = "nothing";
    for (const auto& [loss, events] : losses) {
        steps.push_back([&, &loss = loss, &events = events] {
            EXPECT_EQ(Scribbled(), last == "nothing" ? 1.0 : 0.0) << "after " << last;
            last = loss;
            Scribble();
            for (const SDL_WindowEventID event : events) Push(event);
        });
    }
    steps.push_back([&] {
        EXPECT_EQ(Scribbled(), 0.0) << "after " << last;
        Scribble();
    });
    steps.push_back([&] { EXPECT_EQ(Scribbled(), 1.0) << "after nothing"; });
    RunAfterFrames(std::move(steps));
}

} // namespace
} // namespace Testing
