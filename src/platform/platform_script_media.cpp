// The scripted platform (see platform_script.cpp): drawing, text, loading
// and sound, each call recorded in the logs.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/picture_header.h"
#include "platform/platform_script_state.h"

using namespace script_impl;

namespace script_impl {

// A handle is its place in g_script.handles plus FirstHandle, so 1002 is the record at index 2,
// and anything outside the vector gives null. The pointer goes into the vector: a later NewHandle
// may move the records, so don't keep it across a load.
HandleRecord* FindHandle(int handle)
{
    // Widened before subtracting, so a very negative handle can't overflow int.
    long long index = (long long)handle - FirstHandle;
    if (index < 0 || index >= (long long)g_script.handles.size()) return nullptr;
    return &g_script.handles[(size_t)index];
}

// 1 loading, 0 ready, -1 invalid, for a handle that exists.
int LoadState(const HandleRecord& h)
{
    // The poll test comes first, so a load that failed also reads as loading until its poll comes,
    // and only then as -1.
    if (g_script.polls < h.readyPoll) return 1;
    return h.fileOk ? 0 : -1;
}

}  // namespace script_impl

namespace {

// The handle's record when it is ready and of the given kind, else null.
HandleRecord* ReadyHandle(int handle, HandleKind kind)
{
    HandleRecord* h = FindHandle(handle);
    // Counted before the checks below, so a handle of the wrong kind or still loading counts too,
    // provided it exists.
    if (h && g_script.ended) ++g_script.usesAfterEnd;  // released by EndPlatform
    if (!h || h->kind != kind || LoadState(*h) != 0) return nullptr;
    return h;
}

// One byte must be readable: an empty file is as unusable as a missing one.
bool FileUsable(const char* path)
{
    if (!path || !*path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool nonEmpty = std::fgetc(f) != EOF;
    std::fclose(f);
    return nonEmpty;
}

// Appends a record and returns its handle; records are not removed one by one, so numbers aren't
// reused before Reset.
int NewHandle(HandleKind kind, const char* path, bool fileOk)
{
    HandleRecord h;
    h.kind = kind;
    h.path = path ? path : "";
    h.fileOk = fileOk;
    // With async on at poll 10 and loadPolls 3, readyPoll is 13: polls 10 to 12 read as loading,
    // 13 as finished. With async off, 0 is never above the poll count, so the result is there at
    // once.
    h.readyPoll = g_script.async ? g_script.polls + g_script.loadPolls : 0;
    g_script.handles.push_back(h);
    return FirstHandle + (int)g_script.handles.size() - 1;
}

int LoadFile(HandleKind kind, const char* path)
{
    bool ok = FileUsable(path);
    // A failure known at once uses up no handle number; an async one is kept in the record for
    // LoadState to report later.
    if (!ok && !g_script.async) return -1;
    return NewHandle(kind, path, ok);
}

// A record stamped with the present time, poll and opacity, the other fields neutral; callers fill
// in what their operation has. The cap counts the draws logged since the last ClearLogs or Reset.
script::DrawRecord NewDraw(script::Op op)
{
    if (g_script.draws.size() >= DrawLogCap)
        throw std::runtime_error(
            "script platform: more than 3 million draw records; the code under "
            "test is probably looping without end (call script::ClearLogs in "
            "long runs)");
    script::DrawRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.poll = g_script.polls;
    r.x = 0;
    r.y = 0;
    r.transparent = 0;
    r.blend = g_script.blend;
    r.colour = 0;
    r.font = -1;
    return r;
}

bool ReadImageHeaderSize(const std::string& path, int* width, int* height);

// A picture of the window's size drawn opaque at the top left hides what
// was under it (its size read once).
bool CoversWindow(const script::DrawRecord& r)
{
    if (r.op == script::Op::Clear) return true;
    if (r.op != script::Op::Image || r.x > 0 || r.y > 0 || r.transparent || r.blend < 255) return false;
    // Sizes are kept by path, failed reads included: those stay 0 by 0 and so never cover the
    // window.
    auto found = g_script.imageSizes.find(r.name);
    if (found == g_script.imageSizes.end()) {
        int w = 0, h = 0;
        ReadImageHeaderSize(r.name, &w, &h);
        found = g_script.imageSizes.emplace(r.name, std::make_pair(w, h)).first;
    }
    // The right and bottom edges must reach 640 and 480: an 800 by 600 picture at (-100, -100)
    // ends at (700, 500) and covers, at (-200, 0) it ends at x 600 and doesn't.
    return r.x + found->second.first >= 640 && r.y + found->second.second >= 480;
}

// Logs a record and follows what the back screen holds and what was shown.
void Record(script::DrawRecord r)
{
    script::Picture& back = g_script.back;
    switch (r.op) {
    case script::Op::Flip:
        // A copy: the back picture stays, so draws after a flip add to it until one covers the
        // window.
        g_script.shown = back;
        ShowPadFrame(g_script.pad);
        break;
    case script::Op::Blend:
    case script::Op::TextOnImage:  // not on the screen
        break;
    default:
        NotePadDraw(g_script.pad, CoversWindow(r));
        // Cleared before the push, so the covering draw becomes the first entry of the new
        // picture.
        if (CoversWindow(r)) back.clear();
        // Copied here because the log takes r by move below. At 401 entries the trim drops the
        // first 201 and leaves 200.
        back.push_back(r);
        // A screen drawn over itself for a long time (a fade) keeps only
        // its latest draws: the older ones no longer show.
        if (back.size() > PictureDrawsKept)
            back.erase(back.begin(), back.begin() + (back.size() - PictureDrawsKept / 2));
        break;
    }
    g_script.draws.push_back(std::move(r));
}

// A text drawn on the screen, or written into a picture (picture: its path).
void LogText(int x, int y, const char* text, Colour colour, int font, const std::string* picture = nullptr)
{
    script::DrawRecord r = NewDraw(picture ? script::Op::TextOnImage : script::Op::Text);
    r.name = text ? text : "";
    r.x = x;
    r.y = y;
    r.colour = colour;
    r.font = font;
    if (picture) r.picture = *picture;
    Record(std::move(r));
}

void LogSound(script::SoundOp op, const std::string& name, int mode, int fromStart)
{
    script::SoundRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.name = name;
    r.mode = mode;
    r.fromStart = fromStart;
    g_script.sounds.push_back(std::move(r));
}

// The reader handed to ReadPictureHeader, with the FILE* passed as `file`. A failed seek reads as
// 0 bytes, and a read past the end gives a short count.
size_t ReadFileAt(void* file, long long offset, unsigned char* buffer, size_t count)
{
    FILE* f = static_cast<FILE*>(file);
    if (std::fseek(f, (long)offset, SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, f);
}

// Width and height from a PNG or JPEG header; false for anything else.
bool ReadImageHeaderSize(const std::string& path, int* width, int* height)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0;
    PictureKind kind = ReadPictureHeader(ReadFileAt, f, &w, &h);
    std::fclose(f);
    // The outputs are written only on success, so callers set them to 0 beforehand.
    if (kind != PicturePng && kind != PictureJpeg) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace

// ---- platform.h: drawing ----------------------------------------------------

void FlipScreen() { Record(NewDraw(script::Op::Flip)); }

void ClearScreen() { Record(NewDraw(script::Op::Clear)); }

void DrawImage(int x, int y, int image, int transparent)
{
    HandleRecord* h = ReadyHandle(image, HandleKind::Image);
    if (!h) return;
    script::DrawRecord r = NewDraw(script::Op::Image);
    // The path is copied, so a later ReplaceImageFile doesn't rename draws already logged.
    r.name = h->path;
    r.x = x;
    r.y = y;
    r.transparent = transparent ? 1 : 0;
    Record(std::move(r));
}

void SetBlendMode(int mode, int value)
{
    // Set before NewDraw, which copies it: the record then carries the new opacity, and its x the
    // mode.
    g_script.blend = BlendOpacity(mode, value);
    script::DrawRecord r = NewDraw(script::Op::Blend);
    r.x = mode;
    Record(std::move(r));
}

void DrawTextAt(int x, int y, const char* text, Colour colour) { LogText(x, y, text, colour, -1); }

void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 bytes is cut off; a negative result means formatting failed, and the text
    // is logged as empty.
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    LogText(x, y, text, colour, -1);
}

// Made through NewHandle, so with async loading on a font too reads as loading for the first
// polls.
int MakeFont(int /*size*/, int /*thickness*/) { return NewHandle(HandleKind::Font, "", true); }

void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font)
{
    if (!ReadyHandle(font, HandleKind::Font)) return;
    LogText(x, y, text, colour, font);
}

int DrawTextOnImage(int image, int x, int y, const char* text, Colour colour, int font)
{
    HandleRecord* picture = ReadyHandle(image, HandleKind::Image);
    // The second lookup adds no handle, so `picture` stays valid.
    if (!picture || !ReadyHandle(font, HandleKind::Font)) return -1;
    LogText(x, y, text, colour, font, &picture->path);
    return 0;
}

// ---- platform.h: loading ----------------------------------------------------

void SetAsyncLoading(int on) { g_script.async = on != 0; }

void SetDeferredDecoding(int on) { g_script.deferDecoding = on != 0; }

void PrepareImages(const int* images, int count)
{
    // A null list does nothing. Pictures still loading or failed are noted too, as only the kind
    // is checked.
    for (int i = 0; images && i < count; ++i) {
        HandleRecord* h = FindHandle(images[i]);
        if (h && h->kind == HandleKind::Image) g_script.prepared.push_back(h->path);
    }
}

// Pictures here hold no pixels: what was written into one is only logged.
void RestoreImage(int) {}

void PrepareMusicFile(const char* path)
{
    if (path) g_script.prepared.push_back(path);
}

int IsLoading(int handle)
{
    HandleRecord* h = FindHandle(handle);
    return h ? LoadState(*h) : -1;
}

int LoadingIsSlow() { return 0; }

int LoadImageFile(const char* path)
{
    int handle = LoadFile(HandleKind::Image, path);
    // A load that gave -1 finds no record, so nothing is marked.
    if (HandleRecord* h = FindHandle(handle)) h->deferred = g_script.deferDecoding;
    return handle;
}

int LoadSoundFile(const char* path) { return LoadFile(HandleKind::Sound, path); }

// The handle keeps its number but takes the new path even when the file is unusable; it then reads
// as -1, the old picture being gone.
int ReplaceImageFile(int image, const char* path)
{
    HandleRecord* h = FindHandle(image);
    if (!h || h->kind != HandleKind::Image || !path) return -1;
    h->path = path;
    h->fileOk = FileUsable(path);
    // Ready at once, even with async loading on or while the first load was still pending.
    h->readyPoll = 0;
    h->deferred = g_script.deferDecoding;
    return h->fileOk ? 0 : -1;
}

int GetImageSize(int image, int* width, int* height)
{
    int w = 0, h = 0;
    HandleRecord* record = ReadyHandle(image, HandleKind::Image);
    if (record) ReadImageHeaderSize(record->path, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    // 0 means the handle is ready, not that a size was found: an unreadable header still gives 0,
    // with both sizes 0.
    return record ? 0 : -1;
}

// ---- platform.h: sound ------------------------------------------------------

void PlaySoundHandle(int sound, int mode, int fromStart)
{
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Play, h->path, mode, fromStart);
    // Logged before the wait, so actions run by its polls already see the sound. Those actions may
    // load files and move the records, so `h` must not be used after this.
    if (mode == PlayAndWait) WaitVirtual(g_script.soundLengthMs, "PlayAndWait");
}

void StopSound(int sound)
{
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Stop, h->path, 0, 0);
}

