// Test support for the match screens: a scratch working folder with the game's
// media and a save file, and a bot that plays through the real screens.
//
// The bot runs at every poll of the scripted platform. It reads what the
// screens draw (the texts of the draw log) to know which screen is up and
// what its calls were answered, and clicks pad buttons with the mouse: a
// click is the left button down for one poll, then up at the next. With
// useKeys it presses the buttons' keys instead (digits, H, S, C, Backspace,
// 1-4 for a difficulty, Enter for the result screen), one poll each.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/colours.h"
#include "app/game.h"
#include "app/save_file.h"
#include "match/item_rules.h"
#include "match/match_screens.h"
#include "match/match_state.h"
#include "platform/script_platform.h"
#include "shell_fixture.h"
#include "story/story_progress.h"

namespace matchtest {

// ---- scratch folder ---------------------------------------------------------

// A file that exists and is not empty.
inline bool Exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0 && info.st_size > 0;
}

// Every file the match screens and the shell's batches read.
inline const std::vector<std::string>& MatchMediaNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = ShellMediaNames();
        for (const char* extra : {"koori.png", "pelli_u2.png", "velka_u.png", "wenna_u.png"}) all.push_back(extra);
        return all;
    }();
    return names;
}

typedef ScratchDir ScratchFolder;

// A fresh folder as working directory: media/ holds a link to every file of
// the game's media folder, and a small stand-in for each file the screens
// read that the media folder does not hold (yet); loga.gfa holds saveText.
// With withMedia false, media/ stays empty: every handle is invalid.
inline ScratchFolder EnterScratchFolder(const std::string& saveText, bool withMedia = true) {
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
            WriteFileText(path, "stand-in");
        }
    }
    return dir;
}

inline void LeaveScratchFolder(const ScratchFolder& dir) { LeaveScratchDir(dir); }

// A fresh platform with the catalogue loaded, the colours made, the save file
// read and the logs emptied.
inline void StartGameState() {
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
    SetDrawTarget(FrontScreen);
    SetBlendMode(BlendAlpha, 255);
    ResetMatch();
    g_match.padTop = 10;
    g_match.maskDeadlineTurn = 0;  // as a story match's set-up leaves it
    script::ClearLogs();
}

inline std::string SaveTextFor(int hardHighScore) {
    return std::string(LockedMarker) + "\n" +
           std::to_string(static_cast<int>(static_cast<unsigned>(hardHighScore) * ScoreMultiplier)) +
           "\n";
}

// ---- draw log helpers --------------------------------------------------------

inline std::vector<script::DrawRecord> TextsNamed(const std::string& text) {
    std::vector<script::DrawRecord> found;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Text && d.name == text) found.push_back(d);
    return found;
}

inline int CountImages(const std::string& path) {
    int n = 0;
    for (const auto& d : script::Draws())
        if (d.op == script::Op::Image && d.name == path) ++n;
    return n;
}

inline int CountSounds(script::SoundOp op, const std::string& path) {
    int n = 0;
    for (const auto& s : script::Sounds())
        if (s.op == op && s.name == path) ++n;
    return n;
}

// ---- pad geometry (VS layout) -------------------------------------------------

struct Spot {
    int x, y;
};

inline Spot PadButtonSpot(int button, int padTop = 10) {
    if (button >= 1 && button <= 5) return {50 + 65 * (button - 1) + 27, padTop + 40};
    if (button >= 6 && button <= 9) return {50 + 65 * (button - 6) + 27, padTop + 130};
    if (button == 0) return {310 + 27, padTop + 130};
    if (button == ButtonHighLow) return {100, padTop + 215};
    if (button == ButtonSlash) return {210, padTop + 215};
    if (button == ButtonCancel) return {320, padTop + 215};
    if (button == ButtonSpecial) return {315, padTop + 215};
    return {630, 470};  // over nothing
}

inline Spot DifficultySpot(int difficulty) { return {310, 50 + 60 * (difficulty - 1) + 25}; }

// ---- a number as three digits ----------------------------------------------------

struct Number {
    int d[3];
};

inline bool operator==(const Number& a, const Number& b) {
    return a.d[0] == b.d[0] && a.d[1] == b.d[1] && a.d[2] == b.d[2];
}

inline std::vector<Number> AllNumbers() {
    std::vector<Number> all;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c)
                if (a != b && a != c && b != c) all.push_back({{a, b, c}});
    return all;
}

