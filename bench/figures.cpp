#include "figures.h"

#include "app/game.h"
#include "backend_client/records/wire.h"
#include "backend_client/records/worker.h"
#include "core/events/buses.h"
#include "core/services/get.h"
#include "core/storage/utils.h"
#include "engine/async/threads.h"
#include "engine/widgets/input/screen.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/model/live_events.h"
#include "host/desktop/desktop_host.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "played_game.h"
#include "process_time.h"
#include "state/progress/progress_storage_service.h"
#include "ui/model/popup_events.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <thread>

// Under valgrind's callgrind, only the timed frames are simulated; elsewhere these do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION ((void)0)
#define CALLGRIND_STOP_INSTRUMENTATION ((void)0)
#endif

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Bench {

namespace {

constexpr int UsualCrowd = 100;
constexpr int HugeCrowd = 1000;
constexpr int FrameSamples = 1800;
constexpr int WarmUpFrames = 3600;
// Each crowd plays in a game of its own, one a process, and the two take turns frame by frame
// block, never running at once, so that a machine whose load changes from second to second slows
// both alike. Each crowd is played for a minute before its frames count, so that both are measured
// in the same phase: the arrivals of that minute have settled in or left, and those who replace
// them come and go. (The first minute after the inn is complete costs a fifth less a frame.)
constexpr int CrowdSettlingFrames = 3600;
constexpr int CrowdTurns = 60;
constexpr int CrowdFramesPerTurn = 100;
// Turns summed up in each line of the ratio's range.
constexpr int CrowdTurnsPerLine = 10;

// A little before `main`, once the libraries are loaded.
const Moment ProgramStart = std::chrono::steady_clock::now();

double MainThreadMilliseconds(const std::function<void()>& work) {
    const double start = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    work();
    return CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

double ResidentMegabytes() {
    long pages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return static_cast<double>(residentPages * sysconf(_SC_PAGESIZE)) / 1e6;
}

// Times `work` again and again; `prepare` runs before each time, and does not count.
void TimeEach(int count, const std::function<void()>& prepare, const std::function<void()>& work,
              std::vector<double>& times) {
    for (int i = 0; i < count; ++i) {
        prepare();
        times.push_back(MainThreadMilliseconds(work));
    }
}

// The mean.
double Summarise(const std::string& title, std::vector<double> times) {
    std::ranges::sort(times);
    const double mean =
        std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("%s: mean %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", title.c_str(), mean,
                times[times.size() * 99 / 100], times.back());
    return mean;
}

void Sample(const std::string& title, int count, const std::function<void()>& prepare,
            const std::function<void()>& work) {
    std::vector<double> times;
    TimeEach(count, prepare, work, times);
    Summarise(title, std::move(times));
}

void CompleteBothInns(PlayedGame& game) {
    for (const char* inn : {"Location1", "Location0"}) {
        game.TravelTo(inn);
        game.CompleteInn();
    }
}

// The game's processor time over a while, and its frames, beside that of the bare present.
void WatchWindow(const char* what, const Host::DesktopHost& host, int bare,
                 std::chrono::seconds watched = std::chrono::seconds(10)) {
    const double seconds = static_cast<double>(watched.count());
    const double game = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const std::optional<double> beside =
        bare > 0 ? ProcessCpuMilliseconds(bare) : std::optional(0.0);
    const int frames = host.FramesRun(), presented = host.FramesPresented();
    std::this_thread::sleep_for(watched);
    const double gameShare = (CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - game) / seconds / 10;
    const std::optional<double> after =
        bare > 0 ? ProcessCpuMilliseconds(bare) : std::optional(0.0);
    std::printf("%s: the game %.1f%% of a core at %.1f frames a second, presenting %.1f", what,
                gameShare, (host.FramesRun() - frames) / seconds,
                (host.FramesPresented() - presented) / seconds);
    if (!beside || !after) {
        std::printf("; the bare present beside it ended before the figure did\n");
    } else {
        const double bareShare = (*after - *beside) / seconds / 10;
        std::printf("; the bare present beside it %.1f%%: %.1f times\n", bareShare,
                    bareShare > 0 ? gameShare / bareShare : 0.0);
    }
    std::fflush(stdout);
}

// Hides each window shown over the inn, the last opened first, and leaves the HUD and what shows
// over the screen as they are.
void CloseShownWindows() {
    PopupManager& windows = *PopupManager::Instance();
    for (int i = 0; i < 20 && windows.IsScreenTaken(); ++i) {
        const PopupType last = windows.GetLastOpenPopupType();
        if (PopupManager::OverTheScreen().Contains(last) || !windows.IsPopupShowed(last)) break;
        windows.HidePopupByType(last);
    }
}

void PushWindowEvent(SDL_WindowEventID kind) {
    SDL_Event event{.type = SDL_WINDOWEVENT};
    event.window.event = kind;
    SDL_PushEvent(&event);
}

} // namespace

// Wall time, since pictures are rasterised on several threads.
void MeasureStart(const std::string& dataFolder) {
    const PlayedGame game(dataFolder, true);
    const double compositing = game.Screen()->CompositingMilliseconds();
    std::printf("Start to the HUD drawn: %.0f ms (of which drawing %.0f ms), and %.0f ms of "
                "compositing; %.0f ms of processor time\n",
                MillisecondsSince(ProgramStart) - compositing,
                game.Screen()->PreparingMilliseconds(), compositing,
                CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID));
}

// One crowd's game: it gathers and settles, and then plays its turns, each when the other crowd
// hands it over through `from`, handing it back through `to`. The small crowd plays first in each
// turn, and the large one starts each turn once it has settled too.
std::vector<double> PlayCrowd(const std::string& dataFolder, int crowd, int from, int to) {
    PlayedGame game(dataFolder);
    game.CompleteInn();
    const auto arrive = [&] { game.FillWith(crowd); };
    const auto step = [&] { game.GetHost().Step(); };
    for (int i = 0; i < CrowdSettlingFrames; ++i) {
        arrive();
        step();
    }
    const bool isSmall = crowd == UsualCrowd;
    char token = 0;
    const auto hand = [&](int pipe, bool isOver) {
        if (isOver && write(pipe, &token, 1) != 1) throw StateError("The other crowd has gone");
        if (!isOver && read(pipe, &token, 1) != 1) throw StateError("The other crowd has gone");
    };
    std::vector<double> times;
    for (int turn = 0; turn < CrowdTurns; ++turn) {
        if (!isSmall) hand(to, true);
        hand(from, false);
        TimeEach(CrowdFramesPerTurn, arrive, step, times);
        if (isSmall) hand(to, true);
    }
    return times;
}

double MeanOf(std::vector<double>::const_iterator from, std::vector<double>::const_iterator to) {
    return std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
}

void MeasureFrames(const std::string& dataFolder) {
    // The small crowd in a child process, which sends its times back when it is done.
    std::array<int, 2> toSmall{}, toLarge{}, results{};
    if (pipe(toSmall.data()) != 0 || pipe(toLarge.data()) != 0 || pipe(results.data()) != 0)
        throw StateError("No pipes");
    std::fflush(stdout);
    const pid_t small = fork();
    if (small < 0) throw StateError("Cannot start the second game");
    if (small == 0) {
        int status = EXIT_SUCCESS;
        Guarded([&] {
            const std::vector<double> times =
                PlayCrowd(dataFolder + "/small", UsualCrowd, toSmall[0], toLarge[1]);
            const auto bytes = static_cast<ssize_t>(times.size() * sizeof(double));
            if (write(results[1], times.data(), static_cast<std::size_t>(bytes)) != bytes)
                status = EXIT_FAILURE;
        });
        // Nothing of the parent's, its folder least of all, is cleaned up here.
        std::_Exit(status);
    }
    const std::vector<double> large =
        PlayCrowd(dataFolder + "/large", HugeCrowd, toLarge[0], toSmall[1]);
    std::vector<double> usual(large.size());
    const auto bytes = static_cast<ssize_t>(usual.size() * sizeof(double));
    ssize_t got = 0;
    while (got < bytes) {
        const ssize_t part = read(results[0], reinterpret_cast<char*>(usual.data()) + got,
                                  static_cast<std::size_t>(bytes - got));
        if (part <= 0) throw StateError("The small crowd's times did not come");
        got += part;
    }
    waitpid(small, nullptr, 0);

    constexpr auto lineFrames = static_cast<std::ptrdiff_t>(CrowdTurnsPerLine) * CrowdFramesPerTurn;
    for (std::ptrdiff_t from = 0; from < static_cast<std::ptrdiff_t>(large.size());
         from += lineFrames) {
        const double ratio = MeanOf(large.begin() + from, large.begin() + from + lineFrames) /
                             MeanOf(usual.begin() + from, usual.begin() + from + lineFrames);
        std::printf("Turns %d to %d: %.1f times\n", static_cast<int>(from / CrowdFramesPerTurn) + 1,
                    static_cast<int>((from + lineFrames) / CrowdFramesPerTurn), ratio);
    }
    const double usualMean = Summarise(Format("Frame with {0} characters", UsualCrowd), usual);
    const double largeMean = Summarise(Format("Frame with {0} characters", HugeCrowd), large);
    std::printf("%d characters cost %.1f times %d\n", HugeCrowd, largeMean / usualMean, UsualCrowd);
}

void MeasureDrawing(const std::string& dataFolder) {
    PlayedGame game(dataFolder);
    game.CompleteInn();
    const Vec2Int size = Screen::DisplaySize();
    const Host::Surface canvas(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_XBGR8888));
    const std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(canvas.get()), SDL_DestroyRenderer);
    Host::Painter painter(renderer.get());
    const auto prepare = [&] { painter.Prepare(); };
    std::printf("First drawing, which rasterises: %.0f ms\n", MainThreadMilliseconds(prepare));
    const auto playOn = [&] {
        game.FillWith(UsualCrowd);
        game.GetHost().Step();
    };
    // The first minute of play shows most of the pictures for the first time, and a frame that
    // rasterises them waits for that. Those frames are counted apart.
    int rasterising = 0;
    double slowest = 0;
    for (int i = 0; i < WarmUpFrames; ++i) {
        playOn();
        const double time = MainThreadMilliseconds(prepare);
        if (painter.HasRasterised()) {
            ++rasterising;
            slowest = std::max(slowest, time);
        }
    }
    std::printf("In the first minute, %d frames rasterised, taking up to %.1f ms\n", rasterising,
                slowest);
    Sample("Preparing the drawing, after that", FrameSamples, playOn, prepare);
}

