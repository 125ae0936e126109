// Renders the game's MIDI jingles into the renderings the build ships.
//
//   keldrum-render-jingles SOUNDFONT OUT_FOLDER media/win.mid media/lose.mid ...
//
// Each MIDI file is rendered with the game's own renderer (FluidSynth, the
// game's gain) and the given SoundFont, at the rate the game opens its sound
// device with (so it plays unconverted), into OUT_FOLDER/<name>.pcm (win.mid -> win.pcm), whose header
// names the MIDI file's contents. The build folder keeps them in jingles/,
// an install and the Windows folder beside their MIDI files; the game plays
// them wherever a MIDI file is the one they were made from.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform_sdl_state.h"

namespace {

std::string StemOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: keldrum-render-jingles SOUNDFONT OUT_FOLDER FILE.mid...\n");
        return 2;
    }
    setenv("SDL_SOUNDFONTS", argv[1], 1);  // as SDL_mixer, and the game's renderer, read it
    const std::string out = argv[2];
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string target = out + "/" + StemOf(argv[i]) + ".pcm";
        if (!SdlWriteJingleRendering(argv[i], SdlMixerRate, target)) {
            std::fprintf(stderr, "keldrum-render-jingles: could not render %s with %s into %s\n", argv[i], argv[1],
                         target.c_str());
            status = 1;
        }
    }
    return status;
}