// EAT and BITE counted independently of the game's rules code.
inline std::pair<int, int> Score(const Number& call, const Number& hidden) {
    int eat = 0, bite = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (call.d[i] == hidden.d[j]) (i == j ? eat : bite)++;
    return {eat, bite};
}

// ---- the bot ---------------------------------------------------------------------

enum class Screen { None, Difficulty, Secret, Turn };

struct Frame {
    Screen screen = Screen::None;
    int slot = 0;         // presses already shown (digits echoed)
    long long serial = 0; // which flipped frame
};

enum class Strategy {
    Scripted,  // presses from the queue, one per pad frame
    Solve,     // calls a number consistent with every answer seen
    Stall,     // calls only numbers already known to be wrong, until winFromTurn
    Cheat,     // calls g_match.cpuSecret from winFromTurn on, a known-wrong number before
};

enum class Outcome { None, Won, Lost, Draw };

struct Bot {
    // -- configuration
    int difficulty = DifficultyNormal;
    Number secret{{0, 1, 2}};
    Strategy strategy = Strategy::Solve;
    int winFromTurn = 0;               // Stall/Cheat: the turn from which it goes for the win
    std::vector<int> itemsByTurn;      // turn t (1-based) uses itemsByTurn[t-1] if it is an item button
    std::deque<int> presses;           // Scripted
    // When set, gives the presses of the command of turn t (1-based) instead
    // of the strategy; an empty list falls back to the strategy.
    std::function<std::vector<int>(int)> planner;
    // Holds Escape instead of pressing when this says so (frame, turns answered).
    std::function<bool(const Frame&, int)> escapeWhen;
    // Called for every answer of the bot's command, with the turn number.
    std::function<void(int)> onAnswer;
    int padTop = 10;                   // where the pad is (story matches: 200)
    bool useKeys = false;              // the keyboard instead of the mouse
    Spot echo{100, 200};               // where the turn screen echoes the digits
    Spot secretEcho{-1, -1};           // where the secret entry echoes them (-1: as echo)
    // Where the answers to the bot's commands are drawn (VS layout by default).
    Spot answerAt{100, 300};
    Colour answerColour = 0;           // 0: ColorLightText
    int highLowX0 = 100, highLowY = 300;  // three words, 50 pixels apart
    Spot slashAt{100, 300};
    std::string drawLine = "引き分けです。20ターン以内に決着をつけましょう";

    // The story's layout of the same screens.
    void UseStoryLayout() {
        padTop = 200;
        echo = {100, 80};
        secretEcho = {100, 100};
        answerAt = {32, 100};
        answerColour = ColorDarkText;
        highLowX0 = 32;
        highLowY = 100;
        slashAt = {24, 100};
        drawLine = "引き分けです。18ターン以内に決着をつけましょう";
    }

    // -- what it has seen
    std::vector<Number> candidates = AllNumbers();
    Number lastCall{{-1, -1, -1}};
    std::vector<int> plan;
    int answers = 0;        // answers to the bot's commands seen (turns played)
    int cpuAnswers = 0;     // CPU calls shown
    int score = -1;
    Outcome outcome = Outcome::None;
    std::string numberLine;
    std::vector<std::string> screensSeen;
    int secretPrompts = 0;
    int refusals = 0;
    bool pressedResult = false;
    int heldKey = 0;        // useKeys: the key down since the last poll

    // -- frame reading
    size_t scanned = 0;
    std::vector<script::DrawRecord> frameTexts;
    Frame pending;
    long long framesFlipped = 0;
    long long actedSerial = 0;

    // Forgets what it learned of the last match (the next one hides a new number).
    void NewMatch() {
        candidates = AllNumbers();
        lastCall = {{-1, -1, -1}};
        plan.clear();
        answers = 0;
        cpuAnswers = 0;
        score = -1;
        outcome = Outcome::None;
        numberLine.clear();
    }

    void Filter(const std::function<bool(const Number&)>& keep) {
        std::vector<Number> next;
        for (const Number& n : candidates)
            if (keep(n)) next.push_back(n);
        candidates = next;
    }

