// The yardstick of tools/bench: a bare SDL2 program of the kind the game is
// measured against. A 640 x 480 window, SDL_ttf and SDL_mixer opened, and a
// line of text drawn every frame at the display's rate until the window is
// closed.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace {

std::string JapaneseFontFile()
{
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

}  // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!window || !renderer) return 1;
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(JapaneseFontFile().c_str(), 16);
    bool audio = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;

    const Uint32 framePeriodMs = 16;
    bool running = true;
    while (running) {
        Uint32 start = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
        }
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
