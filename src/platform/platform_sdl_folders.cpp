// SDL implementation of platform.h: the program's folder and the player's.
#include <SDL.h>

#include <string>

#include "platform/platform.h"

namespace {

// SDL's answers, asked once and kept as text.
const char* Kept(std::string* kept, bool* asked, char* (*ask)())
{
    if (!*asked) {
        *asked = true;
        char* path = ask();
        if (path) *kept = path;
        SDL_free(path);
    }
    return kept->c_str();
}

}  // namespace

const char* ProgramFolder()
{
    static std::string folder;
    static bool asked = false;
    return Kept(&folder, &asked, [] { return SDL_GetBasePath(); });
}

const char* UserFilesFolder()
{
    static std::string folder;
    static bool asked = false;
    return Kept(&folder, &asked, [] { return SDL_GetPrefPath("", "Keldrum"); });
}