    Frame Classify() const {
        Frame f;
        bool player = false, difficultyPrompt = false, secretPrompt = false;
        int echoed = -1, secretEchoed = -1;
        for (const auto& t : frameTexts) {
            if (t.name == "難易度を選択してください") difficultyPrompt = true;
            if (t.name == "あなたのナンバーを設定してください") secretPrompt = true;
            if (t.name == "Player" && t.x == 400 && t.y == 30) player = true;
            if (t.op == script::Op::Image) player = true;  // the iced-over board stands for it
            if (t.op == script::Op::Text && t.x == echo.x && t.y == echo.y) echoed = static_cast<int>(t.name.size());
            if (secretEcho.x >= 0 && t.x == secretEcho.x && t.y == secretEcho.y) secretEchoed = static_cast<int>(t.name.size());
        }
        if (secretEcho.x < 0) secretEchoed = echoed;
        if (difficultyPrompt) {
            f.screen = Screen::Difficulty;
        } else if (player && echoed < 3) {
            f.screen = Screen::Turn;
            f.slot = echoed < 0 ? 0 : echoed;
        } else if (secretPrompt) {
            f.screen = Screen::Secret;
        } else if (!player && (secretEchoed == 1 || secretEchoed == 2)) {
            f.screen = Screen::Secret;
            f.slot = secretEchoed;
        }
        return f;
    }

    void ReadEvent(const script::DrawRecord& t) {
        const std::string& s = t.name;
        int a = 0, b = 0;
        const Colour ownColour = answerColour ? answerColour : ColorLightText;
        if (t.colour == ownColour && t.x == answerAt.x && t.y == answerAt.y &&
            std::sscanf(s.c_str(), "%dEAT-%dBITE", &a, &b) == 2) {
            Number call = lastCall;
            Filter([&](const Number& n) { return Score(call, n) == std::make_pair(a, b); });
            ++answers;
            if (onAnswer) onAnswer(answers);
        } else if (t.colour == ColorCpuResult && std::sscanf(s.c_str(), "%dEAT-%dBITE", &a, &b) == 2) {
            ++cpuAnswers;
        } else if (t.y == highLowY && (s == "HIGH" || s == "LOW") && t.x >= highLowX0 && t.x <= highLowX0 + 100 &&
                   (t.x - highLowX0) % 50 == 0) {
            int p = (t.x - highLowX0) / 50;
            bool high = s == "HIGH";
            Filter([&](const Number& n) { return (n.d[p] >= 5) == high; });
            if (p == 2) {
                ++answers;
                if (onAnswer) onAnswer(answers);
            }
        } else if (t.x == slashAt.x && t.y == slashAt.y && std::sscanf(s.c_str(), "\nスラッシュナンバーは%d", &a) == 1) {
            Filter([&](const Number& n) {
                return *std::max_element(n.d, n.d + 3) - *std::min_element(n.d, n.d + 3) == a;
            });
            ++answers;
            if (onAnswer) onAnswer(answers);
        } else if (std::sscanf(s.c_str(), "スコアは%dでした。", &a) == 1) {
            score = a;
            outcome = Outcome::Won;
        } else if (s == drawLine || s == "20ターン以内に数を特定しましょう") {
            outcome = Outcome::Draw;
        } else if (s.find("ナンバーは") != std::string::npos && s.find("でした。") != std::string::npos) {
            numberLine = s;
            if (outcome == Outcome::None) outcome = Outcome::Lost;
            // The result screen waits for any input: click it away.
            pressedResult = true;
        } else if (s == "あなたのナンバーを設定してください") {
            ++secretPrompts;
        } else if (s == "同じ数字を２つ以上入力しないでください" || s == "同じ数を２つ以上入れるのはやめましょう") {
            ++refusals;
        }
    }

    // A call that cannot win: a number already answered without 3 EAT.
    Number KnownWrong() const {
        for (const Number& n : AllNumbers())
            if (std::find(candidates.begin(), candidates.end(), n) == candidates.end()) return n;
        return candidates.front();  // nothing known yet: any number
    }

    // Among the numbers outside the candidates, the one that splits them best.
    Number BestWrongProbe() const {
        if (candidates.size() <= 1) return KnownWrong();
        Number best = KnownWrong();
        size_t bestWorst = candidates.size() + 1;
        for (const Number& probe : AllNumbers()) {
            if (std::find(candidates.begin(), candidates.end(), probe) != candidates.end()) continue;
            int counts[4][4] = {};
            size_t worst = 0;
            for (const Number& n : candidates) {
                auto r = Score(probe, n);
                worst = std::max<size_t>(worst, ++counts[r.first][r.second]);
            }
            if (worst < bestWorst) {
                bestWorst = worst;
                best = probe;
            }
        }
        return best;
    }