// Waits so long: asleep, spinning, or spinning through more memory than the caches hold ("sleep",
// "spin", "sweep"), to tell what a frame pays for the caches left cold from what it pays for the
// core's waking. "evict" writes once through 8 MB, however long that takes, and does not wait:
// under a cache simulator, every frame then starts with nothing of its own cached, and what it
// misses is the memory it touches.
void Pause(std::chrono::milliseconds pause, const std::string& how) {
    if (how == "sleep") {
        std::this_thread::sleep_for(pause);
        return;
    }
    static std::vector<std::uint64_t> swept(std::size_t{64} << 20 >> 3);
    if (how == "evict") {
        for (std::size_t j = 0; j < (std::size_t{8} << 20 >> 3); j += 8) ++swept[j];
        return;
    }
    const auto until = std::chrono::steady_clock::now() + pause;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; std::chrono::steady_clock::now() < until;
         i = (i + 4096) % swept.size()) {
        if (how != "sweep") continue;
        for (std::size_t j = i; j < std::min(i + 4096, swept.size()); j += 8) sum += ++swept[j];
    }
    static std::atomic<std::uint64_t> kept;
    kept.store(sum, std::memory_order_relaxed);
}

// What dragged pixels into a painter's repaints: the things that its damage found appeared,
// vanished or moved, by the pixels that each reaches and by the batch of the list it belongs to,
// and the tiles' pixels that each brings into the areas; beside what the areas held, what within
// them may differ, what was painted and what was copied back from the kept still pixels; and, to
// tell how much of that painting could be spared at all, the pixels of the output that came out
// other than in the frame before, the output compared with the last one pixel by pixel.
class MovedThings {
public:
    void Note(Host::Painter& painter, const std::vector<Engine::PixelRect>& areas,
              const SDL_Surface& output) {
        ++_frames;
        NoteDiffering(output);
        constexpr int side = Engine::DrawDamage::TileSide;
        for (const Engine::PixelRect& area : areas) {
            _changed += PixelsOf(painter.Damage().ChangedWithin(area));
            for (int y = area.y; y < area.y + area.Height; y += side) {
                for (int x = area.x; x < area.x + area.Width; x += side)
                    _changedInTiles += PixelsOf(painter.Damage().ChangedWithin(
                        Engine::PixelRect{x, y, side, side}.Intersection(area)));
            }
        }
        _painted += painter.LastCounts().PaintedPixels;
        _restored += painter.LastCounts().RestoredPixels;
        for (const Engine::DrawDamage::MovedThing& thing : painter.Damage().Moved()) {
            ++_things;
            const double pixels = PixelsOf(thing.Reach);
            const double tiles = TilePixelsOf(thing.Reach);
            std::size_t size = 0;
            while (size + 1 < SizeLimits.size() && pixels > SizeLimits[size]) ++size;
            _bySize[size].Things += 1;
            _bySize[size].TilePixels += tiles;
            Sum& batch = _byBatch[thing.Batch];
            batch.Things += 1;
            batch.Pixels += pixels;
            batch.TilePixels += tiles;
        }
    }
    void Print() const {
        if (_frames == 0) return;
        std::printf("  a frame: %.0f things appeared, vanished or moved; within the areas %.0f "
                    "pixels may differ, %.0f were painted, %.0f copied back from kept still "
                    "pixels\n",
                    _things / _frames, _changed / _frames, _painted / _frames, _restored / _frames);
        std::printf("  of the pixels that may differ, %.0f lie in the rectangles around them in "
                    "each tile\n",
                    _changedInTiles / _frames);
        // The first frame noted has none before it.
        const double compared = std::max(_compared, 1.0);
        std::printf("  of the output, %.0f pixels came out other than in the frame before, in "
                    "%.1f tiles; the rectangles around them in each tile hold %.0f pixels\n",
                    _differing / compared, _differingTiles / compared, _differingWithin / compared);
        for (std::size_t size = 0; size < SizeLimits.size(); ++size) {
            const bool isLast = size + 1 == SizeLimits.size();
            std::printf("    things of %s %.0f pixels: %.1f, bringing in %.0f tile pixels\n",
                        isLast ? "over" : "up to", SizeLimits[isLast ? size - 1 : size],
                        _bySize[size].Things / _frames, _bySize[size].TilePixels / _frames);
        }
        std::vector<std::pair<std::size_t, Sum>> batches(_byBatch.begin(), _byBatch.end());
        std::ranges::sort(batches, [](const auto& a, const auto& b) {
            return a.second.TilePixels > b.second.TilePixels;
        });
        batches.resize(std::min<std::size_t>(batches.size(), 12));
        for (const auto& [index, batch] : batches) {
            std::printf("    batch %zu: %.1f things of %.0f pixels, bringing in %.0f tile pixels\n",
                        index, batch.Things / _frames, batch.Pixels / _frames,
                        batch.TilePixels / _frames);
        }
    }

private:
    // The last holds the rest.
    static constexpr std::array<double, 6> SizeLimits{16, 64, 256, 1024, 4096, 0};
    struct Sum {
        double Things = 0, Pixels = 0, TilePixels = 0;
    };

