#include "host/drawing/scaled_pictures.h"

#include "engine/drawing/bitmap.h"

#include <SDL.h>

#include <algorithm>

namespace Host {

using namespace Engine;

namespace {

// Small scaled copies are kept far longer: the frames of a box or an icon that a tween scales come
// back at the same sizes each time it plays, as the bubbles of the inn pop up every few seconds,
// and they take little memory. Small beside the output: at 1080 x 1920 a button of the HUD has
// four times the pixels that it has at 540 x 960, the usual size, and one that stands still is
// scaled again each time a guest walks under it after a while, unless it is kept as long.
constexpr int SmallScaledLifetime = 3600;
constexpr std::int64_t LargestSmallScaledPixels = 64 * 64, UsualOutputPixels = 540 * 960;
constexpr std::int64_t MostScaledBytes = 256 << 20;

} // namespace

std::size_t ScaledPictures::KeyHash::operator()(const Key& key) const {
    std::size_t hash = 0;
    for (const int value :
         {key.Texture, key.X, key.Y, key.Width, key.Height, key.ToWidth, key.ToHeight, key.Flip})
        hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

const ScaledPictures::Entry* ScaledPictures::Lookup(const Key& key) const {
    Recent& recent = _recent[Signer::Mixed(KeyHash{}(key)) % RecentCount];
    if (recent.Era == _era && recent.Looked == key && (recent.Found || recent.Made == _made))
        return recent.Found;
    const auto entry = _scaled.find(key);
    recent = {key, entry == _scaled.end() ? nullptr : &*entry, _era, _made};
    return recent.Found;
}

// Kept with the largest rectangle of its pixels that are opaque, read back from it when it was
// scaled from texels any of which were opaque.
//
// A shape that found it before finds it again where it was, while no scaled picture has been let
// go since.
const ScaledPictures::Scaled* ScaledPictures::Find(const Key& key, SDL_Texture* source, int paint,
                                                   TrianglePictures::Recall& found) {
    if (found.Entry && found.Era == _era) {
        Entry* recalled = static_cast<Entry*>(const_cast<void*>(found.Entry));
        if (recalled->first == key) {
            recalled->second.LastUse = paint;
            return &recalled->second;
        }
    }
    if (const Entry* looked = Lookup(key)) {
        Entry* entry = const_cast<Entry*>(looked);
        entry->second.LastUse = paint;
        found = {entry, _era};
        return &entry->second;
    }
    // In the format in which the renderer keeps a mirrored picture, since blending it onto the
    // output rounds differently from one format to another.
    SDL_Texture* scaled = SDL_CreateTexture(
        _renderer, key.Flip != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
        SDL_TEXTUREACCESS_TARGET, key.ToWidth, key.ToHeight);
    if (!scaled) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, scaled);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // Scaled and mirrored in one copy, as the renderer does it when drawing.
    const SDL_Rect from{key.X, key.Y, key.Width, key.Height};
    SDL_RenderCopyEx(_renderer, source, &from, nullptr, 0, nullptr,
                     static_cast<SDL_RendererFlip>(key.Flip));
    PixelRect opaque;
    std::optional<Pixel> uniform;
    if (_opaque.Meets(key.Texture, {key.X, key.Y, key.Width, key.Height})) {
        Bitmap pixels(key.ToWidth, key.ToHeight);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Pixels.data(),
                                 key.ToWidth * static_cast<int>(sizeof(Pixel))) == 0) {
            opaque = LargestOpaque(pixels);
            // Not of a mirrored one, kept in another format, which the renderer blends otherwise.
            if (key.Flip == 0 && !pixels.Pixels.empty() &&
                std::ranges::all_of(pixels.Pixels,
                                    [&](Pixel pixel) { return pixel == pixels.Pixels.front(); }))
                uniform = pixels.Pixels.front();
        }
    }
    if (_isSoftware && key.Flip == 0) scaled = Readable(scaled, {key.ToWidth, key.ToHeight});
    SDL_SetRenderTarget(_renderer, target);
    _bytes += static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
    Entry& entry = *_scaled.emplace(key, Scaled{scaled, paint, opaque, uniform}).first;
    entry.second.ComesBack = _letGo.erase(key) != 0;
    ++_made;
    found = {&entry, _era};
    return &entry.second;
}

