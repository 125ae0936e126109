// The yardsticks of tools/bench: bare SDL2 programs of the kind the game is
// measured against.
//
//   keldrum-bare             a 640 x 480 window, SDL_ttf and SDL_mixer
//                            opened, and a line of text drawn every frame at
//                            the display's rate until the window is closed
//   keldrum-bare --still F   the same window drawn once, then asleep on its
//                            event queue while SDL_mixer loops the music file
//                            F (mixed as the game mixes: 44.1 kHz stereo,
//                            2048 frames a buffer): the floor of a still
//                            screen with music
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace {

std::string JapaneseFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

void DrawFrame(SDL_Renderer* renderer, TTF_Font* font) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (font) {
        SDL_Color light = {225, 225, 225, 255};
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, "ボタンを選んでください", light);
        if (line) {
            SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
            SDL_Rect at = {40, 360, line->w, line->h};
            SDL_RenderCopy(renderer, text, nullptr, &at);
            SDL_DestroyTexture(text);
            SDL_FreeSurface(line);
        }
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    const char* stillMusic = argc > 2 && SDL_strcmp(argv[1], "--still") == 0 ? argv[2] : nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!window || !renderer) return 1;
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(JapaneseFontFile().c_str(), 16);
    bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, stillMusic ? 2048 : 1024) == 0;

    bool running = true;
    if (stillMusic) {
        Mix_Music* music = audio ? Mix_LoadMUS(stillMusic) : nullptr;
        if (music) Mix_PlayMusic(music, -1);
        DrawFrame(renderer, font);
        SDL_Event event;
        while (running && SDL_WaitEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                DrawFrame(renderer, font);
        }
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
    }
    const Uint32 framePeriodMs = 16;
    while (running) {
        Uint32 start = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
        }
        DrawFrame(renderer, font);
        // Where vsync is not available the loop keeps the display's rate itself.
        Uint32 spent = SDL_GetTicks() - start;
        if (spent < framePeriodMs) SDL_Delay(framePeriodMs - spent);
    }
    if (audio) Mix_CloseAudio();
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