    static double PixelsOf(const Engine::PixelRect& rect) {
        return static_cast<double>(rect.Width) * rect.Height;
    }
    static double TilePixelsOf(const Engine::PixelRect& rect) {
        constexpr int side = Engine::DrawDamage::TileSide;
        const int columns = (rect.x + rect.Width - 1) / side - rect.x / side + 1;
        const int rows = (rect.y + rect.Height - 1) / side - rect.y / side + 1;
        return static_cast<double>(columns) * rows * side * side;
    }

    // Compares the output with the last one noted, pixel by pixel.
    void NoteDiffering(const SDL_Surface& output) {
        constexpr int side = Engine::DrawDamage::TileSide;
        const auto width = static_cast<std::size_t>(output.w);
        const std::size_t pixels = width * static_cast<std::size_t>(output.h);
        const bool isCompared = _last.size() == pixels;
        _compared += isCompared ? 1 : 0;
        _last.resize(pixels);
        const int columns = (output.w + side - 1) / side;
        std::vector<Engine::PixelRect> within(static_cast<std::size_t>(columns));
        for (int y = 0; y < output.h; ++y) {
            if (y % side == 0) within.assign(within.size(), {});
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const unsigned char*>(output.pixels) +
                static_cast<std::ptrdiff_t>(y) * output.pitch);
            std::uint32_t* last = _last.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < output.w; ++x) {
                if (isCompared && row[x] != last[x]) {
                    ++_differing;
                    within[static_cast<std::size_t>(x / side)] =
                        Host::Union(within[static_cast<std::size_t>(x / side)], {x, y, 1, 1});
                }
                last[x] = row[x];
            }
            if (y % side != side - 1 && y + 1 != output.h) continue;
            for (const Engine::PixelRect& rect : within) {
                if (rect.IsEmpty()) continue;
                ++_differingTiles;
                _differingWithin += PixelsOf(rect);
            }
        }
    }

    double _frames = 0, _things = 0, _changed = 0, _painted = 0, _restored = 0;
    double _changedInTiles = 0, _compared = 0, _differing = 0, _differingTiles = 0,
           _differingWithin = 0;
    std::vector<std::uint32_t> _last;
    std::array<Sum, SizeLimits.size()> _bySize{};
    std::map<std::size_t, Sum> _byBatch;
};