const ScaledPictures::Scaled* ScaledPictures::Peek(const Key& key,
                                                   TrianglePictures::Recall& found) const {
    if (found.Entry && found.Era == _era) {
        const Entry* recalled = static_cast<const Entry*>(found.Entry);
        if (recalled->first == key) return &recalled->second;
    }
    const Entry* entry = Lookup(key);
    if (!entry) return nullptr;
    found = {entry, _era};
    return &entry->second;
}

// A fading tint changes in every paint, and is never prepared: only one seen in two paints is.
const std::uint32_t* ScaledPictures::TintedBy(const Key& key, TrianglePictures::Recall& found,
                                              const TintedBlit& blit, int paint) {
    const Scaled* peeked = Peek(key, found);
    if (!peeked) return nullptr;
    Scaled& scaled = const_cast<Scaled&>(*peeked);
    if (scaled.TintedBy == blit.Identity() && !scaled.Tinted.empty()) return scaled.Tinted.data();
    const std::int64_t bytes = static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
    if (scaled.TintedBy != blit.Identity() || scaled.TintedIn == paint) {
        _bytes -= static_cast<std::int64_t>(scaled.Tinted.size()) * 4;
        scaled.Tinted = {};
        scaled.TintedBy = blit.Identity();
        scaled.TintedIn = paint;
        return nullptr;
    }
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(scaled.Texture, &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled.Texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    scaled.Tinted.resize(static_cast<std::size_t>(bytes / 4));
    blit.Prepare(pixels, pitch, scaled.Tinted.data(), key.ToWidth, key.ToHeight);
    SDL_UnlockTexture(scaled.Texture);
    _bytes += bytes;
    return scaled.Tinted.data();
}

// A scaled picture, drawn into by the renderer, moved into a texture whose texels
// `Painter::CopyPlainly` can read; the same one when it cannot be.
SDL_Texture* ScaledPictures::Readable(SDL_Texture* scaled, Vec2Int size) {
    SDL_Texture* readable = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!readable) return scaled;
    void* pixels = nullptr;
    int pitch = 0;
    const bool isRead =
        SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0 &&
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    if (pixels) SDL_UnlockTexture(readable);
    if (!isRead) {
        SDL_DestroyTexture(readable);
        return scaled;
    }
    SDL_DestroyTexture(scaled);
    return readable;
}

void ScaledPictures::ForgetChangedTexels() {
    if (_changed.IsEmpty()) return;
    if (std::erase_if(_scaled, [&](const auto& entry) {
            const Key& key = entry.first;
            if (!_changed.Meets(key.Texture, {key.X, key.Y, key.Width, key.Height})) return false;
            SDL_DestroyTexture(entry.second.Texture);
            _bytes -= static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4 +
                      static_cast<std::int64_t>(entry.second.Tinted.size()) * 4;
            return true;
        }) != 0)
        ++_era;
    _changed.Clear();
}

void ScaledPictures::DropUnused(int paint, std::int64_t outputPixels) {
    const bool isFull = _bytes > MostScaledBytes;
    if (!isFull && paint % Lifetime != 0) return;
    const std::int64_t largestSmall = std::max(
        LargestSmallScaledPixels, LargestSmallScaledPixels * outputPixels / UsualOutputPixels);
    if (std::erase_if(_scaled, [&](const auto& entry) {
            const auto& [key, scaled] = entry;
            const bool isKeptLong =
                scaled.ComesBack ||
                static_cast<std::int64_t>(key.ToWidth) * key.ToHeight <= largestSmall;
            const int lifetime = isKeptLong ? SmallScaledLifetime : Lifetime;
            if (scaled.LastUse >= (isFull ? paint : paint - lifetime)) return false;
            if (!isKeptLong) {
                if (_letGo.size() >= MostLetGo) _letGo.clear();
                _letGo.insert(key);
            }
            SDL_DestroyTexture(scaled.Texture);
            _bytes -= static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4 +
                      static_cast<std::int64_t>(scaled.Tinted.size()) * 4;
            return true;
        }) != 0)
        ++_era;
}

void ScaledPictures::Clear() {
    for (auto& [key, scaled] : _scaled) SDL_DestroyTexture(scaled.Texture);
    _scaled.clear();
    _letGo.clear();
    _changed.Clear();
    ++_era;
    _bytes = 0;
}

} // namespace Host
