// Renders MIDI jingles into the files the Windows build ships beside them.
//
//   keldrum-render-jingles OUT_FOLDER media/win.mid media/lose.mid ...
//
// Each MIDI file is rendered exactly as the game renders it on Linux
// (FluidSynth, the same SoundFont, the mixer's format) into the game's own
// cache form, and that file is copied to OUT_FOLDER/<name>.pcm (win.mid ->
// win.pcm). The cache used is a scratch folder of its own, so the player's
// cache is neither read nor changed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform_sdl_state.h"

namespace {

bool CopyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[65536];
    size_t got;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, got, out) == got;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    if (out) ok = std::fclose(out) == 0 && ok;
    return ok;
}

std::string StemOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: keldrum-render-jingles OUT_FOLDER FILE.mid...\n");
        return 2;
    }
    const std::string out = argv[1];
    char scratch[] = "/tmp/keldrum-jingles-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("keldrum-render-jingles: scratch folder");
        return 1;
    }
    setenv("XDG_CACHE_HOME", scratch, 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlOpenAudio();
    if (!g_res.audioOpen) {
        std::fprintf(stderr, "keldrum-render-jingles: cannot open the mixer: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        SdlSoundFile file = SdlRenderJingle(argv[i]);
        const std::string target = out + "/" + StemOf(argv[i]) + ".pcm";
        if (file.renderedFile.empty() || !CopyFile(file.renderedFile, target)) {
            std::fprintf(stderr, "keldrum-render-jingles: could not render %s into %s\n", argv[i], target.c_str());
            status = 1;
        }
        if (!file.renderedFile.empty()) std::remove(file.renderedFile.c_str());
        SdlFreeSoundFile(file);
    }
    SdlCloseAudio();
    std::remove((std::string(scratch) + "/keldrum").c_str());
    std::remove(scratch);
    return status;
}