// The complete inn repainted headless as the desktop window repaints it, into pixels that it
// keeps, in the format of a window on a display of 24 bits: first the inn alone, then under the
// settings window. Each frame plays a step first, which is not timed; then the list is made and
// the changed parts painted, each timed apart. HARTHOLD_WINDOW_SIZE is the size, 540x960 by
// default. HARTHOLD_PAINT_PAUSE_MS, if given, is a rest after each timed frame, as the real window
// rests until its next, so that a frame is timed with what the rest leaves in the caches;
// HARTHOLD_PAINT_PAUSE_HOW is how it rests (`Pause`), asleep by default; HARTHOLD_PAINT_FRAMES,
// if given, is how many frames each state times (1,800 by default). What a frame painted is
// given beside the times: the pixels of its areas, its shapes, and the tiles it started from the
// kept pixels of their still shapes; and how many shapes it signed one by one, not with their
// batch, and how many of the list's batches were copied whole from the last list.
// HARTHOLD_PAINT_MOVED=1 tells, besides, what brought those pixels into the repaints
// (`MovedThings`).
void MeasurePainting(const std::string& dataFolder) {
    Vec2Int size{540, 960};
    if (const char* given = std::getenv("HARTHOLD_WINDOW_SIZE"))
        std::sscanf(given, "%dx%d", &size.x, &size.y);
    const char* pause = std::getenv("HARTHOLD_PAINT_PAUSE_MS");
    const std::chrono::milliseconds pauseAfter(pause ? std::atoi(pause) : 0);
    const char* how = std::getenv("HARTHOLD_PAINT_PAUSE_HOW");
    const std::string pausing = how ? how : "sleep";
    PlayedGame game(dataFolder, false, size);
    game.CompleteInn();
    const Host::Surface canvas(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888));
    const std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(canvas.get()), SDL_DestroyRenderer);
    Host::Painter painter(renderer.get(), Engine::Atlas::Pace::Steady, canvas.get());
    const Engine::DrawList* list = nullptr;
    const auto step = [&] { game.GetHost().Step(); };
    const auto prepare = [&] { list = &painter.Prepare(); };
    // What the repaints painted, summed over the frames sampled, with the shapes signed one by one
    // rather than with their batch, and the list's batches, of which so many in the place and of
    // the generation of one of the last list's.
    struct Painted {
        double Pixels = 0, Areas = 0, Shapes = 0, StillTiles = 0, Signed = 0, Batches = 0,
               AsBefore = 0, Scaled = 0;
    } painted;
    std::vector<std::uint64_t> lastGenerations;
    // Not timed.
    const auto noteBatches = [&] {
        const std::vector<std::uint64_t>& generations = list->Generations();
        painted.Batches += static_cast<double>(generations.size());
        for (std::size_t b = 0; b < generations.size() && b < lastGenerations.size(); ++b)
            painted.AsBefore += generations[b] == lastGenerations[b] ? 1 : 0;
        lastGenerations = generations;
    };
    // HARTHOLD_PAINT_MOVED: what dragged pixels into the repaints, noted apart from the times.
    const bool isNotingMoved = std::getenv("HARTHOLD_PAINT_MOVED") != nullptr;
    painter.Damage().NoteMoved(isNotingMoved);
    MovedThings moved;
    const std::vector<Engine::PixelRect>* areas = nullptr;
    const auto paint = [&] {
        areas = &painter.Repaint(*list, true);
        for (const Engine::PixelRect& area : *areas) {
            painted.Pixels += static_cast<double>(area.Width) * area.Height;
            ++painted.Areas;
        }
        SDL_RenderFlush(renderer.get());
        painted.Shapes += painter.LastCounts().Shapes;
        painted.StillTiles += painter.LastCounts().StillTiles;
        painted.Signed += painter.LastCounts().SignedShapes;
        painted.Scaled += painter.LastCounts().ScaledPictures;
    };
    const auto playOn = [&] {
        step();
        prepare();
        paint();
    };
    // The game's step and the making of the list are timed too, each apart.
    const auto sample = [&](const std::string& repainting) {
        // Only the timed frames are counted, not those that led up to them.
        moved = {};
        painted = {};
        std::vector<double> steps, lists, repaints;
        lastGenerations = list->Generations();
        const char* framesGiven = std::getenv("HARTHOLD_PAINT_FRAMES");
        const int frameSamples = framesGiven ? std::atoi(framesGiven) : FrameSamples;
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < frameSamples; ++i) {
            steps.push_back(MainThreadMilliseconds(step));
            lists.push_back(MainThreadMilliseconds(prepare));
            repaints.push_back(MainThreadMilliseconds(paint));
            noteBatches();
            if (isNotingMoved) moved.Note(painter, *areas, *canvas);
            if (pauseAfter.count() > 0) Pause(pauseAfter, pausing);
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        Summarise(repainting, std::move(repaints));
        Summarise("  its game step", std::move(steps));
        Summarise("  making its list", std::move(lists));
        const auto frames = static_cast<double>(frameSamples);
        std::printf("  painted a frame: %.0f pixels in %.1f areas, %.0f shapes, %.0f tiles started "
                    "from their kept still pixels\n",
                    painted.Pixels / frames, painted.Areas / frames, painted.Shapes / frames,
                    painted.StillTiles / frames);
        std::printf("  signed %.0f shapes one by one; of the list's %.1f batches, %.1f as in the "
                    "last list\n",
                    painted.Signed / frames, painted.Batches / frames, painted.AsBefore / frames);
        std::printf("  scaled %.2f pictures a frame\n", painted.Scaled / frames);
        painted = {};
        if (isNotingMoved) moved.Print();
    };
    // Completing the inn earns a star, whose window is closed first.
    for (int i = 0; i < WarmUpFrames / 6; ++i) {
        if (i % 60 == 0 && i < 300) CloseShownWindows();
        playOn();
    }
    std::printf("The window: %d x %d, a pause of %d ms after each timed frame (%s)\n", size.x,
                size.y, static_cast<int>(pauseAfter.count()), pausing.c_str());
    sample("Repainting the complete inn");
    PopupManager::Instance()->ShowPopup(PopupType::SettingsWindow);
    for (int i = 0; i < WarmUpFrames / 6; ++i) playOn();
    sample("Repainting it under the settings window");
}

