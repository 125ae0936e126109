/*
 * Builds a working folder for a match test and brings the game's global state to a known point
 * inside it. The folder comes first: the save text is written and the media linked or stood in
 * for, because the start-up then loads pictures by paths relative to that folder. Tests share the
 * globals g_assets, g_match and g_storyProgress, so the start-up is run again for a fresh state.
 */
#include "scratch_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/assets.h"
#include "app/game.h"
#include "app/save_file.h"
#include "match/match_state.h"
#include "match/screen_layout.h"
#include "platform/platform.h"
#include "platform/script_platform.h"
#include "story/story_progress.h"

namespace matchtest {

bool Exists(const std::string& name) {
    struct stat info;
    // stat follows links, so a link whose target is gone counts as missing.
    return stat(name.c_str(), &info) == 0 && info.st_size > 0;
}

const std::vector<std::string>& MatchMediaNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = ShellMediaNames();
        for (const char* extra : {"koori.png", "pelli_u2.png", "velka_u.png", "wenna_u.png"}) all.push_back(extra);
        return all;
    }();
    return names;
}

ScratchFolder EnterScratchFolder(const std::string& saveText, bool withMedia) {
    ScratchFolder dir = EnterScratchDir();
    WriteFileText("loga.gfa", saveText);
    if (!withMedia) return dir;
    const std::string source = std::string(KELDRUM_SOURCE_DIR) + "/media";
    if (DIR* d = opendir(source.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            if (symlink((source + "/" + name).c_str(), ("media/" + name).c_str()) != 0) continue;
        }
        closedir(d);
    }
    for (const std::string& name : MatchMediaNames()) {
        std::string path = "media/" + name;
        if (!Exists(path)) {
            unlink(path.c_str());  // a dangling or empty link
            // With the old link still there, this write could go through it into the source media
            // folder.
            WriteFileText(path, "stand-in");
        }
    }
    return dir;
}

void LeaveScratchFolder(const ScratchFolder& dir) { LeaveScratchDir(dir); }

void StartGameState() {
    script::Reset();
    g_storyProgress = StoryProgress{0};
    // The game's own start-up, then the batches as the menu and the first
    // choice load them (the first batch is ready by the end of the second's
    // loading screen).
    StartGame();
    RequestMenuBatch();
    LoadMainBatch();
    g_assets.ice = LoadImageFile("media/koori.png");
    g_assets.pelliSmall = LoadImageFile("media/pelli_u2.png");
    g_assets.velkaSmall = LoadImageFile("media/velka_u.png");
    g_assets.wennaSmall = LoadImageFile("media/wenna_u.png");
    SetBlendMode(BlendAlpha, 255);
    ResetMatch();
    g_match.padTop = kPadTops[LayoutRow(LayoutVs)];
    g_match.maskDeadlineTurn = 0;  // as a story match's set-up leaves it
    // Comes last, so that a test's log holds only its own draws.
    script::ClearLogs();
}

std::string SaveTextFor(int hardHighScore) {
    // The product is narrowed to int: 29000 is written exactly, while 30000 no longer fits 32 bits
    // and comes out negative.
    return std::string(LockedMarker) + "\n" +
           std::to_string(static_cast<int>(static_cast<unsigned>(hardHighScore) * ScoreMultiplier)) + "\n";
}

}  // namespace matchtest