    std::vector<int> PlanCommand() {
        int turn = answers + 1;
        if (planner) {
            std::vector<int> planned = planner(turn);
            if (!planned.empty()) {
                if (planned.size() == 3) lastCall = {{planned[0], planned[1], planned[2]}};
                return planned;
            }
        }
        if (turn <= static_cast<int>(itemsByTurn.size())) {
            int item = itemsByTurn[turn - 1];
            if (item == ButtonHighLow || item == ButtonSlash) return {item};
        }
        Number call = candidates.front();
        bool goForWin = winFromTurn > 0 && turn >= winFromTurn;
        if (strategy == Strategy::Stall && !goForWin) call = answers == 0 ? Number{{9, 8, 7}} : BestWrongProbe();
        if (strategy == Strategy::Cheat)
            call = goForWin ? Number{{g_match.cpuSecret[0], g_match.cpuSecret[1], g_match.cpuSecret[2]}}
                            : (answers == 0 ? Number{{9, 8, 7}} : KnownWrong());
        lastCall = call;
        return {call.d[0], call.d[1], call.d[2]};
    }

    void Press(Spot at) {
        script::MoveMouse(at.x, at.y);
        script::SetButtons(MouseLeft);
    }

    static int KeyOf(int button) {
        if (button == ButtonCancel) return KeyBackspace;
        if (const ItemRule* item = ItemOfButton(button)) return item->key;
        return KeyDigit0 + button;
    }

    void PressKey(int key) {
        heldKey = key;
        script::SetKey(key, 1);
    }

    void PressButton(int button) {
        if (useKeys)
            PressKey(KeyOf(button));
        else
            Press(PadButtonSpot(button, padTop));
    }

    void Act(const Frame& f) {
        if (escapeWhen && escapeWhen(f, answers)) {
            script::SetKey(KeyEscape, 1);
            return;
        }
        if (strategy == Strategy::Scripted && f.screen != Screen::Difficulty) {
            if (presses.empty()) return;
            int b = presses.front();
            presses.pop_front();
            PressButton(b);
            if (b >= 0 && b <= 9 && f.screen == Screen::Turn && f.slot < 3) lastCall.d[f.slot] = b;
            return;
        }
        switch (f.screen) {
            case Screen::Difficulty:
                if (difficulty > 0 && useKeys) PressKey(KeyDigit0 + difficulty);
                if (difficulty > 0 && !useKeys) Press(DifficultySpot(difficulty));
                break;
            case Screen::Secret:
                PressButton(secret.d[f.slot]);
                break;
            case Screen::Turn:
                if (f.slot == 0) plan = PlanCommand();
                if (f.slot < static_cast<int>(plan.size())) PressButton(plan[f.slot]);
                break;
            case Screen::None:
                break;
        }
    }

    void OnPoll() {
        const auto& draws = script::Draws();
        if (scanned > draws.size()) scanned = 0;  // the log was cleared
        for (; scanned < draws.size(); ++scanned) {
            const auto& d = draws[scanned];
            if (d.op == script::Op::Text) {
                ReadEvent(d);
                frameTexts.push_back(d);
            } else if (d.op == script::Op::Image && d.name == "media/koori.png" && d.x == 380 && d.y == 10) {
                frameTexts.push_back(d);
            } else if (d.op == script::Op::Flip) {
                pending = Classify();
                pending.serial = ++framesFlipped;
                frameTexts.clear();
            } else if (d.op == script::Op::Clear || d.op == script::Op::Target) {
                // Each frame of a screen loop begins by selecting the back screen.
                frameTexts.clear();
            }
        }
        if (script::WindowClosed()) return;
        if (script::HeldButtons() & MouseLeft) {
            script::SetButtons(0);
            actedSerial = framesFlipped;  // a frame shown while the button was down is stale
            return;
        }
        if (heldKey) {
            script::SetKey(heldKey, 0);
            heldKey = 0;
            actedSerial = framesFlipped;
            return;
        }
        if (pressedResult) {
            pressedResult = false;
            if (useKeys)
                PressKey(KeyReturn);
            else
                script::SetButtons(MouseLeft);
            return;
        }
        if (pending.serial > actedSerial && pending.screen != Screen::None) {
            actedSerial = pending.serial;
            Act(pending);
        }
    }

    void Attach() {
        script::OnPoll([this] { OnPoll(); });
    }
};

}  // namespace matchtest
