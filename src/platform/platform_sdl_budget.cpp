// SDL implementation of platform.h: the budget of decoded pictures, the one
// owner of when a picture is let go. Pictures are decoded at their first
// draw or ahead when PrepareImages hands them to the loaders; beyond the
// budget, those drawn (or handed over) longest ago are read back as their
// files, to be decoded again when next drawn, and those unseen a good while
// go too. No screen or mode names the pictures it is done with.
#include <algorithm>
#include <utility>

#include "platform/platform_sdl_state.h"

SdlPictureKeep g_pictureKeep;

namespace {

// A picture that can be let go: made a texture, or decoded ahead and not
// yet drawn.
bool HeldDecoded(const SdlResource& res)
{
    if (res.kind != ResourceImage || res.deferred) return false;
    return (res.state == ResourceReady && res.texture) || (res.state == ResourceDecoded && res.surface);
}

size_t DecodedBytes(const SdlResource& res)
{
    const size_t picture = static_cast<size_t>(res.width) * static_cast<size_t>(res.height) * 4;
    return picture * ((res.surface || res.texture ? 1 : 0) + (res.opaqueSurface || res.opaqueTexture ? 1 : 0));
}

// Lets go of decoded pictures: each is read back as its file, to be decoded
// again at its next draw or when PrepareImages hands it to the loaders. A
// picture whose file can no longer be read is kept as it is.
void LetGoOf(const std::vector<int>& images)
{
    for (const int handle : images) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(g_res.mutex);
            if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) continue;
            const SdlResource& res = g_res.items[handle];
            if (!HeldDecoded(res)) continue;
            path = res.path;
        }
        size_t size = 0;
        int width = 0, height = 0;
        Uint8* bytes = SdlReadPictureFile(path, &size, &width, &height);
        if (!bytes) continue;  // cannot be read back: kept decoded
        std::lock_guard<std::mutex> lock(g_res.mutex);
        SdlResource& res = g_res.items[handle];
        if (!HeldDecoded(res)) {
            SDL_free(bytes);
            continue;
        }
        SdlFreePicture(res);
        res.state = ResourceReady;
        res.fileBytes = bytes;
        res.fileSize = size;
        res.deferred = true;
        if (res.writable) {
            // The texts written into it go with it: a frame of the same
            // draws now shows something new.
            res.writable = false;
            SdlNoteTextWritten();
        }
    }
}

}  // namespace

void RestoreImage(int image) { LetGoOf({image}); }

void PrepareImages(const int* images, int count)
{
    if (!images) return;
    std::lock_guard<std::mutex> lock(g_res.mutex);
    if (g_res.cancel) return;
    const SdlClock::time_point now = SdlClock::now();
    for (int i = 0; i < count; ++i) {
        int handle = images[i];
        if (handle < 0 || handle >= static_cast<int>(g_res.items.size())) continue;
        SdlResource& res = g_res.items[handle];
        // Already decoded, it is kept as if drawn now: the pictures of the
        // screen on show that the coming one does not draw go first.
        if (HeldDecoded(res)) res.lastDrawn = now;
        if (res.kind != ResourceImage || !res.deferred || res.decoding) continue;
        g_res.jobs.push_back(SdlLoadJob{handle, ResourceImage, res.path, true});
        g_res.wake.notify_one();
    }
}

size_t SdlDecodedPicturesBytes()
{
    std::lock_guard<std::mutex> lock(g_res.mutex);
    size_t total = 0;
    for (const SdlResource& res : g_res.items)
        if (res.kind == ResourceImage) total += DecodedBytes(res);
    return total;
}

void SdlLetGoOfPictures(bool overBudgetOnly, size_t incoming)
{
    // A picture unseen this long belongs to a screen the player has left;
    // reading it back is cheap, and decoding it again takes a few
    // milliseconds at its next draw.
    const SdlClock::duration unused = std::chrono::seconds(20);
    const SdlClock::time_point now = SdlClock::now();
    std::vector<std::pair<SdlClock::time_point, int>> old;  // by last draw
    size_t total = 0;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        for (size_t i = 0; i < g_res.items.size(); ++i) {
            const SdlResource& res = g_res.items[i];
            if (res.kind != ResourceImage) continue;
            total += DecodedBytes(res);
            // (A picture with texts written into it cannot be read back as it is.)
            if (HeldDecoded(res) && !res.writable && now - res.lastDrawn > g_pictureKeep.recent)
                old.emplace_back(res.lastDrawn, static_cast<int>(i));
        }
    }
    const size_t budget = g_pictureKeep.budget > incoming ? g_pictureKeep.budget - incoming : 0;
    if (overBudgetOnly && total <= budget) return;
    std::sort(old.begin(), old.end());
    std::vector<int> handles;
    for (const auto& [drawn, handle] : old) {
        const bool overBudget = total > budget;
        if (!overBudget && (overBudgetOnly || now - drawn <= unused)) break;
        handles.push_back(handle);
        std::lock_guard<std::mutex> lock(g_res.mutex);
        const size_t bytes = DecodedBytes(g_res.items[handle]);
        total -= bytes < total ? bytes : total;
    }
    LetGoOf(handles);
}

void SdlReleaseUnusedImages()
{
    // Over the budget, pictures go at once; the long unseen ones every few seconds.
    static SdlClock::time_point lastCount, lastLook;
    const SdlClock::time_point now = SdlClock::now();
    if (now - lastCount < std::chrono::milliseconds(250)) return;
    lastCount = now;
    const bool look = now - lastLook >= std::chrono::seconds(2);
    if (look) lastLook = now;
    SdlLetGoOfPictures(!look, 0);
}

void SdlMakeRoomFor(int image)
{
    size_t incoming = 0;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        if (image < 0 || image >= static_cast<int>(g_res.items.size())) return;
        const SdlResource& res = g_res.items[image];
        if (res.kind == ResourceImage && (res.deferred || res.state == ResourceDecoded))
            incoming = static_cast<size_t>(res.width) * static_cast<size_t>(res.height) * 4;
    }
    if (incoming) SdlLetGoOfPictures(true, incoming);
}

void SdlLetGoOfEveryPicture()
{
    std::vector<int> handles;
    {
        std::lock_guard<std::mutex> lock(g_res.mutex);
        for (size_t i = 0; i < g_res.items.size(); ++i)
            if (HeldDecoded(g_res.items[i])) handles.push_back(static_cast<int>(i));
    }
    LetGoOf(handles);
}
