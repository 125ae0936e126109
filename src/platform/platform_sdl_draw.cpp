// SDL implementation of platform.h: pictures, clears and blending, drawn on
// the back screen at once and summed up for the flip (platform_sdl_frames.cpp).
#include "platform/platform_sdl_state.h"

namespace {

// A copy of a see-through picture with every pixel opaque, for the rare
// draw that ignores its transparency at part opacity; made at that draw.
SDL_Texture* OpaqueCopy(SdlResource& res)
{
    if (res.opaqueTexture) return res.opaqueTexture;
    SDL_Renderer* renderer = g_video.renderer;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, res.width, res.height);
    if (!target) return nullptr;
    std::vector<Uint32> pixels(static_cast<size_t>(res.width) * res.height);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(res.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(res.texture, 255);
    SDL_RenderCopy(renderer, res.texture, nullptr, nullptr);
    bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), res.width * 4) == 0;
    SdlTargetBackScreen();
    SDL_DestroyTexture(target);
    if (!read) return nullptr;
    for (Uint32& p : pixels)
        p |= 0xFF000000u;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, res.width, res.height);
    if (copy && SDL_UpdateTexture(copy, nullptr, pixels.data(), res.width * 4) != 0) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    res.opaqueTexture = copy;
    return copy;
}

}  // namespace

SdlImageDraw SdlImageToDraw(int image, int transparent, int blend)
{
    SdlImageDraw draw;
    SdlMakeRoomFor(image);
    std::unique_lock<std::mutex> lock(g_res.mutex);
    SdlDecodeDeferred(lock, image);
    SdlResource* res = SdlReadyResource(image, ResourceImage);
    if (!res) return draw;
    res->lastDrawn = SdlClock::now();
#ifdef __EMSCRIPTEN__
    SdlWebNotePicture();
#endif
    // Drawn opaque, an image's alpha is ignored: a plain copy of its colours
    // at full opacity, an opaque copy of it at part opacity.
    draw.texture = res->texture;
    if (!transparent && res->seeThrough && blend < 255) {
        SDL_Texture* copy = OpaqueCopy(*res);
        if (copy) draw.texture = copy;
    }
    draw.seeThrough = transparent && res->seeThrough;
    draw.width = res->width;
    draw.height = res->height;
    return draw;
}

SDL_Texture* SdlWritableImage(int image)
{
    bool remake = false;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        if (image < 0 || image >= static_cast<int>(g_res.items.size())) return nullptr;
        const SdlResource& res = g_res.items[image];
        if (res.kind != ResourceImage) return nullptr;
        remake = !res.writable && res.texture;
    }
    // Made a texture already: read again from its file, to be made one that
    // can be drawn on.
    if (remake) RestoreImage(image);
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        g_res.items[image].writable = true;
    }
    return SdlImageToDraw(image, 0, 255).texture;
}

void SdlDrawImagePicture(int x, int y, const SdlImageDraw& draw, int blend)
{
    if (!draw.texture) return;
    if (blend >= 255 && !draw.seeThrough) {
        SDL_SetTextureBlendMode(draw.texture, SDL_BLENDMODE_NONE);
    } else {
        SDL_SetTextureBlendMode(draw.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(draw.texture, static_cast<Uint8>(blend));
    }
    SDL_Rect dest = {x, y, draw.width, draw.height};
    SDL_RenderCopy(g_video.renderer, draw.texture, nullptr, &dest);
}

// ---- drawing ----------------------------------------------------------------

void ClearScreen()
{
    if (!g_video.renderer) return;
    SDL_SetRenderDrawColor(g_video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_video.renderer);
    SdlNoteDraw(SdlDraw{}, true);
}

void DrawImage(int x, int y, int image, int transparent)
{
    if (!g_video.renderer || g_video.blend <= 0) return;
    SdlImageDraw draw = SdlImageToDraw(image, transparent, g_video.blend);
    const bool coversAll = draw.texture && !draw.seeThrough && g_video.blend >= 255 && x <= 0 && y <= 0 &&
                           x + draw.width >= GameWidth && y + draw.height >= GameHeight;
    SdlNoteDraw(SdlDraw{SdlDrawImage, x, y, image, transparent, draw.texture != nullptr, g_video.blend, 0}, coversAll);
    SdlDrawImagePicture(x, y, draw, g_video.blend);
}

void SetBlendMode(int mode, int value) { g_video.blend = BlendOpacity(mode, value); }
