// A window that shows a new picture of its whole size 60 times a second, through shared memory:
// the least that a game's window costs without a graphics card. scripts/bench measures the game
// beside it. Runs for the seconds given, 60 by default, at the size given, 540 x 960 by default.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    constexpr auto FrameTime = std::chrono::nanoseconds(std::chrono::seconds(1)) / 60;
    const std::chrono::seconds running(argc > 1 ? std::atoi(argv[1]) : 60);
    const int width = argc > 3 ? std::atoi(argv[2]) : 540,
              height = argc > 3 ? std::atoi(argv[3]) : 960;

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return EXIT_FAILURE;
    SDL_Window* window = SDL_CreateWindow("bare present", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (!window) return EXIT_FAILURE;
    const Clock::time_point start = Clock::now();
    for (int frame = 1; Clock::now() - start < running; ++frame) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (event.type == SDL_QUIT) return EXIT_SUCCESS;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return EXIT_FAILURE;
        const auto level = static_cast<Uint8>(frame % 256);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, level, 128, 255 - level));
        SDL_UpdateWindowSurface(window);
        std::this_thread::sleep_until(start + FrameTime * frame);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