void MeasureSave(const std::string& dataFolder) {
    constexpr int Saves = 200;
    PlayedGame game(dataFolder);
    CompleteBothInns(game);
    game.RunGameHours(24);
    const auto storage = Get::Service<ProgressStorageService>();
    Sample(
        Format("Save of {0} bytes", static_cast<int>(ToJsonText(storage->ProgressData()).size())),
        Saves, Utils::FinishPendingWrites, [&] { storage->ForceSaveProgress(false, true); });
}

// A window that needs an argument fails early in `Show`, so it counts with its loading alone, but
// for the lucky wheel, which is asked for as its HUD button asks, so that its services give it its
// prizes and the texts of its buttons. The
// frame that shows the window is drawn; wall time, since pictures are rasterised on several
// threads, and beside it the main thread's processor time, the work itself: on a loaded machine
// the wall time is mostly waiting for a core. The complete inn is first played for a few seconds,
// as a player looks at it before a tap, which leaves the game idle to build the windows one tap
// away.
const List<PopupType> NearWindows = {PopupType::LocationsWindow, PopupType::ManagementWindow,
                                     PopupType::ShopWindow,      PopupType::SettingsWindow,
                                     PopupType::QuestLogWindow,  PopupType::InventoryWindow};

struct Opening {
    double Time, Drawing, Processor;
    PopupType Type;
};

