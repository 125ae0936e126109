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

HandleRecord* FindHandle(int handle) {
    long long index = (long long)handle - FirstHandle;
    if (index < 0 || index >= (long long)g_script.handles.size()) return nullptr;
    return &g_script.handles[(size_t)index];
}

// 1 loading, 0 ready, -1 invalid, for a handle that exists.
int LoadState(const HandleRecord& h) {
    if (g_script.polls < h.readyPoll) return 1;
    return h.fileOk ? 0 : -1;
}

}  // namespace script_impl

namespace {

// The handle's record when it is ready and of the given kind, else null.
HandleRecord* ReadyHandle(int handle, HandleKind kind) {
    HandleRecord* h = FindHandle(handle);
    if (h && g_script.ended) ++g_script.usesAfterEnd;  // released by EndPlatform
    if (!h || h->kind != kind || LoadState(*h) != 0) return nullptr;
    return h;
}

bool FileUsable(const char* path) {
    if (!path || !*path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool nonEmpty = std::fgetc(f) != EOF;
    std::fclose(f);
    return nonEmpty;
}

int NewHandle(HandleKind kind, const char* path, bool fileOk) {
    HandleRecord h;
    h.kind = kind;
    h.path = path ? path : "";
    h.fileOk = fileOk;
    h.readyPoll = g_script.async ? g_script.polls + g_script.loadPolls : 0;
    g_script.handles.push_back(h);
    return FirstHandle + (int)g_script.handles.size() - 1;
}

int LoadFile(HandleKind kind, const char* path) {
    bool ok = FileUsable(path);
    if (!ok && !g_script.async) return -1;
    return NewHandle(kind, path, ok);
}

script::DrawRecord NewDraw(script::Op op) {
    if (g_script.draws.size() >= DrawLogCap)
        throw std::runtime_error(
            "script platform: more than 3 million draw records; the code under "
            "test is probably looping without end (call script::ClearLogs in "
            "long runs)");
    script::DrawRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.poll = g_script.polls;
    r.target = g_script.target;
    r.x = 0;
    r.y = 0;
    r.transparent = 0;
    r.blend = g_script.blend;
    r.colour = 0;
    r.font = -1;
    return r;
}

void LogText(int x, int y, const char* text, Colour colour, int font) {
    script::DrawRecord r = NewDraw(script::Op::Text);
    r.name = text ? text : "";
    r.x = x;
    r.y = y;
    r.colour = colour;
    r.font = font;
    g_script.draws.push_back(std::move(r));
}

void LogSound(script::SoundOp op, const std::string& name, int mode, int fromStart) {
    script::SoundRecord r;
    r.op = op;
    r.timeMs = g_script.nowMs;
    r.name = name;
    r.mode = mode;
    r.fromStart = fromStart;
    g_script.sounds.push_back(std::move(r));
}

size_t ReadFileAt(void* file, long long offset, unsigned char* buffer, size_t count) {
    FILE* f = static_cast<FILE*>(file);
    if (std::fseek(f, (long)offset, SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, f);
}

// Width and height from a PNG or JPEG header; false for anything else.
bool ReadImageHeaderSize(const std::string& path, int* width, int* height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0;
    PictureKind kind = ReadPictureHeader(ReadFileAt, f, &w, &h);
    std::fclose(f);
    if (kind != PicturePng && kind != PictureJpeg) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace

// ---- platform.h: drawing ----------------------------------------------------

void SetDrawTarget(int screen) {
    g_script.target = screen;
    script::DrawRecord r = NewDraw(script::Op::Target);
    r.x = screen;
    g_script.draws.push_back(std::move(r));
}

int GetDrawTarget() { return g_script.target; }

void SelectShownScreen() {
    g_script.target = FrontScreen;
    script::DrawRecord r = NewDraw(script::Op::Target);
    r.x = FrontScreen;
    r.name = script::ShownScreenMark;
    g_script.draws.push_back(std::move(r));
}

void FlipScreen() { g_script.draws.push_back(NewDraw(script::Op::Flip)); }

void ClearScreen() { g_script.draws.push_back(NewDraw(script::Op::Clear)); }

Colour MakeColor(int r, int g, int b) {
    auto clamp = [](int v) { return (Colour)(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void DrawImage(int x, int y, int image, int transparent) {
    HandleRecord* h = ReadyHandle(image, HandleKind::Image);
    if (!h) return;
    script::DrawRecord r = NewDraw(script::Op::Image);
    r.name = h->path;
    r.x = x;
    r.y = y;
    r.transparent = transparent ? 1 : 0;
    g_script.draws.push_back(std::move(r));
}

void SetBlendMode(int mode, int value) {
    if (mode == BlendAlpha)
        g_script.blend = value < 0 ? 0 : value > 255 ? 255 : value;
    else
        g_script.blend = 255;
    script::DrawRecord r = NewDraw(script::Op::Blend);
    r.x = mode;
    g_script.draws.push_back(std::move(r));
}

void DrawTextAt(int x, int y, const char* text, Colour colour) {
    LogText(x, y, text, colour, -1);
}

void DrawTextFormatAt(int x, int y, Colour colour, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    LogText(x, y, text, colour, -1);
}

int MakeFont(int /*size*/, int /*thickness*/) {
    return NewHandle(HandleKind::Font, "", true);
}

void DrawTextWithFont(int x, int y, const char* text, Colour colour, int font) {
    if (!ReadyHandle(font, HandleKind::Font)) return;
    LogText(x, y, text, colour, font);
}

// ---- platform.h: loading ----------------------------------------------------

void SetAsyncLoading(int on) { g_script.async = on != 0; }

void SetDeferredDecoding(int on) { g_script.deferDecoding = on != 0; }

void PrepareImages(const int* images, int count) {
    for (int i = 0; images && i < count; ++i) {
        HandleRecord* h = FindHandle(images[i]);
        if (h && h->kind == HandleKind::Image) g_script.prepared.push_back(h->path);
    }
}

void PrepareMusicFile(const char* path) {
    if (path) g_script.prepared.push_back(path);
}

int IsLoading(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h ? LoadState(*h) : -1;
}

int LoadImageFile(const char* path) {
    int handle = LoadFile(HandleKind::Image, path);
    if (HandleRecord* h = FindHandle(handle)) h->deferred = g_script.deferDecoding;
    return handle;
}

int LoadSoundFile(const char* path) { return LoadFile(HandleKind::Sound, path); }

int GetImageSize(int image, int* width, int* height) {
    int w = 0, h = 0;
    HandleRecord* record = ReadyHandle(image, HandleKind::Image);
    if (record) ReadImageHeaderSize(record->path, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return record ? 0 : -1;
}

// ---- platform.h: sound ------------------------------------------------------

void PlaySoundHandle(int sound, int mode, int fromStart) {
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Play, h->path, mode, fromStart);
    if (mode == PlayAndWait) WaitVirtual(g_script.soundLengthMs, "PlayAndWait");
}

void StopSound(int sound) {
    HandleRecord* h = ReadyHandle(sound, HandleKind::Sound);
    if (!h) return;
    LogSound(script::SoundOp::Stop, h->path, 0, 0);
}

void PlayMusicFile(const char* path, int mode) {
    LogSound(script::SoundOp::Music, path ? path : "", mode, 1);
}

// ---- script controls --------------------------------------------------------

namespace script {

const std::vector<DrawRecord>& Draws() { return g_script.draws; }

const std::vector<SoundRecord>& Sounds() { return g_script.sounds; }

void ClearLogs() {
    g_script.draws.clear();
    g_script.sounds.clear();
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const DrawRecord& r : g_script.draws)
        if (r.op == Op::Text) texts.push_back(r.name);
    return texts;
}

std::string NameOf(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h ? h->path : std::string();
}

std::vector<std::string> Prepared() { return g_script.prepared; }

bool IsDeferred(int handle) {
    HandleRecord* h = FindHandle(handle);
    return h && h->deferred;
}

int CurrentBlend() { return g_script.blend; }

int CurrentTarget() { return g_script.target; }

}  // namespace script
