// Paints triangles exactly as SDL's software renderer draws them, at about the cost of a copy.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "host/drawing/changed_texels.h"
#include "host/drawing/texel_copies.h"
#include "host/drawing/triangle_drawing.h"

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace Host {

// The software renderer draws a triangle with a division for each pixel, several times slower than
// a copy. It puts each vertex on whole pixels and whole texels, truncated, so a triangle's pixels
// depend only on where its whole corners lie from one another, on their whole texels and on their
// tints. A triangle shown again is drawn once into a kept picture, and each time it is shown that
// is blended into the output as the renderer blends a triangle's pixel, which no copy of SDL's does
// exactly: its alpha blending rounds otherwise. A triangle seen for the first time, or not lately,
// is drawn as the renderer draws it, only where the clip shows it: one whose place between whole
// pixels or whose size changes in every frame, as a figure's turning limbs, costs no more than
// before. Both are drawn by `TriangleDrawing`, with the same pixels as the renderer's, straight
// into the output where its pixels can be reached and into memory for a kept picture; where they
// cannot be, or it leaves a triangle to the renderer, by the renderer itself, onto the output or
// into a texture made for the picture and read back.
//
// Kept pictures are blended into a copy of the output's pixels, written back only when something
// else is to be drawn, so that a run of them reads and writes the output once.
//
// Only for the software renderer, onto an output with eight bits to a channel.
class TrianglePictures {
public:
    // Where a picture was found for a shape that is painted again from frame to frame, kept with
    // the shape so that the next painting finds it without a search: it holds while nothing kept
    // has been let go since, and only for the same key. `IsOwn` once `Paint` found it for these
    // vertices, texture and size: a shape handed again with the same ones takes its picture
    // without the key compared, whose memory a frame's rest leaves uncached. A recall taken over
    // from another shape, whose key may differ, is to be handed with `IsOwn` false.
    struct Recall {
        const void* Entry = nullptr;
        std::uint32_t Era = 0;
        bool IsOwn = false;
    };

    explicit TrianglePictures(SDL_Renderer* renderer);
    TrianglePictures(const TrianglePictures&) = delete;
    ~TrianglePictures();

    // Paints `count` vertices from the texture, one triangle or a mirrored pair, each triangle as
    // the renderer draws it when it is handed over alone, blended or added onto what is there,
    // within `clip`. `Flush` before drawing anything else. `recall`, when given, is where the
    // same shape found its picture before, and is told where it finds it now.
    void Paint(int texture, SDL_Texture* picture, Engine::Vec2Int textureSize,
               const Engine::DrawVertex* vertices, int count, bool isAdditive, const SDL_Rect& clip,
               Recall* recall = nullptr);
    // Writes what was painted into the output.
    void Flush();
    // The pixels that the renderer draws onto while it has no target, when they can be reached:
    // kept pictures are then blended straight into them, with no copy of the output read and
    // written back.
    void SetOutput(SDL_Surface* output) { _output = output; }
    // After each painting of the output: a triangle is kept when it is shown again in one of the
    // next few paints.
    void EndPaint();
    // The next paints rebuild what was drawn from these texels. The atlas stores many pictures in
    // a frame, each a change, so they are noted here and the kept pictures are gone through once,
    // before anything is painted or counted again.
    void TexelsChanged(int texture, const Engine::PixelRect& texels);
    // Lets go of the pictures not painted since the last call.
    void DropUnused() { DropUnused(true); }
    void Clear();
    int Count() {
        ForgetChangedTexels();
        return static_cast<int>(_kept.size());
    }

    // Blends `count` pixels of a kept picture onto the output's, or adds them, cut to `shownBits`,
    // as `Flush` does: several at a time where the processor has the instructions, or all one by
    // one.
    static void BlendRow(const std::uint32_t* from, std::uint32_t* to, int count,
                         std::uint32_t shownBits, bool isAdditive);
    static void BlendRowPlainly(const std::uint32_t* from, std::uint32_t* to, int count,
                                std::uint32_t shownBits, bool isAdditive);

private:
    struct Key {
        // Of all the rest, worked out once for both lookups; first, so that two keys apart are told
        // apart by it.
        std::size_t Hash;
        int Texture;
        // SDL's, with the alpha in the fourth byte.
        std::uint32_t Format;
        int Count;
        // Of each vertex: its tint, its whole pixel from the upper left one's, and its whole texel.
        std::array<Engine::Pixel, 6> Tints;
        std::array<int, 24> Corners;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.Hash; }
    };
    // Of each row, the first pixel that is not clear, the one after the last, and where the
    // pixels between lie in the kept ones.
    struct Row {
        int First, End;
        std::size_t At;
    };
    // Each pixel's colour as the renderer blends it, already multiplied by its alpha, and the
    // alpha: only those of each row from its first pixel that is not clear to its last, since a
    // triangle leaves about half its rectangle clear, and a picture that fades out, as a reward's
    // rays do, more.
    struct Kept {
        Engine::Vec2Int Size;
        Engine::PixelRect Texels;
        std::vector<std::uint32_t> Pixels;
        std::vector<Row> Rows;
        bool IsUsed = true;
    };
    // Blended into `_under` when it is written.
    struct Waiting {
        const Kept* Picture;
        Engine::PixelRect Shown;
        Engine::Vec2Int At;
        bool IsAdditive;
    };

    using Entry = std::pair<const Key, Kept>;

    // Of every field but the hash.
    static std::size_t HashOf(const Key& key);

    Entry* Find(const Key& key, SDL_Texture* picture, const Engine::DrawVertex* vertices);
    void HandOver(int texture, SDL_Texture* picture, const Engine::DrawVertex* vertices, int count,
                  bool isAdditive, const SDL_Rect& clip);
    std::optional<PixelSheet> ReachedOutput() const;
    bool DrawHere(int texture, SDL_Texture* picture, std::span<const Engine::DrawVertex> triangles,
                  const PixelSheet& onto);
    // As `TriangleDrawing::Draw` draws it, from a copy of the texels that it reads where one can be
    // kept.
    bool DrawAnew(int texture, const PixelSheet& texels, const Engine::DrawVertex* triangle,
                  bool isAdditive, const Engine::PixelRect& clip, const PixelSheet& onto);
    bool DrawByRenderer(SDL_Texture* picture, std::span<const Engine::DrawVertex> triangles,
                        const PixelSheet& onto);
    SDL_Texture* Staging(Engine::Vec2Int size, std::uint32_t format);
    // At the end of a time of use, or within one, when too much is kept.
    void DropUnused(bool isEnd);
    // Lets go of the pictures drawn from texels changed since the last call.
    void ForgetChangedTexels();

    static void Prefetch(const Kept& kept);
    // The kept picture of the key, or none.
    Entry* Lookup(const Key& key) const;
    // Of a picture just kept, keeping the index at most half full.
    void Index(Entry* entry);
    // Anew, once pictures were let go: their places would end a search early.
    void Reindex();
    void BlendWaiting(std::uint32_t* pixels, int pitch, Engine::Vec2Int origin,
                      std::uint32_t shownBits) const;

    SDL_Renderer* _renderer;
    SDL_Surface* _output = nullptr;
    std::unordered_map<Key, Kept, KeyHash> _kept;
    // Of each kept picture, its key's hash and where it lies, at the hash's low bits or the first
    // free place after: one cache line to look at before the key, where the map walks a chain.
    std::vector<std::pair<std::size_t, Entry*>> _index;
    // Counts the times that kept pictures were let go, or that the format they are kept in
    // changed, which a `Recall` of an earlier one misses.
    std::uint32_t _era = 1;
    std::uint32_t _keptFormat = 0;
    std::int64_t _bytes = 0;
    // The texels changed since the kept pictures were last gone through.
    ChangedTexels _changed;
    TexelCopies _copies;
    // Of what was shown lately but not kept, by the keys' hashes, the paint that last showed it.
    bool WasSeenBefore(std::size_t hash);
    struct Seen {
        std::uint32_t Mark;
        int Paint;
    };
    static constexpr std::size_t SeenPlaces = 1 << 15;
    static constexpr int Unseen = std::numeric_limits<int>::min();
    std::vector<Seen> _seen;
    // Where a new kept picture is drawn before its rows are kept.
    std::vector<std::uint32_t> _drawn;
    int _paints = 0;
    std::vector<Waiting> _waiting;
    Engine::PixelRect _waitingBounds;
    std::int64_t _waitingPixels = 0;
    std::uint32_t _waitingFormat = 0;
    // The output's pixels under the waiting pictures, blended, and handed back to the renderer.
    std::vector<std::uint32_t> _under;
    SDL_Texture* _staging = nullptr;
    Engine::Vec2Int _stagingSize;
    std::uint32_t _stagingFormat = 0;
};

} // namespace Host
