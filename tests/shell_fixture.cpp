/*
 * Gives each test a throwaway working folder and reads back what the scripted platform logged.
 * EnterScratchDir comes first, since the file helpers resolve names against the current folder,
 * and its result goes to LeaveScratchDir at the end. The counting helpers scan the platform's
 * shared draw and sound logs, so they see what was recorded since the last reset or log clearing.
 */
#include "shell_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/script_platform.h"
#include "scratch_home.h"

ScratchDir EnterScratchDir() {
    ScratchDir dir;
    // The old folder has to be read before chdir, or there would be no way back.
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) throw std::runtime_error("getcwd failed");
    dir.oldCwd = buffer;
    dir.path = MakeTempFolder("test");
    if (dir.path.empty()) throw std::runtime_error("mkdtemp failed");
    if (chdir(dir.path.c_str()) != 0) throw std::runtime_error("chdir failed");
    // WriteFileText opens files but makes no folders, so media/ must exist before placeholders go
    // in.
    mkdir("media", 0755);
    script::Reset();
    return dir;
}

void LeaveScratchDir(const ScratchDir& dir) {
    // Step out before deleting; if that fails, the scratch folder is left on disk.
    if (chdir(dir.oldCwd.c_str()) != 0) return;
    std::string command = "rm -rf '" + dir.path + "'";
    if (std::system(command.c_str()) != 0) return;
}

void WriteFileText(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

// A file that can't be opened reads as "", just like an empty one; use FileExists to tell them
// apart.
std::string ReadFileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True for folders as well as files.
bool FileExists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

const std::vector<std::string>& ShellMediaNames() {
    static const std::vector<std::string> names = {
        "title4.png",     "nek.png",         "草原の民.mp3",   "ブラックチックアドベンチャー.mp3",
        "vs1.png",        "tyuto.png",       "sr.png",         "sorvanetaisen.png",
        "wasitu.jpg",     "heya.jpg",        "back.png",       "0.png",
        "1.png",          "2.png",           "3.png",          "4.png",
        "5.png",          "6.png",           "7.png",          "8.png",
        "9.png",          "Pelli.png",       "slash.png",      "highlow.png",
        "cancel.png",     "enemyturn.png",   "youwin.png",     "youlose.png",
        "draw.png",       "ru_ru2.png",      "pra.png",        "E.png",
        "N.png",          "H.png",           "tomine(普).png", "tomine(普２).png",
        "tomine(汗).png", "tomine(笑).png",  "ber.png",        "table.png",
        "button68.mp3",   "back2.png",       "nv36.mp3",       "back3.png",
        "enemyband.png",  "answerpanel.png", "padtray.png",    "boardframe.png",
        "el-sound03.mp3", "entryslot.png",   "storyfirst.png", "storyretry.png",
        "battle30.mp3",   "battle37.mp3",    "battle36.mp3",   "boss08.mp3",
        "鞄と少年.mp3",   "v05.mp3",         "theme01.mp3",    "Sayanecut.png",
        "reihu_s.png",    "huinn.png",       "starveil.png",   "sayane(普).png",
        "sayane(笑).png", "sayane(泣).png",  "sayane(怒).png", "sayane(驚).png",
        "tomine_u2.png",  "back4.png",       "Sayane.png",     "Tomine.png",
        "ED.png",         "kiroku.png",      "daily.png",      "review.png",
        "bar.png",        "sheet.png",       "review_pad.png",
    };
    return names;
}

void WriteShellMediaPlaceholders() {
    // The text must not be empty: the scripted platform gives no handle for a file of zero bytes.
    for (const std::string& name : ShellMediaNames()) WriteFileText("media/" + name, "placeholder");
}

// Only ExitCalled is caught; other exceptions pass through to the test.
int ExitStatusOf(const std::function<void()>& code) {
    try {
        code();
    } catch (const script::ExitCalled& exit) {
        return exit.status;
    }
    return -100;
}

// Indices count every logged operation, not just images: a log of Clear, Image, Flip, Image gives
// {1, 3} for a matching path.
std::vector<int> ImageDrawsOf(const std::string& path) {
    std::vector<int> found;
    const auto& draws = script::Draws();
    for (size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].op == script::Op::Image && draws[i].name == path) found.push_back(static_cast<int>(i));
    }
    return found;
}

int CountTexts(const std::string& text) {
    int n = 0;
    for (const auto& draw : script::Draws()) {
        // The whole text must match, and a text redrawn on each pass counts each time.
        if (draw.op == script::Op::Text && draw.name == text) ++n;
    }
    return n;
}

int CountSoundOps(int op, const std::string& path) {
    int n = 0;
    for (const auto& sound : script::Sounds()) {
        // The stop records carry the file's name too, so plays and stops of one path are told
        // apart by op.
        if (static_cast<int>(sound.op) == op && sound.name == path) ++n;
    }
    return n;
}