// Music has no handle: the path is logged without checking the file.
void PlayMusicFile(const char* path, int mode) { LogSound(script::SoundOp::Music, path ? path : "", mode, 1); }

// ---- script controls --------------------------------------------------------

namespace script {

// The live log, not a copy: later draws add to it and may move its records.
const std::vector<DrawRecord>& Draws() { return g_script.draws; }

const std::vector<SoundRecord>& Sounds() { return g_script.sounds; }

// Handles, opacity, prepared paths and the stored picture sizes stay; only the logs and both
// pictures are emptied.
void ClearLogs()
{
    g_script.draws.clear();
    g_script.back.clear();
    g_script.shown.clear();
    g_script.sounds.clear();
}

std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    for (const DrawRecord& r : g_script.draws)
        if (r.op == Op::Text || r.op == Op::TextOnImage) texts.push_back(r.name);
    return texts;
}

// An unknown handle gives "", the same as a font.
std::string NameOf(int handle)
{
    HandleRecord* h = FindHandle(handle);
    return h ? h->path : std::string();
}

std::vector<std::string> Prepared() { return g_script.prepared; }

bool IsDeferred(int handle)
{
    HandleRecord* h = FindHandle(handle);
    return h && h->deferred;
}

int CurrentBlend() { return g_script.blend; }

const Picture& ShownPicture() { return g_script.shown; }

const Picture& BackPicture() { return g_script.back; }

// Equal when the same draws come in the same order. Time and poll are left out, so one screen
// drawn at two moments still matches.
bool SamePicture(const Picture& a, const Picture& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto &p = a[i], &q = b[i];
        if (p.op != q.op || p.name != q.name || p.x != q.x || p.y != q.y || p.transparent != q.transparent ||
            p.blend != q.blend || p.colour != q.colour || p.font != q.font)
            return false;
    }
    return true;
}

// The name must match whole: a picture's path or a text's full string.
bool Shows(const Picture& p, const std::string& name)
{
    for (const auto& d : p)
        if (d.name == name) return true;
    return false;
}

}  // namespace script
