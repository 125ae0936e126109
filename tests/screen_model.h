// What the two screens hold, rebuilt from the scripted platform's draw log
// with the SDL platform's rules: a clear, or an opaque picture over the
// whole window, starts a screen's picture afresh,
// FlipScreen and selecting the front screen from the back one show the back
// screen's picture, SelectShownScreen brings back the picture that a bare
// clear of the front screen replaced. A picture is the list of draws it is
// made of, each carrying its own opacity, so it can be compared or drawn
// again on the real platform.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/script_platform.h"

namespace matchtest {

typedef std::vector<script::DrawRecord> Picture;

// The size of a PNG file, from its header; false when it is no PNG.
inline bool PngSize(const std::string& path, int* width, int* height) {
    unsigned char h[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    auto be32 = [&h](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    *width = be32(16);
    *height = be32(20);
    return true;
}

// A PNG file of the whole window's size (read once).
inline bool IsWindowSizedPng(const std::string& path) {
    static std::map<std::string, bool> known;
    auto found = known.find(path);
    if (found != known.end()) return found->second;
    int w = 0, h = 0;
    bool whole = PngSize(path, &w, &h) && w == 640 && h == 480;
    known[path] = whole;
    return whole;
}

struct ScreenModel {
    Picture screens[2];
    Picture beforeClear;  // the front's picture before its last bare clear
    int target = FrontScreen;
    size_t fed = 0;  // draw log records read so far

    // A screen drawn over itself for a long time (a fade) keeps only its
    // latest draws: the older ones no longer show.
    static const size_t KeepDraws = 400;

    static bool IsBareClear(const Picture& p) { return p.size() == 1 && p[0].op == script::Op::Clear; }

    void Apply(const script::DrawRecord& r) {
        switch (r.op) {
            case script::Op::Clear:
                if (target == FrontScreen && !IsBareClear(screens[FrontScreen]))
                    beforeClear = screens[FrontScreen];
                screens[target] = {r};
                break;
            case script::Op::Image:
            case script::Op::Text: {
                Picture& p = screens[target];
                // An opaque picture over the whole window hides what was under it.
                if (r.op == script::Op::Image && r.x == 0 && r.y == 0 && r.transparent == 0 && r.blend >= 255 &&
                    IsWindowSizedPng(r.name))
                    p.clear();
                p.push_back(r);
                if (p.size() > KeepDraws) p.erase(p.begin(), p.begin() + (p.size() - KeepDraws / 2));
                break;
            }
            case script::Op::Flip:
                screens[FrontScreen] = screens[BackScreen];
                break;
            case script::Op::Target:
                if (r.name == script::ShownScreenMark) {
                    if (IsBareClear(screens[FrontScreen]) && !beforeClear.empty())
                        screens[FrontScreen] = beforeClear;
                } else if (r.x == FrontScreen && target == BackScreen) {
                    screens[FrontScreen] = screens[BackScreen];
                }
                target = r.x;
                break;
            case script::Op::Blend:
                break;
        }
    }

    // Reads the records of the log not read yet (or all of a new log).
    void Feed() {
        const auto& draws = script::Draws();
        if (fed > draws.size()) fed = 0;
        for (; fed < draws.size(); ++fed) Apply(draws[fed]);
    }

    const Picture& Front() const { return screens[FrontScreen]; }
};

// Two pictures made of the same draws (times and poll counts aside).
inline bool SamePicture(const Picture& a, const Picture& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto &p = a[i], &q = b[i];
        if (p.op != q.op || p.name != q.name || p.x != q.x || p.y != q.y || p.transparent != q.transparent ||
            p.blend != q.blend || p.colour != q.colour || p.font != q.font)
            return false;
    }
    return true;
}

// Whether a picture draws the named image.
inline bool Shows(const Picture& p, const std::string& name) {
    for (const auto& d : p)
        if (d.name == name) return true;
    return false;
}

}  // namespace matchtest