// Compositing left out of both times.
std::optional<Opening> MeasureOpening(PlayedGame& game, PopupType type) {
    const DrawnScreen& screen = *game.Screen();
    const double compositing = screen.CompositingMilliseconds();
    const double compositingCpu = screen.CompositingCpuMilliseconds();
    const double preparing = screen.PreparingMilliseconds();
    const Moment start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
    if (window) {
        Guarded([&] {
            if (type == PopupType::SpinWheelWindow)
                ViewEventBus::Publish(EventRequestShowPopup{.PopupType = type});
            else
                window->Show({});
        });
    }
    // For a run to repeat exactly, the headless host waits before each frame for the work that the
    // frames before left to the background, such as a save that the showing began; the real window
    // goes on beside it, so that wait is left out too.
    const Moment waitStart = std::chrono::steady_clock::now();
    Engine::WaitForBackgroundJobs();
    const double waited = MillisecondsSince(waitStart);
    game.GetHost().Step();
    const double time =
        MillisecondsSince(start) - waited - (screen.CompositingMilliseconds() - compositing);
    const double processor = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart -
                             (screen.CompositingCpuMilliseconds() - compositingCpu);
    if (!window) return std::nullopt;
    window->Hide();
    return Opening{time, screen.PreparingMilliseconds() - preparing, processor, type};
}

void PrintOpenings(const char* title, List<Opening> openings,
                   const std::function<double(const Opening&)>& measure, int count) {
    openings.SortBy([&](const Opening& opening) { return -measure(opening); });
    std::printf("%s", title);
    for (int i = 0; i < std::min(count, openings.Count()); ++i) {
        std::printf(" %s %.1f (%.1f, %.1f) ms", NameOf(openings[i].Type).c_str(), openings[i].Time,
                    openings[i].Drawing, openings[i].Processor);
    }
    std::printf("\n");
}

void MeasureWindows(const std::string& dataFolder) {
    constexpr int SlowestShown = 5;
    constexpr float IdleSeconds = 3;
    PlayedGame game(dataFolder, true);
    game.CompleteInn();
    game.GetHost().RunFor(IdleSeconds);
    const double idleMemory = ResidentMegabytes();
    Log::SetSink([](LogLevel, std::string_view) {});
    // HARTHOLD_WINDOWS_PACED=1 plays the second between two openings as the real window does,
    // each frame at its moment on the real clock, sleeping between, and the next opening comes
    // at a frame's moment too, as a tap does: the kernel then sees the main thread as the real
    // window's, which sleeps for most of each frame, rather than as one that never rests.
    const char* paced = std::getenv("HARTHOLD_WINDOWS_PACED");
    const bool isPaced = paced && std::string_view(paced) == "1";
    const auto playASecond = [&] {
        if (!isPaced) return game.GetHost().RunFor(1);
        using namespace std::chrono;
        const auto start = steady_clock::now();
        for (int frame = 1; frame <= Host::HeadlessHost::FramesPerSecond; ++frame) {
            game.GetHost().Step();
            std::this_thread::sleep_until(start + frame * nanoseconds(seconds(1)) /
                                                      Host::HeadlessHost::FramesPerSecond);
        }
    };
    List<Opening> openings;
    for (const PopupType type : ValuesOf<PopupType>()) {
        if (const std::optional<Opening> opening = MeasureOpening(game, type)) {
            openings.Add(*opening);
            playASecond();
        }
    }
    const auto wall = [](const Opening& opening) { return opening.Time; };
    const auto processor = [](const Opening& opening) { return opening.Processor; };
    std::printf("First opening of %d windows (wall time, of which drawing, and processor time)\n",
                openings.Count());
    PrintOpenings("The slowest:", openings, wall, SlowestShown);
    PrintOpenings("The most processor time:", openings, processor, SlowestShown);
    const auto isNear = [](const Opening& opening) { return NearWindows.Contains(opening.Type); };
    PrintOpenings("The windows the inn's buttons open:", openings.Where(isNear), wall,
                  NearWindows.Count());
    const auto isWheel = [](const Opening& opening) {
        return opening.Type == PopupType::SpinWheelWindow;
    };
    PrintOpenings("The lucky wheel:", openings.Where(isWheel), wall, 1);
    // HARTHOLD_WINDOWS_ALL=1 lists every window's first opening besides, the slowest first.
    const char* all = std::getenv("HARTHOLD_WINDOWS_ALL");
    if (all && std::string_view(all) == "1")
        PrintOpenings("Every window:", openings, wall, openings.Count());
    std::printf("Resident memory: %.1f MB before the first window, %.1f MB after the last\n",
                idleMemory, ResidentMegabytes());
}

