// Draws the shots written by keldrum-shots-play with the real platform (SDL's
// dummy video driver: no window) and saves each as OUTDIR/NAME.png, with
// OUTDIR/captions.tsv listing name and caption in order.
//
// usage: keldrum-shots-render SHOTFILE OUTDIR   (run from the repository's
// root: the draws name their pictures as media/...)
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/platform.h"
#include "platform/platform_sdl_probe.h"

namespace {

// Cuts a line at its tabs. Empty fields in the middle are kept, so later fields hold their index,
// but a tab at the very end adds no field, and an empty line gives an empty list.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// Undoes the escaping that lets a text with line breaks fit on one line: backslash-n becomes a
// newline, a backslash before another character yields that character, and a lone final backslash
// stays.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

std::map<std::string, int> g_images;

// Loads each path once per run and keeps whatever handle came back, so shots that share a picture
// share its handle.
int ImageOf(const std::string& path) {
    auto found = g_images.find(path);
    if (found != g_images.end()) return found->second;
    int handle = LoadImageFile(path.c_str());
    g_images[path] = handle;
    return handle;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: keldrum-shots-render SHOTFILE OUTDIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "shots: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string outDir = argv[2];
    std::ofstream captions(outDir + "/captions.tsv");
    // The final 0 keeps a driver already set in the environment. Both must be set before
    // StartGame, since SDL picks its drivers when it initialises.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game's own start-up, as every tool that draws its screens begins.
    if (StartGame() != 0) {
        std::cerr << "shots: the platform does not start\n";
        return 1;
    }
    std::string name;
    // A shot has no end marker, so it is saved when the next one begins or the input ends. The
    // empty name makes the first call do nothing.
    auto finish = [&] {
        if (name.empty()) return;
        std::string path = outDir + "/" + name + ".png";
        if (SdlSaveScreen(BackScreen, path.c_str()) != 0) std::cerr << "shots: cannot save " << path << "\n";
    };
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = Split(line);
        if (f.empty()) continue;
        if (f[0] == "shot" && f.size() >= 3) {
            // Must come before the name changes and the screen is cleared, as it saves the
            // previous shot's pixels under its name.
            finish();
            name = f[1];
            captions << name << "\t" << f[2] << "\n";
            // Image and text lines leave their own alpha set, so each shot starts again from full
            // opacity.
            SetBlendMode(BlendAlpha, 255);
            ClearScreen();
        } else if (f[0] == "clear") {
            ClearScreen();
        } else if (f[0] == "image" && f.size() >= 6) {
            // Field 4 is the alpha and field 5 the path; fields 1 to 3 go to DrawImage as numbers.
            SetBlendMode(BlendAlpha, std::atoi(f[4].c_str()));
            DrawImage(std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), ImageOf(f[5]), std::atoi(f[3].c_str()));
        } else if (f[0] == "text" && f.size() >= 7) {
            SetBlendMode(BlendAlpha, std::atoi(f[3].c_str()));
            // The colour is a decimal number read as unsigned, because a value such as 4294967295
            // does not fit the int that atoi returns.
            DrawTextAt(std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), Unescape(f[6]).c_str(),
                       static_cast<Colour>(std::strtoul(f[4].c_str(), nullptr, 10)));
        }
    }
    // Saves the last shot, which no later line closes, while the platform is still up.
    finish();
    EndPlatform();
    return 0;
}