void MeasureMemory(const std::string& dataFolder) {
    constexpr int WarmUpRoundTrips = 2;
    constexpr int RoundTrips = 25;
    constexpr int HoursPerRoundTrip = 29;
    PlayedGame game(dataFolder);
    const auto roundTrip = [&] {
        game.TravelTo("Location1");
        game.TravelTo("Location0");
        game.RunGameHours(HoursPerRoundTrip);
    };
    CompleteBothInns(game);
    // Both inns are in memory for a moment of each travel. The first round trip leaves from an inn
    // that was just completed and has no guests yet, so only the second weighs what travel in play
    // weighs.
    for (int i = 0; i < WarmUpRoundTrips; ++i) roundTrip();
    const double before = ResidentMegabytes();
    for (int i = 0; i < RoundTrips; ++i) roundTrip();
    const double after = ResidentMegabytes();
    std::printf("Resident memory: %.1f MB, after 30 days and 50 travels %.1f MB (%+.1f%%)\n",
                before, after, (after / before - 1) * 100);
}

void MeasureMinimised(const std::string& dataFolder) {
    using namespace std::chrono_literals;
    constexpr std::chrono::milliseconds Watched = 5s;
    Host::DesktopHost host(SetupIn(dataFolder), Vec2Int{360, 640});
    ConsentInAdvance();
    LaunchGame();
    SkipTutorial();
    const std::jthread player([&] {
        std::this_thread::sleep_for(5s);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        std::this_thread::sleep_for(2s);
        const double start = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        std::this_thread::sleep_for(Watched);
        const double used = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        std::printf("Minimised: %.2f%% of a core\n",
                    used / static_cast<double>(Watched.count()) * 100);
        SDL_Event quit{.type = SDL_QUIT};
        SDL_PushEvent(&quit);
    });
    host.Run();
}

// A bucket of 300,000 players, as one oversized answer brings: kept in the save whole, as the
// store did before it was bounded, then as the store keeps it now. Wall time of a minute of play,
// since the save is written on a thread of its own.
void MeasureLeaderboard(const std::string& dataFolder) {
    constexpr int Rows = 300'000;
    constexpr float PlayedSeconds = 65;
    using namespace Corvane::Domain::Worker;
    PlayedGame game(dataFolder);
    game.CompleteInn();

    EventLeaderboardViewModel<> answer;
    answer.BucketId = 7;
    answer.BucketSize = Rows;
    answer.PlayerId = 100 + Rows / 2;
    answer.Results.emplace();
    for (int i = 0; i < Rows; ++i) {
        GameEventResultViewModel row;
        row.PlayerId = 100 + i;
        row.PlayerName = Format("The Copper Kettle {0}", i);
        row.Scores = Rows - i;
        row.OfflineScoresPerHour = 12;
        row.MaxOfflineDurationHours = 8;
        row.LastUpdateTimestamp = DateTime::UtcNow();
        answer.Results->Add(row);
    }
    std::printf("The answer: %.1f MB\n",
                static_cast<double>(Corvane::Domain::ToWireText(answer).size()) / 1e6);

    const auto provider = Get::Service<EventLeaderboardProviderService>();
    const auto board = provider->CreateDefaultLeaderboard("EventFishing", "Salty Perch", 1, 2);
    const auto measure = [&](const char* title) {
        const auto storage = Get::Service<ProgressStorageService>();
        storage->ForceSaveProgress(false, true);
        Utils::FinishPendingWrites();
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder))
            if (entry.is_regular_file() && entry.path().filename().string().starts_with("progress"))
                bytes += entry.file_size();
        const Moment start = std::chrono::steady_clock::now();
        game.GetHost().RunFor(PlayedSeconds);
        Utils::FinishPendingWrites();
        std::printf("%s: %d rows, the save %.2f MB, %.0f s of play took %.1f s, resident %.0f MB\n",
                    title, board->Leaderboard.Count(), static_cast<double>(bytes) / 1e6,
                    static_cast<double>(PlayedSeconds), MillisecondsSince(start) / 1e3,
                    ResidentMegabytes());
    };
    measure("No bucket");
    for (const auto& result : *answer.Results) {
        auto row = Make<WizardryEvent::LeaderboardPosition>();
        row->PlayerId = result.PlayerId;
        row->SchoolName = result.PlayerName;
        row->Scores = result.Scores;
        row->OfflineScoresPerHour = result.OfflineScoresPerHour;
        row->LastUpdateTime = result.LastUpdateTimestamp;
        board->Leaderboard.Add(row);
    }
    measure("Kept whole");
    provider->UpdateLeaderboard("EventFishing", answer);
    measure("Kept as now");
}

// The real window, in the first inn with nothing tapped and then in the shop; then, with every
// building bought, upgraded and staffed, under the window of the star that this earns, in the inn
// once that window is closed, under the settings window, and under the lucky wheel and the rating
// window, whose rays turn too.
// HARTHOLD_RENDERER chooses the renderer as --renderer does; HARTHOLD_BARE_PRESENT names the
// process of the bare present; HARTHOLD_PLAY_SECONDS is how long the inn plays first, 10 by
// default; HARTHOLD_WINDOW_SIZE is the window's size, 540x960 by default.
void MeasureWindow(const std::string& dataFolder) {
    using namespace std::chrono_literals;
    const char* renderer = std::getenv("HARTHOLD_RENDERER");
    const char* bare = std::getenv("HARTHOLD_BARE_PRESENT");
    const int barePresent = bare ? std::atoi(bare) : 0;
    const char* play = std::getenv("HARTHOLD_PLAY_SECONDS");
    const std::chrono::seconds playing(play ? std::atoi(play) : 10);
    Vec2Int size{540, 960};
    if (const char* given = std::getenv("HARTHOLD_WINDOW_SIZE"))
        std::sscanf(given, "%dx%d", &size.x, &size.y);
    std::printf("The window: %d x %d\n", size.x, size.y);
    Host::DesktopHost host(SetupIn(dataFolder), size, renderer ? renderer : "");
    ConsentInAdvance();
    LaunchGame();
    // A new player first sees the Baron, who begins the tutorial over the inn.
    const std::jthread player([&] {
        const auto onMainThread = [](std::function<void()> work) {
            MainThread::Current().Post(std::move(work));
        };
        std::this_thread::sleep_for(playing);
        WatchWindow("First screen", host, barePresent);
        onMainThread([] { SkipTutorial(); });
        std::this_thread::sleep_for(playing);
        WatchWindow("Inn", host, barePresent);
        onMainThread([] { PopupManager::Instance()->ShowPopup(PopupType::ShopWindow); });
        std::this_thread::sleep_for(3s);
        WatchWindow("Shop", host, barePresent);
        onMainThread([] {
            PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
            CompleteInnNow();
        });
        // Completing the inn earns a star, whose window opens over it, its rays turning; the inn
        // is watched once such windows are closed.
        std::this_thread::sleep_for(4s);
        WatchWindow("New star window", host, barePresent);
        for (int second = 0; second < 5; ++second) {
            std::this_thread::sleep_for(1s);
            onMainThread([] { CloseShownWindows(); });
        }
        std::this_thread::sleep_for(playing);
        WatchWindow("Complete inn", host, barePresent);
        onMainThread([] { PopupManager::Instance()->ShowPopup(PopupType::SettingsWindow); });
        std::this_thread::sleep_for(3s);
        WatchWindow("Complete inn under the settings", host, barePresent);
        // The other windows whose rays turn over most of the screen, over the complete inn. The
        // wheel is asked for as its HUD button asks, so that it opens with its prizes and the
        // texts of its buttons, which its services give it.
        for (const PopupType turning : {PopupType::SpinWheelWindow, PopupType::RateWindow}) {
            onMainThread([turning] {
                CloseShownWindows();
                Guarded([&] {
                    if (turning == PopupType::SpinWheelWindow)
                        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = turning});
                    else
                        PopupManager::Instance()->ShowPopup(turning);
                });
            });
            std::this_thread::sleep_for(3s);
            WatchWindow(NameOf(turning).c_str(), host, barePresent, 5s);
        }
        SDL_Event quit{.type = SDL_QUIT};
        SDL_PushEvent(&quit);
    });
    host.Run();
}

} // namespace Bench
